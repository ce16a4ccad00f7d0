/*
 * Checks the amount text helpers against tables of cases, each test reading its rows from the
 * matching _data method. FormatAmount rounds half away from zero and groups with commas,
 * PlainAmountText writes digits with no grouping, and CalUnSeparate and CalUnSeparateMain read
 * typed text back into a number. SeparatorNumber takes the new text of an edit together with the
 * previous text and returns the text to show, the caret, whether an amount was typed and whether
 * the change was refused. typingSequence chains it key by key, and EdtSeparatorNumber and
 * CheckNumberPointEnter cover the variant without the flag and the percentage entry.
 */
#include "common/AmountText.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_AmountText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatAmount_data();
    void formatAmount();
    void plainAmountText_data();
    void plainAmountText();
    void calUnSeparate_data();
    void calUnSeparate();
    void calUnSeparateMain_data();
    void calUnSeparateMain();
    void separatorNumber_data();
    void separatorNumber();
    void typingSequence_data();
    void typingSequence();
    void edtSeparatorNumberLeavesFlag();
    void checkNumberPointEnter_data();
    void checkNumberPointEnter();
};

void tst_AmountText::formatAmount_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0L << u"0"_s;
    // -0.0 and -0.4 both round to zero and are written without a minus sign.
    QTest::newRow("negative zero") << -0.0L << u"0"_s;
    QTest::newRow("below half to zero") << -0.4L << u"0"_s;
    QTest::newRow("three digits") << 999.0L << u"999"_s;
    QTest::newRow("four digits") << 1000.0L << u"1,000"_s;
    QTest::newRow("million") << 1234567.0L << u"1,234,567"_s;
    QTest::newRow("negative") << -1500.0L << u"-1,500"_s;
    // Halves round away from zero in both directions: 2.5 gives 3, -2.5 gives -3, and 276.5 gives
    // 277 rather than the even 276.
    QTest::newRow("half away up") << 2.5L << u"3"_s;
    QTest::newRow("half away down") << -2.5L << u"-3"_s;
    QTest::newRow("half of 277.5") << 277.5L << u"278"_s;
    QTest::newRow("half of 276.5 stays away") << 276.5L << u"277"_s;
    QTest::newRow("216 million") << 216000000.0L << u"216,000,000"_s;
    QTest::newRow("int64 max") << static_cast<long double>(std::numeric_limits<qint64>::max())
                               << u"9,223,372,036,854,775,807"_s;
    QTest::newRow("int64 min") << static_cast<long double>(std::numeric_limits<qint64>::min())
                               << u"-9,223,372,036,854,775,808"_s;
    // 1e20 lies beyond the qint64 range yet is still written digit for digit.
    QTest::newRow("10^20 all digits") << 1e20L << u"100,000,000,000,000,000,000"_s;
    // Infinity and NaN give an empty string rather than a number.
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << QString();
    QTest::newRow("nan") << std::numeric_limits<long double>::quiet_NaN() << QString();
}

void tst_AmountText::formatAmount()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatAmount(value), text);
}

void tst_AmountText::plainAmountText_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0L << u"0"_s;
    // Unlike FormatAmount there are no separators; the int64 maximum keeps all 19 digits, and a
    // fraction such as 9.5 is kept.
    QTest::newRow("whole") << 1200000000.0L << u"1200000000"_s;
    QTest::newRow("negative") << -50000.0L << u"-50000"_s;
    QTest::newRow("int64 max keeps every digit")
        << static_cast<long double>(std::numeric_limits<qint64>::max()) << u"9223372036854775807"_s;
    QTest::newRow("fraction") << 9.5L << u"9.5"_s;
}

void tst_AmountText::plainAmountText()
{
    QFETCH(long double, value);
    QFETCH(QString, text);
    QCOMPARE(PlainAmountText(value), text);
}

void tst_AmountText::calUnSeparate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("value");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("ok");
    // typed tells whether anything but blanks was entered, and ok whether the text read as a
    // number. Empty or blank text is not typed but still fine, a lone minus is typed and reads as
    // 0, and text such as "12a" or "inf" returns 0 with ok false.
    QTest::newRow("empty") << QString() << 0.0L << false << true;
    QTest::newRow("blanks") << u"   "_s << 0.0L << false << true;
    QTest::newRow("lone minus") << u"-"_s << 0.0L << true << true;
    QTest::newRow("minus with blanks") << u" - "_s << 0.0L << true << true;
    QTest::newRow("zero") << u"0"_s << 0.0L << true << true;
    QTest::newRow("grouped") << u"1,234,567"_s << 1234567.0L << true << true;
    QTest::newRow("negative grouped") << u"-50,000"_s << -50000.0L << true << true;
    QTest::newRow("decimal point") << u"9.99"_s << 9.99L << true << true;
    QTest::newRow("plain int64 max") << u"9223372036854775807"_s << 9223372036854775807.0L << true << true;
    QTest::newRow("persian digits") << u"۱۲۳"_s << 123.0L << true << true;
    QTest::newRow("letters") << u"12a"_s << 0.0L << true << false;
    QTest::newRow("two points") << u"1.2.3"_s << 0.0L << true << false;
    QTest::newRow("infinity word") << u"inf"_s << 0.0L << true << false;
}

