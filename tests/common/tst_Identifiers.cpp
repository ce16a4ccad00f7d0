/*
 * Table-driven tests for the pure identifier and text validators. They cover national codes, legal
 * national ids, foreign codes, postal codes, mobile starts, digit-only text and allowed
 * characters, plus the functions that turn a postal code or person id into an error message. Each
 * data function adds named rows of input and expected result, and its test fetches them and
 * compares a single call. The error functions must return an empty string on acceptance and
 * otherwise a HelperText message constant, so these rows pin which constant each failure picks. No
 * widget is created.
 */
#include "common/HelperText.h"
#include "common/Identifiers.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Identifiers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nationalCode_data();
    void nationalCode();
    void nationalCodeEveryRepeatedDigit();
    void legalNationalId_data();
    void legalNationalId();
    void foreignNationalCode_data();
    void foreignNationalCode();
    void postalCode_data();
    void postalCode();
    void postalCodePositions_data();
    void postalCodePositions();
    void mobileStart_data();
    void mobileStart();
    void allDigits_data();
    void allDigits();
    void textChars_data();
    void textChars();
    void postalCodeHalfError_data();
    void postalCodeHalfError();
    void postalCodeError_data();
    void postalCodeError();
    void personIdError_data();
    void personIdError();
};

void tst_Identifiers::nationalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // s = 10*d1 + ... + 2*d9, r = s mod 11: check digit r when r < 2, else 11 - r.
    QTest::newRow("r=0 needs 0") << u"1000000060"_s << true;
    // For 1000000060 above, s = 10*1 + 2*6 = 22 and r = 0, so only a final 0 fits and a 1 is
    // refused.
    QTest::newRow("r=0 with 1") << u"1000000061"_s << false;
    QTest::newRow("r=0 with 11") << u"1000000069"_s << false;
    QTest::newRow("r=1 needs 1") << u"1000000011"_s << true;
    QTest::newRow("r=1 with 0") << u"1000000010"_s << false;
    // For 1000000001, s = 10*1 = 10 and r = 10, so the check is 11 - 10 = 1.
    QTest::newRow("r=10 needs 1") << u"1000000001"_s << true;
    // Here s = 8+14+18+20+20+18+14 = 112 and 112 mod 11 = 2, so the check is 11 - 2 = 9.
    QTest::newRow("r=2 needs 9") << u"0012345679"_s << true;
    QTest::newRow("r=2 with 2") << u"0012345672"_s << false;
    QTest::newRow("r=6 needs 5") << u"4498765435"_s << true;
    // The code is taken as text, so the leading zeros count as digits: s = 2*1 = 2, r = 2, check
    // 9.
    QTest::newRow("leading zeros kept") << u"0000000019"_s << true;
    QTest::newRow("digits swapped") << u"0021345679"_s << false;
    // Length must be exactly ten. Persian digits, a blank, a letter and a sign are all refused.
    QTest::newRow("nine digits") << u"001234567"_s << false;
    QTest::newRow("eleven digits") << u"00123456790"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("letter") << u"00123a5679"_s << false;
    QTest::newRow("blank") << u"0012345 79"_s << false;
    QTest::newRow("Persian digits") << u"\u06F0\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F9"_s << false;
    QTest::newRow("sign") << u"+012345679"_s << false;
}

void tst_Identifiers::nationalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckNationalCode(code), valid);
}

// Uses each digit 0 to 9 repeated ten times. For 1111111111 the weights sum to 54 and r = 54 mod
// 11 = 10, so the check 1 matches the last digit, yet the code must still be refused.
void tst_Identifiers::nationalCodeEveryRepeatedDigit()
{
    // Every one of them fits the checksum; all are refused.
    for (char16_t d = u'0'; d <= u'9'; ++d)
        QVERIFY2(!CheckNationalCode(QString(10, QChar(d))), qPrintable(QString(10, QChar(d))));
}

