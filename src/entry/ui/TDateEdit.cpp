/*
 * Implements a fixed-mask date edit through its own key handling. typeDigit, blankRange and
 * keyPressEvent only replace characters at '#' positions, so the text keeps the mask's length and
 * literals. setDateText lays a stored value over blankText(), and storedText() strips trailing
 * blanks. The calendar action opens a TDatePopup over the configured years, and a chosen day comes
 * back through setDateText. acceptTaxYearDate, hooked up by watchTaxYearDates, checks the date
 * when the user leaves the field.
 */
#include "entry/ui/TDateEdit.h"

#include "common/SolarDate.h"
#include "entry/ui/FieldExits.h"

#include "entry/ui/TDatePopup.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// A small month-sheet drawn here: no icon theme can be relied on for one.
QIcon calendarIcon()
{
    // A 16×16 sheet: outlined white page, red top band, and a 2×3 grid of grey day dots.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(1, 2, 14, 4, QColor(178, 34, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            p.drawRect(3 + col * 4, 8 + row * 3, 2, 2);
    }
    return QIcon(pm);
}

} // namespace

TDateEdit::TDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Dates read left to right whatever the form's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // Sets m_mask and the maximum length, and lays the still-empty text over the mask, so the edit
    // starts as "13  /  /  ".
    setEditMask(u"13##/##/##"_s);
    // An action inside the edit: reachable by the mouse, never a stop of the Tab order.
    m_calendarAction = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(u"actCalendar"_s);
    m_calendarAction->setToolTip(u"انتخاب تاريخ از تقويم"_s);
    connect(m_calendarAction, &QAction::triggered, this, [this] { openCalendar(); });
}

void TDateEdit::setCalendarYears(int first, int last)
{
    m_firstYear = first;
    // The last year is raised to at least the first, so the range is never reversed.
    m_lastYear = std::max(first, last);
}

QDate TDateEdit::shownDate() const
{
    // "1397/05/12" splits into three numbers. The untouched "13  /  /  " has blank parts that fail
    // toInt, so it gives an invalid date.
    const QStringList parts = text().split(u'/');
    if (parts.size() != 3)
        return {};
    bool y = false, m = false, d = false;
    const int year = parts[0].trimmed().toInt(&y);
    const int month = parts[1].trimmed().toInt(&m);
    const int day = parts[2].trimmed().toInt(&d);
    if (!y || !m || !d)
        return {};
    // Read as a Jalali date; a month or day out of range gives an invalid QDate.
    return QDate(year, month, day, TDatePopup::solar());
}

TDatePopup *TDateEdit::openCalendar()
{
    // No popup for an edit that cannot be changed; callers then get nullptr.
    if (isReadOnly() || !isEnabled())
        return nullptr;
    const QCalendar solar = TDatePopup::solar();
    const QDate first(m_firstYear, 1, 1, solar);
    // The last day of month 12 of the last year, as the solar calendar counts it.
    const QDate last(m_lastYear, 12, solar.daysInMonth(12, m_lastYear), solar);
    QDate shown = shownDate();
    // An empty or invalid text opens the calendar on today; the popup clamps that into range.
    if (!shown.isValid())
        shown = QDate::currentDate();
    // The popup is a child of this edit and deletes itself on close.
    auto *popup = new TDatePopup(this, first, last, shown);
    connect(popup, &TDatePopup::chosen, this, &TDateEdit::fillFromCalendar);
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    popup->calendar()->setFocus(Qt::PopupFocusReason);
    return popup;
}

void TDateEdit::fillFromCalendar(QDate date)
{
    // Splits the chosen QDate into solar year, month and day.
    const QCalendar::YearMonthDay ymd = TDatePopup::solar().partsFromDate(date);
    setFocus(Qt::OtherFocusReason);
    // Through the mask, as typed digits land, so the field's rules see what typing gives.
    setDateText(u"%1/%2/%3"_s.arg(ymd.year, 4, 10, QChar(u'0'))
                    .arg(ymd.month, 2, 10, QChar(u'0'))
                    .arg(ymd.day, 2, 10, QChar(u'0')));
    // The caret goes to the end of the filled date.
    setCursorPosition(int(text().size()));
}

void TDateEdit::changeEvent(QEvent *event)
{
    // The calendar action is hidden while the edit is read-only or disabled. The null check covers
    // change events that arrive before the constructor has created the action.
    if (m_calendarAction && (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange))
        m_calendarAction->setVisible(!isReadOnly() && isEnabled());
    QLineEdit::changeEvent(event);
}

void TDateEdit::setEditMask(const QString &mask)
{
    // The stored text is taken before the mask changes, so it is laid over the new mask.
    const QString stored = storedText();
    // An empty mask falls back to the default one.
    m_mask = mask.isEmpty() ? u"13##/##/##"_s : mask;
    setMaxLength(int(m_mask.size()));
    setDateText(stored);
}

QString TDateEdit::blankText() const
{
    QString t = m_mask;
    for (QChar &c : t) {
        if (c == u'#')
            c = u' ';
    }
    return t;
}

