#pragma once

#include <QDate>
#include <QLineEdit>

#include <initializer_list>

class FieldExits;
class QAction;
class TDatePopup;

// A solar-date edit laid over a fixed mask such as "13##/##/##": literal characters stay in
// place, "#" positions take one digit each and show a blank until typed. The edit always shows
// the whole mask ("13  /  /  " when untouched), so the texts the declaration rules test for are
// exactly what text() gives. QLineEdit's own input masks cannot do this: their text() drops
// the blanks, and typing a full year over the literal century corrupts it.
class TDateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)
public:
    explicit TDateEdit(QWidget *parent = nullptr);

    QString editMask() const { return m_mask; }
    // '#' is a digit position; every other character is a literal.
    void setEditMask(const QString &mask);

    // The text of an untouched edit ("13  /  /  " for the default mask).
    QString blankText() const;
    bool isBlank() const { return text() == blankText(); }

    // Shows a stored value: a null, empty or short value is laid over the mask, so a stored
    // "13  /  /" and an empty field both show the untouched mask.
    void setDateText(const QString &stored);
    // The text as a declaration field keeps it: the shown text without trailing blanks
    // ("13  /  /" when untouched).
    QString storedText() const;
    static QString storedForm(const QString &shown);
    // Leaving the edit: a typed date is written in full. False when it is not a date of the
    // accepted tax years (the user has been told).
    bool acceptTaxYearDate();

    // The solar years the calendar button offers (by default those the mask allows).
    void setCalendarYears(int first, int last);
    // Opens the month calendar; a chosen day fills the edit as typing it would.
    TDatePopup *openCalendar();
    QAction *calendarAction() const { return m_calendarAction; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool isDigitPosition(int pos) const { return pos >= 0 && pos < m_mask.size() && m_mask.at(pos) == u'#'; }
    int nextDigitPosition(int from) const;
    int previousDigitPosition(int before) const;
    void typeDigit(QChar digit);
    void blankRange(int from, int to);
    void applyText(const QString &text, int cursor);

    void fillFromCalendar(QDate date);
    QDate shownDate() const;

    QString m_mask;
    QAction *m_calendarAction = nullptr;
    int m_firstYear = 1300;
    int m_lastYear = 1399;
};

// Leaving each of `dates` accepts its date (acceptTaxYearDate); a refused date keeps the focus.
void watchTaxYearDates(FieldExits &exits, std::initializer_list<TDateEdit *> dates);
