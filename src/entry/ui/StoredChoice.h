#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A stored code selects its item of a choice list; a code outside the list selects nothing and
// no stored code leaves the list as it is.
inline void selectStoredCode(QComboBox *combo, const QVariant &code)
{
    if (!code.isValid())
        return;
    const int i = code.toInt();
    combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
}

// A property row's stored code selects its item; no code, -1, `none` (a code that stands for no
// choice) or a code outside the list selects nothing.
inline void selectRowCode(QComboBox *combo, const QVariant &code, int none = -1)
{
    const int i = code.isValid() ? code.toInt() : -1;
    combo->setCurrentIndex(i < 0 || i == none || i >= combo->count() ? -1 : i);
}

// A property row's choice box whose position is the stored code and whose text is stored beside it.
struct RowChoiceBox {
    QComboBox *combo;
    const char16_t *codeField;
    const char16_t *textField;
    int none = -1; // the code that stands for no choice
    bool emptiesText = false; // no choice empties the stored text
};

// The codes and texts of the boxes chosen, as the row stores them; a box without a choice
// leaves its fields as they are, or empties its text.
inline void appendRowChoices(const QList<RowChoiceBox> &boxes, QList<std::pair<QString, QVariant>> &values)
{
    for (const RowChoiceBox &b : boxes) {
        if (b.combo->currentIndex() < 0) {
            if (b.emptiesText)
                values.append({QString::fromUtf16(b.textField), QString()});
            continue;
        }
        values.append({QString::fromUtf16(b.codeField), b.combo->currentIndex()});
        values.append({QString::fromUtf16(b.textField), b.combo->currentText()});
    }
}
