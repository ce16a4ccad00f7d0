#pragma once

#include <QCalendar>
#include <QDate>
#include <QFrame>

class QCalendarWidget;

// A month calendar of the solar (Jalali) calendar under a date edit; choosing a day (click or
// Enter) reports it and closes the popup. Escape or a click outside closes it without a choice.
class TDatePopup final : public QFrame
{
    Q_OBJECT
public:
    TDatePopup(QWidget *parent, QDate minimum, QDate maximum, QDate shown);

    QCalendarWidget *calendar() const { return m_calendar; }
    static QCalendar solar() { return QCalendar(QCalendar::System::Jalali); }

Q_SIGNALS:
    void chosen(QDate date);

private:
    QCalendarWidget *m_calendar = nullptr;
};
