// The month calendar of the date edits: a chosen day fills the edit as typing it would, within
// the years offered, and a read-only edit offers no calendar.
#include "entry/EntryFormFixture.h"
#include "entry/ui/TDateEdit.h"
#include "entry/ui/TDatePopup.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QDate solarDate(int year, int month, int day)
{
    return QDate(year, month, day, TDatePopup::solar());
}

// Chooses a day as the user does with the keyboard: the day selected, then Enter.
void chooseDay(TDatePopup *popup, QDate day)
{
    QCalendarWidget *calendar = popup->calendar();
    calendar->setSelectedDate(day);
    auto *view = calendar->findChild<QTableView *>();
    QVERIFY(view);
    QTest::keyClick(view, Qt::Key_Return);
}

} // namespace

class tst_DateCalendar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chosenDayFillsEdit_data();
    void chosenDayFillsEdit();
    void offersOnlyAcceptedYears();
    void opensOnShownDate();
    void readOnlyOffersNoCalendar();
    void fillsDeclarationField();
};

void tst_DateCalendar::chosenDayFillsEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("after");
    QTest::newRow("untouched") << QString() << solarDate(1397, 12, 29) << u"1397/12/29"_s;
    QTest::newRow("over a typed date") << u"1396/01/01"_s << solarDate(1397, 2, 5) << u"1397/02/05"_s;
    QTest::newRow("half typed") << u"1397/0"_s << solarDate(1397, 7, 30) << u"1397/07/30"_s;
}

void tst_DateCalendar::chosenDayFillsEdit()
{
    QFETCH(QString, before);
    QFETCH(QDate, day);
    QFETCH(QString, after);
    TDateEdit edit;
    edit.setDateText(before);
    QStringList changes;
    connect(&edit, &QLineEdit::textChanged, this, [&](const QString &t) { changes << t; });
    TDatePopup *popup = edit.openCalendar();
    QVERIFY(popup);
    chooseDay(popup, day);
    QCOMPARE(edit.storedText(), after);
    QCOMPARE(changes.size(), 1); // one change, as the field's rules and binding expect
    QTRY_VERIFY(!popup->isVisible() || popup->isHidden());
}

void tst_DateCalendar::offersOnlyAcceptedYears()
{
    TDateEdit edit;
    edit.setCalendarYears(1397, 1397);
    TDatePopup *popup = edit.openCalendar();
    QVERIFY(popup);
    QCOMPARE(popup->calendar()->minimumDate(), solarDate(1397, 1, 1));
    QCOMPARE(popup->calendar()->maximumDate(), solarDate(1397, 12, 29));
    // Today lies outside the tax year: the calendar opens inside it.
    QCOMPARE(popup->calendar()->selectedDate(), solarDate(1397, 12, 29));
    popup->close();
}

void tst_DateCalendar::opensOnShownDate()
{
    TDateEdit edit;
    edit.setDateText(u"1397/05/17"_s);
    TDatePopup *popup = edit.openCalendar();
    QVERIFY(popup);
    QCOMPARE(popup->calendar()->selectedDate(), solarDate(1397, 5, 17));
    QCOMPARE(popup->calendar()->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    popup->close();
}

void tst_DateCalendar::readOnlyOffersNoCalendar()
{
    TDateEdit edit;
    edit.setReadOnly(true);
    QVERIFY(!edit.calendarAction()->isVisible());
    QCOMPARE(edit.openCalendar(), nullptr);
    edit.setReadOnly(false);
    QVERIFY(edit.calendarAction()->isVisible());
    // The button lives inside the edit, so Tab never stops on it.
    for (const QAbstractButton *b : edit.findChildren<QAbstractButton *>())
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void tst_DateCalendar::fillsDeclarationField()
{
    EntryFormFixture f;
    // A foreign taxpayer types the birth date (an Iranian's comes from the registration).
    f.writeDeclaration(
        [](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            e.setValue(u"NationalCode", QString());
            e.setValue(u"OtherNationalityCode", u"123456789015"_s);
            e.setValue(u"TaxPayerNationality", 1);
        },
        1);
    f.open();
    auto *birth = f.w<TDateEdit>(u"Edt_TaxPayerBirthDate"_s);
    TDatePopup *popup = birth->openCalendar();
    QVERIFY(popup);
    // For looking at it by eye: $KELVORA_SCREENSHOT_DIR/entry-calendar.png.
    if (const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR"); !dir.isEmpty())
        popup->grab().save(dir + u"/entry-calendar.png"_s);
    chooseDay(popup, solarDate(1360, 5, 12));
    QCOMPARE(birth->text(), u"1360/05/12"_s);
    QCOMPARE(f.dm.qEstate.asString(u"TaxPayerBirthDate"), u"1360/05/12"_s);
}

QTEST_MAIN(tst_DateCalendar)
#include "tst_DateCalendar.moc"
