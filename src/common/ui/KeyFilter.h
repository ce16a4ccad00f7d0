#pragma once

#include "common/KeyFilters.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Applies a key filter to an edit box, the way the program's edit boxes filter every keystroke:
// a refused character is swallowed, a normalised one (a Persian digit, the Persian yeh, a letter
// remapped by the program's Persian keyboard) is typed in its place. Navigation keys, Enter, Tab,
// Delete and shortcuts are not characters and pass untouched; backspace is the character 8.
class KeyFilter final : public QObject
{
    Q_OBJECT
public:
    // key: the typed character; textAfterKey: the edit's text as it would be with it typed.
    using Rule = std::function<QChar(QChar key, const QString &textAfterKey)>;

    // The filter belongs to the edit. Persian text classes also get the Persian keyboard.
    static KeyFilter *install(QWidget *edit, KeyClass keyClass);
    // isDigit_Key, then PostalCodeDigit_Key for half `kind` (1 or 2) of a postal code.
    static KeyFilter *installPostalCode(QWidget *edit, int kind);
    static KeyFilter *install(QWidget *edit, Rule rule, bool persianText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilter(QWidget *edit, Rule rule, bool persianText);
    QChar apply(QWidget *edit, QChar typed) const;

    Rule m_rule;
    bool m_persianText = false;
    bool m_resending = false;
};