void tst_AmountText::calUnSeparate()
{
    QFETCH(QString, text);
    QFETCH(long double, value);
    QFETCH(bool, typed);
    QFETCH(bool, ok);
    bool t = false;
    bool good = false;
    QCOMPARE(CalUnSeparate(text, &t, &good), value);
    QCOMPARE(t, typed);
    QCOMPARE(good, ok);
    // The flag is only ever set by the reader, never cleared.
    bool stays = true;
    // Called without the ok pointer; starting from true shows that even empty text never resets
    // the flag.
    CalUnSeparate(text, &stays);
    QVERIFY(stays);
}

void tst_AmountText::calUnSeparateMain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<long double>("value");
    QTest::newRow("empty") << QString() << true << 0.0L;
    QTest::newRow("lone minus") << u"-"_s << true << 0.0L;
    QTest::newRow("grouped") << u"1,234,567"_s << true << 1234567.0L;
    QTest::newRow("negative grouped") << u" -40,000,000 "_s << true << -40000000.0L;
    // Length 3 allows one separator to go: "1,2" reads as 12.
    QTest::newRow("one separator in three") << u"1,2"_s << true << 12.0L;
    // Length 5 allows one: the second separator stays and the text is no number.
    QTest::newRow("too many separators") << u",,,,1"_s << false << 0.0L;
    QTest::newRow("two characters keep their separator") << u"1,"_s << false << 0.0L;
    QTest::newRow("not a number") << u"abc"_s << false << 0.0L;
}

void tst_AmountText::calUnSeparateMain()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(long double, value);
    // The value is compared only when the text read as a number.
    const auto v = CalUnSeparateMain(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, value);
}

void tst_AmountText::separatorNumber_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("amountTyped");
    QTest::addColumn<bool>("refused");
    // Each row gives the previous text, the new text after one edit, and the expected result. A
    // minus typed anywhere flips the sign, leading zeros and letters are dropped, and a separator
    // deleted on its own is put back.
    QTest::newRow("empty clears the flag") << u"1"_s << QString() << QString() << false << false;
    QTest::newRow("first digit") << QString() << u"1"_s << u"1"_s << true << false;
    QTest::newRow("fourth digit groups") << u"123"_s << u"1234"_s << u"1,234"_s << true << false;
    QTest::newRow("seventh digit") << u"123,456"_s << u"123,4567"_s << u"1,234,567"_s << true << false;
    QTest::newRow("minus at end makes negative")
        << u"1,234,567"_s << u"1,234,567-"_s << u"-1,234,567"_s << true << false;
    QTest::newRow("second minus makes positive")
        << u"-1,234,567"_s << u"-1,234,567-"_s << u"1,234,567"_s << true << false;
    QTest::newRow("minus zero") << u"-"_s << u"-0"_s << u"0"_s << true << false;
    QTest::newRow("lone minus stays") << QString() << u"-"_s << u"-"_s << true << false;
    QTest::newRow("two minus give zero") << u"-"_s << u"--"_s << u"0"_s << true << false;
    QTest::newRow("zero stays") << QString() << u"0"_s << u"0"_s << true << false;
    QTest::newRow("leading zero dropped") << u"0"_s << u"05"_s << u"5"_s << true << false;
    QTest::newRow("zeros become zero") << u"0"_s << u"00"_s << u"0"_s << true << false;
    QTest::newRow("minus typed inside") << u"1,234"_s << u"1,2-34"_s << u"-1,234"_s << true << false;
    QTest::newRow("two minus inside still a number") << u"1-23"_s << u"1-2-3"_s << u"-123"_s << true << false;
    QTest::newRow("letters dropped") << u"12"_s << u"12a"_s << u"12"_s << true << false;
    QTest::newRow("only letters empty") << QString() << u"a"_s << QString() << false << false;
    QTest::newRow("persian digit") << u"12"_s << u"12۳"_s << u"123"_s << true << false;
    QTest::newRow("backspace at end") << u"1,234"_s << u"1,23"_s << u"123"_s << true << false;
    QTest::newRow("backspace over separator restores it") << u"1,234"_s << u"1234"_s << u"1,234"_s << true << false;
    QTest::newRow("backspace of leading digit") << u"1,000"_s << u",000"_s << u"0"_s << true << false;
    QTest::newRow("backspace leaves lone minus") << u"-1"_s << u"-"_s << u"-"_s << true << false;
    QTest::newRow("backspace of last digit") << u"5"_s << QString() << QString() << false << false;
    // Positive amounts may have up to 18 digits and negative ones up to 17. A digit past that, or
    // past the int64 range, is refused, and the previous text is returned unchanged.
    QTest::newRow("widest amount a field holds") << u"99,999,999,999,999,999"_s << u"99,999,999,999,999,9999"_s
                                                 << u"999,999,999,999,999,999"_s << true << false;
    QTest::newRow("widest negative amount") << u"-9,999,999,999,999,999"_s << u"-9,999,999,999,999,9999"_s
                                            << u"-99,999,999,999,999,999"_s << true << false;
    QTest::newRow("nineteen digits refused") << u"999,999,999,999,999,999"_s << u"999,999,999,999,999,9999"_s
                                             << u"999,999,999,999,999,999"_s << true << true;
    QTest::newRow("negative beyond the field refused")
        << u"-99,999,999,999,999,999"_s << u"-99,999,999,999,999,9999"_s << u"-99,999,999,999,999,999"_s << true
        << true;
    QTest::newRow("beyond int64 refused") << u"922,337,203,685,477,580"_s << u"922,337,203,685,477,5808"_s
                                          << u"922,337,203,685,477,580"_s << true << true;
    QTest::newRow("twenty digits refused") << u"9,223,372,036,854,775,807"_s << u"9,223,372,036,854,775,8070"_s
                                           << u"9,223,372,036,854,775,807"_s << true << true;
}