void tst_Identifiers::legalNationalId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid 1") << u"10100000006"_s << true;
    QTest::newRow("valid 2") << u"14102123455"_s << true;
    QTest::newRow("valid 3") << u"10860193215"_s << true;
    QTest::newRow("valid 4") << u"12345678906"_s << true;
    // When the weighted remainder comes out as 10, the check digit taken is 0, not the last digit
    // of 10, as the next row confirms.
    QTest::newRow("r=10 counts as 0") << u"10000000010"_s << true;
    QTest::newRow("r=10 not 10's last digit") << u"10000000011"_s << false;
    QTest::newRow("wrong check") << u"10100000007"_s << false;
    // Neighbouring weights differ (29, 27): swapping the first two digits changes the sum.
    QTest::newRow("first two swapped") << u"41102123455"_s << false;
    // The tenth digit enters every term: changing it alone must change the check.
    QTest::newRow("tenth digit changed") << u"12345678916"_s << false;
    // Length must be exactly eleven, and a letter is refused whether it sits in the check place or
    // in the body.
    QTest::newRow("ten digits") << u"1010000000"_s << false;
    QTest::newRow("twelve digits") << u"101000000060"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("letter") << u"1010000000x"_s << false;
    QTest::newRow("letter in body") << u"10a00000006"_s << false;
}

void tst_Identifiers::legalNationalId()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(CheckLegalNationalId(id), valid);
}

void tst_Identifiers::foreignNationalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // The expected results follow the Luhn rule at any length: a lone 0 sums to 0 and passes, a
    // lone 5 does not.
    QTest::newRow("one character 0") << u"0"_s << true;
    QTest::newRow("one character 5") << u"5"_s << false;
    QTest::newRow("one character letter") << u"a"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("two digits") << u"59"_s << true;
    // For 91 the 9 is doubled to 18, whose digits add to 9; with the 1 the sum is 10, a multiple
    // of 10.
    QTest::newRow("doubled 9") << u"91"_s << true;
    QTest::newRow("three digits") << u"182"_s << true;
    QTest::newRow("eleven digits") << u"79927398713"_s << true;
    QTest::newRow("eleven digits wrong check") << u"79927398710"_s << false;
    QTest::newRow("thirteen digits") << u"1234567890128"_s << true;
    // Swapping the first two digits changes which of them is doubled: 7 + 9 becomes 9 + 5, so the
    // sum drops by 2 and no longer ends in 0.
    QTest::newRow("adjacent swap") << u"97927398713"_s << false;
    QTest::newRow("letter as check") << u"7992739871x"_s << false;
    QTest::newRow("letter in body") << u"799273987a3"_s << false;
}

void tst_Identifiers::foreignNationalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CheckForeignNationalCode(code), valid);
}

void tst_Identifiers::postalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // Refused here: a 5 in fifth place, a 0 in the first six places, a 2 in the first five, and a
    // code of one repeated digit such as all 1s or all 9s.
    QTest::newRow("plain") << u"1346781234"_s << true;
    QTest::newRow("5 not fifth, 0 late") << u"1345617890"_s << true;
    QTest::newRow("fifth is 5") << u"1346517890"_s << false;
    QTest::newRow("sixth is 0") << u"1345607890"_s << false;
    QTest::newRow("0 in first five") << u"1034617890"_s << false;
    QTest::newRow("2 in first five") << u"1234617890"_s << false;
    QTest::newRow("repeated 1") << u"1111111111"_s << false;
    QTest::newRow("repeated 9") << u"9999999999"_s << false;
    QTest::newRow("nine digits") << u"134678123"_s << false;
    QTest::newRow("eleven digits") << u"13467812345"_s << false;
    QTest::newRow("empty") << QString() << false;
    // The code must be ten ASCII digits; blanks, a leading blank, a letter or Persian digits all
    // fail.
    QTest::newRow("blanks") << u"          "_s << false;
    QTest::newRow("leading blank") << u" 1346781234"_s << false;
    QTest::newRow("letter") << u"134678123a"_s << false;
    QTest::newRow("Persian digits") << u"\u06F1\u06F3\u06F4\u06F6\u06F7\u06F8\u06F1\u06F2\u06F3\u06F4"_s << false;
}

void tst_Identifiers::postalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(IsValidPostalCode(code), valid);
}

void tst_Identifiers::postalCodePositions_data()
{
    QTest::addColumn<int>("position"); // 1-based
    QTest::addColumn<QChar>("digit");
    QTest::addColumn<bool>("valid");
    // Each row puts one digit into an otherwise valid code. A 0 is allowed only from the seventh
    // place on and a 2 only from the sixth. A 5 is allowed anywhere but the fifth.
    for (int p = 1; p <= 10; ++p) {
        QTest::addRow("0 at %d", p) << p << QChar(u'0') << (p >= 7);
        QTest::addRow("2 at %d", p) << p << QChar(u'2') << (p >= 6);
        QTest::addRow("5 at %d", p) << p << QChar(u'5') << (p != 5);
    }
}

