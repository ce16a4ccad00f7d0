/*
 * Checks the solar-date text helpers against tables of inputs: strict validation of the fixed
 * yyyy/mm/dd form, the tax-year checks that take their year bounds from Settings, and the two
 * helpers that pad or normalize a partly typed masked date. Each data-driven slot pairs a _data
 * function that fills rows with a slot that fetches one row and compares the result of a single
 * call. Tests that touch settings or prompts build a TestEnvironment first. Those that expect a
 * message also create a ScriptedPrompter and check the text, title, kind and buttons of each
 * recorded message.
 */
#include "common/HelperText.h"
#include "common/Settings.h"
#include "common/SolarDate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_SolarDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validSolarDate_data();
    void validSolarDate();
    void taxYearDate_data();
    void taxYearDate();
    void taxYearDateFollowsSetting();
    void padSolarDate_data();
    void padSolarDate();
    void normalizeDateText_data();
    void normalizeDateText();
    void taxYearRange_data();
    void taxYearRange();
    void taxYearRangeFromSettings();
};

// The rows fix the accepted form: exactly ten characters, a two-digit month and day made of ASCII
// digits only, month 1 to 12, day at least 1, and a day limit that depends on the month.
void tst_SolarDate::validSolarDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("first day") << u"1397/01/01"_s << true;
    QTest::newRow("day 31 month 6") << u"1397/06/31"_s << true;
    // Months 1 to 6 allow day 31 while months 7 to 12 stop at 30, so 06/31 passes and 07/31 fails.
    QTest::newRow("day 31 month 7") << u"1397/07/31"_s << false;
    QTest::newRow("day 30 month 7") << u"1397/07/30"_s << true;
    QTest::newRow("day 30 month 12") << u"1397/12/30"_s << true;
    // Day 30 of month 12 passes in both 1397 and 1398, so the rows expect no leap-year rule for
    // the last month.
    QTest::newRow("day 30 month 12, other year") << u"1398/12/30"_s << true;
    QTest::newRow("day 31 month 12") << u"1397/12/31"_s << false;
    QTest::newRow("day 32 month 1") << u"1397/01/32"_s << false;
    QTest::newRow("month 0") << u"1397/00/10"_s << false;
    QTest::newRow("month 13") << u"1397/13/01"_s << false;
    QTest::newRow("day 0") << u"1397/01/00"_s << false;
    // Only the month and day are bounded; the year digits are not range-checked.
    QTest::newRow("year unchecked") << u"9999/01/01"_s << true;
    QTest::newRow("short") << u"1397/1/1"_s << false;
    // Both short rows fail on length alone: 1397/1/1 has eight characters and 1397/01/1 has nine.
    QTest::newRow("nine characters") << u"1397/01/1"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("empty mask") << HelperText::kEmptyDateText.toString() << false;
    QTest::newRow("blank in month") << u"1397/ 1/01"_s << false;
    QTest::newRow("blank in year") << u"13 7/01/01"_s << false;
    // Characters that are no digits make it false instead of failing.
    QTest::newRow("letter in month") << u"1397/0a/01"_s << false;
    QTest::newRow("letter in day") << u"1397/01/x1"_s << false;
    QTest::newRow("sign in month") << u"1397/+1/01"_s << false;
    QTest::newRow("minus in day") << u"1397/01/-1"_s << false;
    // Extended Arabic-Indic digits count as non-digits here, so a month written in them is
    // refused.
    QTest::newRow("Persian digits") << u"1397/\u06F0\u06F1/01"_s << false;
}

void tst_SolarDate::validSolarDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidSolarDate(text), valid);
}

// Each row says whether CheckTaxYearDate accepts the text and which message it shows, if any; late
// quotes the default last tax year, 1398.
void tst_SolarDate::taxYearDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    const QString late = u"مقدار سال نبايد از 1398 بيشتر باشد"_s;
    const QString invalid = u"لطفا مقدار تاريخ را صحيح وارد نماييد"_s;
    QTest::newRow("valid") << u"1398/12/30"_s << true << QString();
    QTest::newRow("earlier year") << u"1390/01/01"_s << true << QString();
    QTest::newRow("year too late") << u"1399/01/01"_s << false << late;
    // The year bound is checked before the date itself: 1399/13/01 has an invalid month but gets
    // the late message, not the invalid one.
    QTest::newRow("year too late and invalid") << u"1399/13/01"_s << false << late;
    QTest::newRow("invalid date") << u"1397/07/31"_s << false << invalid;
    QTest::newRow("letters") << u"1397/ab/01"_s << false << invalid;
    QTest::newRow("empty mask") << HelperText::kEmptyDateText.toString() << false << invalid;
}

