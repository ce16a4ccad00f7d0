#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QWidget;

// Which characters a field of the entry form takes (the key handler of the field).
enum class KeyRule {
    Enter, // isEnter: every key; Enter moves the focus
    Number, // isNumber_Enter: digits, backspace
    Amount, // amounts: digits, "-", backspace (the minus makes an amount negative)
    Percent, // isPercent_Enter: digits, ".", backspace
    Char, // isChar_Enter: Persian letters, blank, backspace
    CharNumber, // isChar_Number: Persian letters, digits, "/", "-", blank, backspace
    NumberSlash, // isNumber_Slash_Enter: digits, "/" (no backspace)
    NumberSlashDash, // isNumber_Slash_Dash_Enter: digits, "/", "-" (no backspace)
    PostalFirst, // first half of a postal code: digits, then PostalCodeDigit_Key kind 1
    PostalSecond, // second half: kind 2
};

// The entry form's keyboard and clipboard discipline for its fields:
// - Enter moves to the next field, Shift+Enter to the previous one;
// - each typed character passes the field's key filter (KeyFilter) or is dropped; Persian and
//   Arabic-Indic digits become 0-9, and in Persian text fields the program's Persian keyboard
//   turns letters typed on a Latin layout into those of the standard Persian layout;
// - nothing can be pasted: paste shortcuts, the context menu's paste, the middle button and
//   drops are refused. The system clipboard is left alone, so what the user copied elsewhere
//   stays available to other programs.
class TEntryInputFilter : public QObject
{
    Q_OBJECT
public:
    explicit TEntryInputFilter(QObject *parent = nullptr);

    void install(QWidget *widget, KeyRule rule);
    void install(std::initializer_list<QWidget *> widgets, KeyRule rule);
    // Paste refusal and Enter navigation only (combos, radio buttons, read-only edits).
    void installNavigation(QWidget *widget);
    // A number edit that takes one decimal point: a second one is refused as it is typed.
    void refuseSecondPoint(QWidget *widget);
    bool hasRule(const QWidget *widget) const { return m_rules.contains(widget); }
    KeyRule rule(const QWidget *widget) const { return m_rules.value(widget, KeyRule::Enter); }

    // Moves the focus from a widget to the next (or previous) field of its window.
    static void moveFocus(QWidget *from, bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    bool showMenuWithoutPaste(QWidget *widget, const QPoint &globalPos);
    static bool hasPointOutsideSelection(const QLineEdit *edit);

    QHash<const QWidget *, KeyRule> m_rules;
    QSet<const QWidget *> m_onePoint;
};