void tst_Identifiers::postalCodePositions()
{
    QFETCH(int, position);
    QFETCH(QChar, digit);
    QFETCH(bool, valid);
    QString code = u"1346781934"_s;
    // The base code is checked first, so a failure below can only come from the one replaced
    // digit.
    QVERIFY(IsValidPostalCode(code));
    code[position - 1] = digit;
    QCOMPARE(IsValidPostalCode(code), valid);
}

void tst_Identifiers::mobileStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // A leading 1 or 3 is accepted, a leading 9 or 0 refused, and empty text has no start and
    // fails.
    QTest::newRow("1") << u"123456789"_s << true;
    QTest::newRow("3") << u"351234567"_s << true;
    QTest::newRow("9") << u"912345678"_s << false;
    QTest::newRow("0") << u"012345678"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_Identifiers::mobileStart()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidMobileStart(text), valid);
}

void tst_Identifiers::allDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digits");
    // Empty text counts as all digits, since it holds no non-digit. Only ASCII 0 to 9 pass, not
    // Persian or Arabic-Indic digits.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("digits") << u"0123456789"_s << true;
    QTest::newRow("letter") << u"12a"_s << false;
    QTest::newRow("blank") << u" 12"_s << false;
    QTest::newRow("minus") << u"-12"_s << false;
    QTest::newRow("Persian digits") << u"\u06F1\u06F2"_s << false;
    QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s << false;
}

void tst_Identifiers::allDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, digits);
    QCOMPARE(IsAllDigits(text), digits);
}

void tst_Identifiers::textChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("valid");
    const QString tehran = u"\u062A\u0647\u0631\u0627\u0646"_s;
    // Mode 0 accepts Persian letters, digits, blank, minus, slash, a tab and the Arabic comma. It
    // refuses $, comma, point and both question marks.
    QTest::newRow("empty 0") << QString() << 0 << true;
    QTest::newRow("Persian 0") << tehran << 0 << true;
    QTest::newRow("Persian with digits and blank 0") << tehran + u" 12-3/4"_s << 0 << true;
    QTest::newRow("control character 0") << u"a\tb"_s << 0 << true;
    QTest::newRow("dollar 0") << u"a$b"_s << 0 << false;
    QTest::newRow("comma 0") << u"a,b"_s << 0 << false;
    QTest::newRow("point 0") << u"a.b"_s << 0 << false;
    QTest::newRow("question 0") << u"a?"_s << 0 << false;
    QTest::newRow("Arabic question 0") << tehran + u"\u061F"_s << 0 << false;
    QTest::newRow("byte 135 0") << u"\u2021"_s << 0 << false;
    QTest::newRow("byte 140 0") << u"\u0152"_s << 0 << false;
    QTest::newRow("byte 178 0") << u"\u00B2"_s << 0 << false;
    QTest::newRow("byte 179 0") << u"\u00B3"_s << 0 << false;
    QTest::newRow("byte 180 0") << u"\u00B4"_s << 0 << false;
    QTest::newRow("byte 181 0") << u"\u00B5"_s << 0 << true;
    QTest::newRow("Arabic comma 0") << u"\u060C"_s << 0 << true;
    // Mode 1 accepts the point and some characters that mode 0 refuses, while $, comma and both
    // question marks stay refused.
    QTest::newRow("dollar 1") << u"a$b"_s << 1 << false;
    QTest::newRow("comma 1") << u"a,b"_s << 1 << false;
    QTest::newRow("point 1") << u"a.b"_s << 1 << true;
    QTest::newRow("question 1") << u"a?"_s << 1 << false;
    QTest::newRow("Arabic question 1") << u"\u061F"_s << 1 << false;
    QTest::newRow("byte 135 1") << u"\u2021"_s << 1 << true;
    QTest::newRow("byte 178 1") << u"\u00B2"_s << 1 << true;
    // Not in the code page: the text could be neither stored nor sent.
    QTest::newRow("Persian yeh 0") << u"\u06CC"_s << 0 << false;
    QTest::newRow("Persian digit 1") << u"\u06F1"_s << 1 << false;
    // A mode other than 0 or 1 refuses non-empty text, yet empty text passes in both modes 0 and
    // 2.
    QTest::newRow("other mode, text") << u"abc"_s << 2 << false;
    QTest::newRow("other mode, empty") << QString() << 2 << true;
    QTest::newRow("negative mode, text") << u"abc"_s << -1 << false;
}

void tst_Identifiers::textChars()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(bool, valid);
    QCOMPARE(IsValidTextChars(text, mode), valid);
}

