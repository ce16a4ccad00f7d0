/*
 * Inline checks and key helpers: a national code passes when it is exactly ten characters, a
 * foreign one when not empty, and postal-code checks always pass. The keyboard and key-filter
 * calls do nothing.
 */
#pragma once
// Stand-ins until the common helpers land; removed at the merge.
#include <QChar>
#include <QLineEdit>
#include <QStringView>
inline bool CheckNationalCode(QStringView code) { return code.size() == 10; }
inline bool CheckForeignNationalCode(QStringView code) { return !code.isEmpty(); }
inline bool CheckPostalCodeEdit(QLineEdit *) { return true; }
inline bool CheckPostalCodeEdits(QLineEdit *, QLineEdit *) { return true; }
inline void SetBiDiKeyboard(int) {}
struct KeyFilter {
    static void install(QWidget *, int) {}
    static void installPostalCode(QWidget *, int) {}
};
namespace KeyClass { inline constexpr int Digit = 1; }