void TDateEdit::setDateText(const QString &stored)
{
    // Starts from the blanks and copies only digits at '#' positions. "1397/05" becomes "1397/05/
    // ", and characters at literal positions are never copied.
    QString t = blankText();
    for (int i = 0; i < t.size() && i < stored.size(); ++i) {
        if (!isDigitPosition(i))
            continue;
        const QChar c = stored.at(i);
        if (c.isDigit())
            t[i] = QChar(u'0' + c.digitValue());
    }
    // A stored value that does not fit the mask keeps the literals of the mask: a damaged
    // field never shows as a malformed date.
    if (t != text())
        applyText(t, 0);
}

QString TDateEdit::storedForm(const QString &shown)
{
    // Only trailing blanks are dropped: "13  /  /  " becomes "13  /  /", and inner blanks stay.
    qsizetype end = shown.size();
    while (end > 0 && shown.at(end - 1) == u' ')
        --end;
    return shown.left(end);
}

QString TDateEdit::storedText() const
{
    return storedForm(text());
}

int TDateEdit::nextDigitPosition(int from) const
{
    // The first '#' at or after from; -1 when none is left.
    for (int i = std::max(from, 0); i < m_mask.size(); ++i) {
        if (isDigitPosition(i))
            return i;
    }
    return -1;
}

int TDateEdit::previousDigitPosition(int before) const
{
    // The last '#' before the given position; -1 when none.
    for (int i = std::min<int>(before, int(m_mask.size())) - 1; i >= 0; --i) {
        if (isDigitPosition(i))
            return i;
    }
    return -1;
}

void TDateEdit::applyText(const QString &text, int cursor)
{
    setText(text);
    // The caret is clamped into the text.
    setCursorPosition(std::clamp(cursor, 0, int(text.size())));
}

void TDateEdit::blankRange(int from, int to)
{
    QString t = text();
    // Only digit positions turn blank, so literals survive any selection. The caret goes to the
    // range's start.
    for (int i = from; i < to && i < t.size(); ++i) {
        if (isDigitPosition(i))
            t[i] = u' ';
    }
    applyText(t, from);
}

void TDateEdit::typeDigit(QChar digit)
{
    int pos = cursorPosition();
    // Typing over a selection first blanks it, then types at its start.
    if (hasSelectedText()) {
        const int start = selectionStart();
        blankRange(start, start + int(selectedText().size()));
        pos = start;
    }
    // Typing the literal that stands at the caret steps over it, so "1397" typed from the
    // start of "13##" lands as 1397 rather than 1313 + 97.
    if (pos < m_mask.size() && !isDigitPosition(pos) && m_mask.at(pos) == digit) {
        setCursorPosition(pos + 1);
        return;
    }
    // The digit lands on the next '#' from the caret; past the last one, the key does nothing.
    const int target = nextDigitPosition(pos);
    if (target < 0)
        return;
    QString t = text();
    t[target] = digit;
    const int after = nextDigitPosition(target + 1);
    // The caret skips literals: after the 7 of "1397", the next digit goes past '/' to position 5.
    // After the last digit, the caret goes to the end.
    applyText(t, after < 0 ? int(t.size()) : after);
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    // A read-only edit keeps QLineEdit's own keys for moving and copying.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (hasSelectedText()) {
            const int start = selectionStart();
            blankRange(start, start + int(selectedText().size()));
        } else {
            // Backspace blanks the nearest digit before the caret and leaves the caret there,
            // skipping literals.
            const int p = previousDigitPosition(cursorPosition());
            if (p >= 0)
                blankRange(p, p + 1);
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        if (hasSelectedText()) {
            const int start = selectionStart();
            blankRange(start, start + int(selectedText().size()));
        } else {
            const int p = nextDigitPosition(cursorPosition());
            if (p >= 0) {
                blankRange(p, p + 1);
                setCursorPosition(cursorPosition());
            }
        }
        event->accept();
        return;
    }
    // Cut copies the selection, then blanks its digits instead of removing characters.
    if (event->matches(QKeySequence::Cut)) {
        copy();
        if (hasSelectedText()) {
            const int start = selectionStart();
            blankRange(start, start + int(selectedText().size()));
        }
        event->accept();
        return;
    }
    // Undo and redo are swallowed, so the text only changes through these handlers.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only a single character without Ctrl, Alt or Meta is typed here; shortcuts and navigation
    // keys go to QLineEdit.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QChar c = typed.at(0);
        if (c.isDigit())
            typeDigit(QChar(u'0' + c.digitValue()));
        // Any other printable character has no place in a date.
        if (c.isPrint()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool TDateEdit::acceptTaxYearDate()
{
    // An untouched edit is accepted without a check.
    if (isBlank())
        return true;
    // The result of NormalizeDateText is laid over the mask again before the check.
    setDateText(NormalizeDateText(text()));
    // A text that becomes blank is accepted as well.
    return isBlank() || CheckTaxYearDate(text());
}

void watchTaxYearDates(FieldExits &exits, std::initializer_list<TDateEdit *> dates)
{
    for (TDateEdit *date : dates) {
        // exits is captured by reference, so it must live as long as any watched edit can fire the
        // handler.
        exits.watch(date, [date, &exits] {
            // A refused date gets the focus back.
            if (!date->acceptTaxYearDate())
                exits.focusLater(date);
        });
    }
}
