/*
 * Builds the calendar popup: a Qt::Popup frame holding one QCalendarWidget, set to the Jalali
 * calendar with Persian names and weeks starting on Saturday, limited to the given range. Clicking
 * or activating a day emits chosen and closes the popup. WA_DeleteOnClose then deletes the frame.
 */
#include "entry/ui/TDatePopup.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDatePopup::TDatePopup(QWidget *parent, QDate minimum, QDate maximum, QDate shown)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(u"TDatePopup"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setLayoutDirection(Qt::RightToLeft);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(u"calendar"_s);
    m_calendar->setCalendar(solar());
    m_calendar->setLocale(QLocale(QLocale::Persian, QLocale::Iran)); // Persian month and day names
    m_calendar->setFirstDayOfWeek(Qt::Saturday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(minimum, maximum);
    // A shown date outside the range selects the nearest end of it.
    m_calendar->setSelectedDate(std::clamp(shown, minimum, maximum));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    // Clicks and Enter share one handler, so both report the day the same way.
    const auto choose = [this](QDate date) {
        Q_EMIT chosen(date);
        close();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
}