void tst_SolarDate::taxYearDate()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    TestEnvironment env;
    // The prompter records the messages shown during the checked call, so the test can count them
    // and read their fields.
    ScriptedPrompter prompter;
    QCOMPARE(CheckTaxYearDate(text), accepted);
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.isEmpty());
        return;
    }
    // A refused date shows exactly one informational message with only an OK button and the fixed
    // title.
    QCOMPARE(prompter.messages.size(), 1);
    const PromptMessage &m = prompter.messages.first();
    QCOMPARE(m.text, message);
    QCOMPARE(m.title, u" توجه "_s);
    QCOMPARE(m.kind, mtInformation);
    QCOMPARE(m.buttons, int(mbOK));
}

void tst_SolarDate::taxYearDateFollowsSetting()
{
    TestEnvironment env;
    // Raising TaxYearLast to 1399 lets a 1399 date pass and makes the refusal of 1400 quote 1399,
    // so both the bound and the message text come from the setting.
    Settings::instance().setValue(SettingKey::TaxYearLast, 1399);
    ScriptedPrompter prompter;
    QVERIFY(CheckTaxYearDate(u"1399/05/05"_s));
    QVERIFY(!CheckTaxYearDate(u"1400/01/01"_s));
    QCOMPARE(prompter.lastText(), u"مقدار سال نبايد از 1399 بيشتر باشد"_s);
}

// Padding puts a leading zero in the blank beside a one-digit month or day and prefixes a
// two-digit year with 13.
void tst_SolarDate::padSolarDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("padded");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("complete") << u"1397/01/05"_s << u"1397/01/05"_s;
    QTest::newRow("blank before month and day") << u"1397/ 1/ 5"_s << u"1397/01/05"_s;
    QTest::newRow("blank after month and day") << u"1397/1 /5 "_s << u"1397/01/05"_s;
    QTest::newRow("two-digit year") << u"  97/01/05"_s << u"1397/01/05"_s;
    // A month of 0 stays the single character 0 and is not padded to 00.
    QTest::newRow("single 0 stays") << u"1397/ 0/ 5"_s << u"1397/0/05"_s;
    // Text cut short after the month gets its month padded and a trailing slash, but no day is
    // invented.
    QTest::newRow("short text") << u"1397/ 3"_s << u"1397/03/"_s;
}

void tst_SolarDate::padSolarDate()
{
    QFETCH(QString, text);
    QFETCH(QString, padded);
    QCOMPARE(PadSolarDate(text), padded);
}

// Normalizing pads complete single-digit parts, but returns the empty mask whenever the year,
// month or day is missing or the text is cut short.
void tst_SolarDate::normalizeDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    const QString empty = u"13  /  /  "_s;
    QTest::newRow("empty mask unchanged") << empty << empty;
    QTest::newRow("empty text") << QString() << empty;
    QTest::newRow("single digits") << u"1397/ 1/ 5"_s << u"1397/01/05"_s;
    QTest::newRow("single day") << u"1397/12/3 "_s << u"1397/12/03"_s;
    QTest::newRow("complete unchanged") << u"1397/12/29"_s << u"1397/12/29"_s;
    QTest::newRow("no year") << u"13  /01/05"_s << empty;
    QTest::newRow("no month") << u"1397/  /05"_s << empty;
    QTest::newRow("no day") << u"1397/01/  "_s << empty;
    QTest::newRow("cut short") << u"1397/01"_s << empty;
}

void tst_SolarDate::normalizeDateText()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(NormalizeDateText(text), normalized);
}

// The range is inclusive at both ends: the first day of 1397 and the last day of 1398 are in, the
// days just outside are out, and so is empty input.
void tst_SolarDate::taxYearRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inRange");
    QTest::newRow("first year") << u"1397/01/01"_s << true;
    QTest::newRow("last year") << u"1398/12/30"_s << true;
    QTest::newRow("before") << u"1396/12/29"_s << false;
    QTest::newRow("after") << u"1399/01/01"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("empty mask") << HelperText::kEmptyDateText.toString() << false;
}

void tst_SolarDate::taxYearRange()
{
    QFETCH(QString, text);
    QFETCH(bool, inRange);
    TestEnvironment env; // defaults: 1397-1398
    QCOMPARE(IsInTaxYearRange(text), inRange);
    // The overload with explicit bounds must agree with the one that reads the bounds from
    // settings.
    QCOMPARE(IsInTaxYearRange(text, 1397, 1398), inRange);
}

void tst_SolarDate::taxYearRangeFromSettings()
{
    TestEnvironment env;
    // Both bounds move up one year, so 1398 now falls before the range and 1400 falls inside it.
    Settings::instance().setValue(SettingKey::TaxYearFirst, 1399);
    Settings::instance().setValue(SettingKey::TaxYearLast, 1400);
    QVERIFY(!IsInTaxYearRange(u"1398/12/29"_s));
    QVERIFY(IsInTaxYearRange(u"1399/01/01"_s));
    QVERIFY(IsInTaxYearRange(u"1400/12/29"_s));
    QVERIFY(!IsInTaxYearRange(u"1401/01/01"_s));
}

QTEST_GUILESS_MAIN(tst_SolarDate)
#include "tst_SolarDate.moc"