void tst_Identifiers::postalCodeHalfError_data()
{
    QTest::addColumn<QString>("half");
    QTest::addColumn<QString>("error");
    const QString fifth = HelperText::kMsgPostalFirstHalf.toString();
    const QString tooShort = HelperText::kMsgPostalTooShort.toString();
    // An empty half gives no error, and any length other than five, even six, gives the too-short
    // message. Within five characters, a 5 in fifth place, an inner 0 or 2, or a letter gives the
    // first-half message.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("accepted") << u"13467"_s << QString();
    QTest::newRow("5 fourth") << u"13457"_s << QString();
    QTest::newRow("5 fifth") << u"13465"_s << fifth;
    QTest::newRow("0 inside") << u"13067"_s << fifth;
    QTest::newRow("2 inside") << u"13267"_s << fifth;
    QTest::newRow("letter") << u"1346a"_s << fifth;
    QTest::newRow("four digits") << u"1346"_s << tooShort;
    QTest::newRow("six digits") << u"134671"_s << tooShort;
}

void tst_Identifiers::postalCodeHalfError()
{
    QFETCH(QString, half);
    QFETCH(QString, error);
    QCOMPARE(PostalCodeHalfError(half), error);
}

void tst_Identifiers::postalCodeError_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("error");
    const QString invalid = HelperText::kMsgPostalInvalid.toString();
    const QString tooShort = HelperText::kMsgPostalTooShort.toString();
    // The halves are judged joined. So 1346 plus 781234 makes a valid ten-digit code, while an
    // empty first half with 81234 gives only five characters, which is too short.
    QTest::newRow("both empty") << QString() << QString() << QString();
    QTest::newRow("accepted") << u"13467"_s << u"81234"_s << QString();
    QTest::newRow("fifth 5") << u"13465"_s << u"81234"_s << invalid;
    QTest::newRow("sixth 0") << u"13467"_s << u"01234"_s << invalid;
    QTest::newRow("letter") << u"13467"_s << u"8123x"_s << invalid;
    QTest::newRow("second short") << u"13467"_s << u"8123"_s << tooShort;
    QTest::newRow("first empty") << QString() << u"81234"_s << tooShort;
    QTest::newRow("halves uneven but ten") << u"1346"_s << u"781234"_s << QString();
}

void tst_Identifiers::postalCodeError()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, error);
    QCOMPARE(PostalCodeError(first, second), error);
}

void tst_Identifiers::personIdError_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("personType");
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("error");
    const QString national = HelperText::kMsgInvalidNationalCode.toString();
    const QString legal = HelperText::kMsgInvalidLegalId.toString();
    const QString foreign = HelperText::kMsgInvalidForeignCode.toString();
    const QString chooseType = HelperText::kMsgChoosePersonType.toString();
    // Person type 0 refuses any filled id with the choose-type message, but an empty id gives no
    // error even then.
    QTest::newRow("empty, no type") << QString() << 0 << 0 << QString();
    QTest::newRow("no type") << u"0012345679"_s << 0 << 0 << chooseType;
    QTest::newRow("natural Iranian valid") << u"0012345679"_s << 1 << 0 << QString();
    QTest::newRow("natural Iranian invalid") << u"0012345670"_s << 1 << 0 << national;
    QTest::newRow("natural Iranian letters") << u"00123x5679"_s << 1 << 0 << national;
    // Nationality 1 sends a natural person's id to the foreign check. 0012345679 is a valid
    // national code, but its Luhn digit sum is 35, so it fails there.
    QTest::newRow("natural foreign valid") << u"79927398713"_s << 1 << 1 << QString();
    QTest::newRow("natural foreign invalid") << u"79927398710"_s << 1 << 1 << foreign;
    QTest::newRow("natural foreign, national code") << u"0012345679"_s << 1 << 1 << foreign;
    // For person type 2 the nationality is ignored, and a valid national code is still refused as
    // a legal id.
    QTest::newRow("legal valid") << u"10100000006"_s << 2 << 0 << QString();
    QTest::newRow("legal valid, foreign") << u"10100000006"_s << 2 << 1 << QString();
    QTest::newRow("legal invalid") << u"10100000007"_s << 2 << 0 << legal;
    QTest::newRow("legal, national code") << u"0012345679"_s << 2 << 0 << legal;
}

void tst_Identifiers::personIdError()
{
    QFETCH(QString, id);
    QFETCH(int, personType);
    QFETCH(int, nationality);
    QFETCH(QString, error);
    QCOMPARE(PersonIdError(id, personType, nationality), error);
}

// No widget is used, so QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_Identifiers)
#include "tst_Identifiers.moc"
