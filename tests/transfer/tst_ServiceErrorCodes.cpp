// The Persian texts of the services' result codes.
#include "common/Settings.h"
#include "support/TestEnvironment.h"
#include "transfer/ServiceErrorCodes.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Checks TClientEncryptDecrypt::ErrorCodeMessage, which turns a service result code into its
// Persian text, against the table in ServiceErrorCodes.
class tst_ServiceErrorCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messages_data();
    void messages();
    void supportTelephoneComesFromSettings();
    void everyListedCodeHasItsOwnText();
};

// Rows cover the three shapes of a result. A listed negative code gives a prefix holding the
// code's absolute value, so -61 shows 61, followed by its own text. An unlisted negative code,
// down to the lowest qint64 plus one, gives only the unclassified text with no prefix. Zero and
// positive codes such as a trace code give an empty string. -99 is listed, so it keeps the prefix
// even though its text matches the unclassified one.
void tst_ServiceErrorCodes::messages_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-61") << qint64(-61) << u"کد خطا(61):"_s + u"براي ارسال بايد حداقل 2 دقيقه ديگر اقدام نماييد"_s;
    QTest::newRow("-103") << qint64(-103)
                          << u"کد خطا(103):"_s + u"خطا در ارتباط با سرور،اتصال رايانه با اينترنت را بررسي نماييد."_s;
    QTest::newRow("-904") << qint64(-904) << u"کد خطا(904):"_s + u"بروز خطا در بازيابي معافيت ماده 101 ق.م.م."_s;
    QTest::newRow("-40") << qint64(-40) << u"کد خطا(40):"_s + u".اطلاعات شما قبلا ذخيره شده است"_s;
    QTest::newRow("-1") << qint64(-1) << u"کد خطا(1):"_s + u"لطفا مجدداً براي ارسال اطلاعات تلاش کنيد!"_s;
    QTest::newRow("-99 is listed") << qint64(-99) << u"کد خطا(99):"_s + u"خطاي طبقه بندي نشده."_s;
    QTest::newRow("-12 is not listed") << qint64(-12) << u"خطاي طبقه بندي نشده."_s;
    QTest::newRow("-3 is not listed") << qint64(-3) << u"خطاي طبقه بندي نشده."_s;
    QTest::newRow("far below") << qint64(-9223372036854775807LL) << u"خطاي طبقه بندي نشده."_s;
    QTest::newRow("zero") << qint64(0) << QString();
    QTest::newRow("a trace code") << qint64(1234567890139712291LL) << QString();
}

void tst_ServiceErrorCodes::messages()
{
    QFETCH(qint64, code);
    QFETCH(QString, expected);
    TestEnvironment env;
    QCOMPARE(TClientEncryptDecrypt::ErrorCodeMessage(code), expected);
}

// ErrorCodeMessage reads the support telephone and extension from Settings each time it builds the
// -90 text. With neither set, the two slots are empty and the fixed pieces sit side by side. After
// setValue, the same call shows the new values, so nothing is cached between calls.
void tst_ServiceErrorCodes::supportTelephoneComesFromSettings()
{
    TestEnvironment env;
    QCOMPARE(TClientEncryptDecrypt::ErrorCodeMessage(-90),
        u"کد خطا(90):"_s + u"اطلاعات تکميلي اشتباه است. لطفا با شماره "_s + u" داخلي "_s + u" "_s
            + u" تماس حاصل فرماييد. "_s);
    Settings::instance().setValue(SettingKey::SupportTelephone, u"021-12345678"_s);
    Settings::instance().setValue(SettingKey::SupportExtension, u"4321"_s);
    QCOMPARE(TClientEncryptDecrypt::ErrorCodeMessage(-90),
        u"کد خطا(90):"_s + u"اطلاعات تکميلي اشتباه است. لطفا با شماره "_s + u"021-12345678"_s + u" داخلي "_s + u"4321"_s
            + u" "_s + u" تماس حاصل فرماييد. "_s);
}

void tst_ServiceErrorCodes::everyListedCodeHasItsOwnText()
{
    TestEnvironment env;
    // listedCodes must hold exactly 67 codes, and each one must map to the prefix with its
    // negation, e.g. -904 gives 904. The unclassified text has no prefix, so this also shows that
    // no listed code falls through to it.
    const QList<qint64> codes = ServiceErrorCodes::listedCodes();
    QCOMPARE(codes.size(), 67);
    for (qint64 code : codes) {
        const QString text = TClientEncryptDecrypt::ErrorCodeMessage(code);
        QVERIFY2(text.startsWith(u"کد خطا(%1):"_s.arg(-code)), qPrintable(QString::number(code)));
        // The prefix is nine characters plus the digits, so for a three-digit code it is 12 long
        // and this asks for text after it. A listed code with an empty text would fail here.
        QVERIFY(text.size() > 12);
    }
}

QTEST_GUILESS_MAIN(tst_ServiceErrorCodes)
#include "tst_ServiceErrorCodes.moc"