void tst_AmountText::separatorNumber()
{
    QFETCH(QString, previous);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, amountTyped);
    QFETCH(bool, refused);
    const AmountEditResult r = SeparatorNumber(typed, previous);
    QCOMPARE(r.text, result);
    // In these rows the caret always ends up after the last character.
    QCOMPARE(r.cursor, int(result.size()));
    // In these rows the typed flag is always reported, and it is false exactly when the result is
    // empty.
    QVERIFY(r.amountTyped.has_value());
    QCOMPARE(*r.amountTyped, amountTyped);
    QCOMPARE(r.refused, refused);
    // The edit shows the result, whose own change must leave it as it is.
    const AmountEditResult again = SeparatorNumber(r.text, r.text);
    QCOMPARE(again.text, r.text);
}

void tst_AmountText::typingSequence_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1234567") << u"1234567"_s << u"1,234,567"_s;
    QTest::newRow("then minus") << u"1234567-"_s << u"-1,234,567"_s;
    QTest::newRow("then minus again") << u"1234567--"_s << u"1,234,567"_s;
    QTest::newRow("minus first") << u"-15"_s << u"-15"_s;
    QTest::newRow("minus then zero") << u"-0"_s << u"0"_s;
    QTest::newRow("minus zero then digits") << u"-05"_s << u"5"_s;
    // \b stands for backspace: "12345\b\b9" types 12345, removes 5 and 4, then adds 9, giving
    // 1,239.
    QTest::newRow("with backspaces") << u"12345\b\b9"_s << u"1,239"_s;
    QTest::newRow("backspace to empty") << u"12\b\b"_s << QString();
}

// Types key by key at the caret (always at the end), as the user does in the edit.
void tst_AmountText::typingSequence()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QString text;
    for (QChar key : keys) {
        // The previous text passed is always the last shown result, so separators inserted by one
        // step are part of what the next key edits.
        QString next = text;
        if (key == u'\b')
            next.chop(1);
        else
            next += key;
        const AmountEditResult r = SeparatorNumber(next, text);
        QCOMPARE(r.cursor, int(r.text.size()));
        text = r.text;
    }
    QCOMPARE(text, shown);
}

void tst_AmountText::edtSeparatorNumberLeavesFlag()
{
    // EdtSeparatorNumber groups "1234" as "1,234" just as SeparatorNumber does, but leaves
    // amountTyped empty, also when the text is cleared.
    const AmountEditResult typed = EdtSeparatorNumber(u"1234", u"123");
    QCOMPARE(typed.text, u"1,234"_s);
    QVERIFY(!typed.amountTyped.has_value());
    const AmountEditResult emptied = EdtSeparatorNumber(QString(), u"1");
    QCOMPARE(emptied.text, QString());
    QVERIFY(!emptied.amountTyped.has_value());
}

void tst_AmountText::checkNumberPointEnter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("amountTyped");
    // Unlike SeparatorNumber, a leading zero keeps the zero and drops what follows, so "05" gives
    // "0". Text starting with a point or holding two points is cleared and counts as not typed.
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("leading zero") << u"05"_s << u"0"_s << true;
    QTest::newRow("zero point five") << u"0.5"_s << u"0.5"_s << true;
    QTest::newRow("point first") << u".5"_s << QString() << false;
    QTest::newRow("lone point") << u"."_s << QString() << false;
    QTest::newRow("two points") << u"1.2.3"_s << QString() << false;
    QTest::newRow("twenty") << u"20"_s << u"20"_s << true;
    QTest::newRow("decimal") << u"12.5"_s << u"12.5"_s << true;
    QTest::newRow("zero") << u"0"_s << u"0"_s << true;
}

void tst_AmountText::checkNumberPointEnter()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(bool, amountTyped);
    const PercentEditResult r = CheckNumberPointEnter(text);
    QCOMPARE(r.text, result);
    QCOMPARE(r.amountTyped, amountTyped);
}

QTEST_GUILESS_MAIN(tst_AmountText)
#include "tst_AmountText.moc"
