/*
 * Checks how a registration text from the service becomes a taxpayer's identity on the estate
 * record. Elements splits the text into values, honouring single and double quotes, doubled
 * quotes, line breaks and a NUL, and it drops empty or blank entries. FillEstate writes nothing
 * and returns false for fewer than twenty-two elements. Otherwise it copies fixed positions into
 * fields, reformats the birth date, reads the nationality flag, maps the directorate code to a
 * province and passes the postal code back through its out parameter. The helpers build texts in
 * the service's quoted form from twenty-two recognisable values.
 */
#include "app/RegistrationText.h"
#include "data/TdmTaxreturn.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A registration as the service sends it: every value in single quotes, joined by commas.
QString quotedList(const QStringList &values)
{
    // Each single quote inside a value is doubled. For example O'Neil becomes 'O''Neil', which
    // Elements turns back into O'Neil, and an empty value becomes ''.
    QStringList quoted;
    for (const QString &v : values)
        quoted << u"'"_s + QString(v).replace(u"'"_s, u"''"_s) + u"'"_s;
    return quoted.join(u',');
}

// Twenty-two values with recognisable contents at the positions the declaration reads.
QStringList registrationValues()
{
    QStringList v;
    // Placeholders v0, v1 and so on fill the positions the declaration does not read, so a field
    // that picks up a wrong position shows it.
    for (int i = 0; i < RegistrationText::RequiredElements; ++i)
        v << u"v%1"_s.arg(i);
    v[0] = u"0012345679"_s;
    v[1] = u"09121234567"_s;
    v[4] = u"علي"_s;
    v[5] = u"کريمي"_s;
    v[6] = u"حسن"_s;
    v[7] = u"13600115"_s;
    v[8] = u"1234"_s;
    // Position 15 is the nationality flag. False sets no foreign nationality and leaves the
    // country fields as they were.
    v[15] = u"False"_s;
    v[19] = u"1136913511"_s;
    v[20] = u"اصفهان، خيابان چهارباغ"_s;
    // Position 21 is the directorate code, and 20 maps to province 3.
    v[21] = u"20"_s;
    return v;
}

QString elementsText(const QStringList &elements)
{
    return u"["_s + elements.join(u"]["_s) + u"]"_s;
}

} // namespace

class tst_RegistrationText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void elements_data();
    void elements();
    void fillsIdentity();
    void skippedElementsKeepDefaults();
    void birthDate_data();
    void birthDate();
    void nationalityElement_data();
    void nationalityElement();
    void directorateToProvince_data();
    void directorateToProvince();
    void shortTextWritesNothing_data();
    void shortTextWritesNothing();
    void persianLettersAndDigitsNormalised();
};

void tst_RegistrationText::elements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // elements, each in brackets

    QTest::newRow("quoted values") << u"'a','b','c'"_s << u"[a][b][c]"_s;
    QTest::newRow("unquoted values stay") << u"a,b"_s << u"[a][b]"_s;
    QTest::newRow("comma inside single quotes") << u"'a,b','c'"_s << u"[a,b][c]"_s;
    QTest::newRow("comma inside double quotes") << u"\"a,b\",c"_s << u"[\"a,b\"][c]"_s;
    QTest::newRow("double quote inside single quotes") << u"'a\"b,c','d'"_s << u"[a\"b,c][d]"_s;
    QTest::newRow("doubled quote is one quote") << u"'O''Neil','x'"_s << u"[O'Neil][x]"_s;
    // Two quotes alone are not read as an empty quoted value: the element stays as the text ''.
    // FillEstate still leaves such fields empty, as skippedElementsKeepDefaults shows.
    QTest::newRow("two quotes stay as they are") << u"'','b'"_s << u"[''][b]"_s;
    // With four quotes, the outer pair opens and closes, and the doubled pair inside is one quote.
    QTest::newRow("four quotes give one quote") << u"'''','b'"_s << u"['][b]"_s;
    // Empty and blank entries are dropped rather than kept as empty elements, so later values move
    // to lower positions. The last row of shortTextWritesNothing depends on this.
    QTest::newRow("empty entry moves later ones up") << u"'a',,'c'"_s << u"[a][c]"_s;
    QTest::newRow("blank entry moves later ones up") << u"'a',  ,'c'"_s << u"[a][c]"_s;
    QTest::newRow("leading and trailing commas") << u",'a',"_s << u"[a]"_s;
    QTest::newRow("line break ends an entry") << u"'a'\r\n'b'\n'c'"_s << u"[a][b][c]"_s;
    QTest::newRow("line break inside quotes is kept") << u"'a\nb','c'"_s << u"[a\nb][c]"_s;
    QTest::newRow("blanks before an entry skipped") << u"  'a',   'b'"_s << u"[a][b]"_s;
    QTest::newRow("inner blanks trimmed") << u"' a ',b  "_s << u"[a][b]"_s;
    QTest::newRow("text after the closing quote dropped") << u"'a'x,'b'"_s << u"[a][b]"_s;
    QTest::newRow("unclosed quote runs to the end") << u"'a,b"_s << u"[a,b]"_s;
    QTest::newRow("quoted blank is kept as the quotes") << u"' ',b"_s << u"[][b]"_s;
    // Tripled quotes give an outer pair plus a doubled quote on each side, which leaves 'True'
    // with one pair of quotes. The nationality check depends on exactly this form.
    QTest::newRow("True in tripled quotes keeps one pair") << u"'''True'''"_s << u"['True']"_s;
    QTest::newRow("NUL ends the text") << u"'a','b'\u0000,'c'"_s << u"[a][b]"_s;
    QTest::newRow("empty text") << QString() << QString();
    QTest::newRow("only commas") << u",,,"_s << QString();
    // An error code sent instead of a registration is a single element, far too short for
    // FillEstate.
    QTest::newRow("error code text") << u"-100"_s << u"[-100]"_s;
}

void tst_RegistrationText::elements()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QStringList got = RegistrationText::Elements(text);
    // An empty result is compared as an empty string, because elementsText would give [] for it.
    QCOMPARE(got.isEmpty() ? QString() : elementsText(got), expected);
}

void tst_RegistrationText::fillsIdentity()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    // The values pass through quotedList and then Elements, the same path a service answer takes.
    const QStringList elements = RegistrationText::Elements(quotedList(registrationValues()));
    // postal starts with a value that FillEstate must replace with position 19.
    QString postal = u"stale"_s;
    QVERIFY(RegistrationText::FillEstate(elements, dm.qEstate, postal));

    QCOMPARE(dm.qEstate.asString(u"NationalCode"), u"0012345679"_s);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerCellPhone"), u"09121234567"_s);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerFirstName"), u"علي"_s);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerLastName"), u"کريمي"_s);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerFatherName"), u"حسن"_s);
    // The eight digits 13600115 are split 4/2/2 into 1360/01/15.
    QCOMPARE(dm.qEstate.asString(u"TaxPayerBirthDate"), u"1360/01/15"_s);
    QCOMPARE(dm.qEstate.asString(u"TaxPayerIDNO"), u"1234"_s);
    QCOMPARE(dm.qEstate.asInteger(u"TaxPayerNationality"), 0);
    QCOMPARE(dm.qEstate.asString(u"WorkPlacePostCode1"), u"1136913511"_s);
    QCOMPARE(dm.qEstate.asString(u"WorkPlaceAddress1"), u"اصفهان، خيابان چهارباغ"_s);
    // Directorate 20 at position 21 gives province 3.
    QCOMPARE(dm.qEstate.asInteger(u"WorkPlaceProvince1"), 3);
    QCOMPARE(postal, u"1136913511"_s);
    // Positions the declaration does not read leave their fields alone.
    QCOMPARE(dm.qEstate.asString(u"OtherNationalityCode"), QString());
    QCOMPARE(dm.qEstate.asInteger(u"TaxPayerNatCountry"), 98);
}

void tst_RegistrationText::skippedElementsKeepDefaults()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    QStringList values = registrationValues();
    for (int position : {0, 1, 4, 5, 6, 7, 8, 19, 20, 21})
        values[position] = QString(); // sent as '' and kept as the text "''"
    QString postal = u"stale"_s;
    QVERIFY(RegistrationText::FillEstate(RegistrationText::Elements(quotedList(values)), dm.qEstate, postal));

    for (const auto *field :
        {u"NationalCode", u"TaxPayerCellPhone", u"TaxPayerFirstName", u"TaxPayerLastName", u"TaxPayerFatherName",
            u"TaxPayerBirthDate", u"TaxPayerIDNO", u"WorkPlacePostCode1", u"WorkPlaceAddress1"}) {
        // Each listed field ends empty but not null; the field name labels a failure.
        QVERIFY2(!dm.qEstate.isNull(QStringView(field)), qPrintable(QString::fromUtf16(field)));
        QCOMPARE(dm.qEstate.asString(QStringView(field)), QString());
    }
    // The quoted-empty directorate falls back to province 32, the same value as a code outside the
    // table.
    QCOMPARE(dm.qEstate.asInteger(u"WorkPlaceProvince1"), 32);
    // The list that follows must not filter by the postal code of an earlier taxpayer.
    QCOMPARE(postal, QString());
}

void tst_RegistrationText::birthDate_data()
{
    // Eight digits are split 4/2/2 after Persian digits become ASCII. Text that already has
    // slashes, is shorter than eight characters or holds letters is kept unchanged.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("stored");
    QTest::newRow("eight digits") << u"13591230"_s << u"1359/12/30"_s;
    QTest::newRow("Persian digits") << u"۱۳۵۹۱۲۳۰"_s << u"1359/12/30"_s;
    QTest::newRow("already with slashes") << u"1359/12/30"_s << u"1359/12/30"_s;
    QTest::newRow("too short kept") << u"135912"_s << u"135912"_s;
    QTest::newRow("letters kept") << u"1359ab30"_s << u"1359ab30"_s;
}

void tst_RegistrationText::birthDate()
{
    QFETCH(QString, element);
    QFETCH(QString, stored);
    QCOMPARE(RegistrationText::BirthDateText(element), stored);
}

void tst_RegistrationText::nationalityElement_data()
{
    QTest::addColumn<QString>("rawElement"); // as it stands in the text, quotes included
    QTest::addColumn<int>("nationality");
    QTest::addColumn<int>("country");

    // Only an element that still reads 'True' with its quotes after unquoting counts.
    QTest::newRow("tripled quotes") << u"'''True'''"_s << 1 << 98;
    QTest::newRow("quoted True") << u"'True'"_s << 0 << 40;
    QTest::newRow("bare True") << u"True"_s << 0 << 40;
    QTest::newRow("False") << u"'False'"_s << 0 << 40;
    QTest::newRow("two quotes are not skipped") << u"''"_s << 0 << 40;
}

void tst_RegistrationText::nationalityElement()
{
    QFETCH(QString, rawElement);
    QFETCH(int, nationality);
    QFETCH(int, country);

    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    // The preset values show what FillEstate changes. Nationality 7 becomes 0 unless the element
    // reads 'True', in which case it becomes 1. Both countries keep 40 unless the element reads
    // 'True', in which case they become 98.
    dm.qEstate.setValue(u"TaxPayerNationality", 7);
    dm.qEstate.setValue(u"TaxPayerNatCountry", 40);
    dm.qEstate.setValue(u"TaxPayerLivingCountry", 40);
    // No value holds an ASCII comma, so splitting on commas gives one part per value. Position 15
    // can then be replaced by a raw element carrying its own quotes.
    QStringList parts = quotedList(registrationValues()).split(u',');
    parts[15] = rawElement;
    QString postal;
    QVERIFY(RegistrationText::FillEstate(RegistrationText::Elements(parts.join(u',')), dm.qEstate, postal));
    QCOMPARE(dm.qEstate.asInteger(u"TaxPayerNationality"), nationality);
    QCOMPARE(dm.qEstate.asInteger(u"TaxPayerNatCountry"), country);
    QCOMPARE(dm.qEstate.asInteger(u"TaxPayerLivingCountry"), country);
}

void tst_RegistrationText::directorateToProvince_data()
{
    // The code maps to a province by table: 20 to 3, 30 and 36 to 7, 77 to 30. Blanks around the
    // code are ignored. Zero, negatives, non-numbers, values too large for an integer and codes
    // outside the table all give 32.
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("province");
    QTest::newRow("province directorate") << u"20"_s << 3;
    QTest::newRow("Tehran sub-directorate") << u"36"_s << 7;
    QTest::newRow("Tehran province code") << u"30"_s << 7;
    QTest::newRow("blanks around the code") << u" 77 "_s << 30;
    QTest::newRow("outside the table") << u"11"_s << 32;
    QTest::newRow("zero") << u"0"_s << 32;
    QTest::newRow("negative") << u"-20"_s << 32;
    QTest::newRow("not a number") << u"Isfahan"_s << 32;
    QTest::newRow("too large for an integer") << u"99999999999999999999"_s << 32;
}

void tst_RegistrationText::directorateToProvince()
{
    QFETCH(QString, element);
    QFETCH(int, province);
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    // The preset 5 shows that every row overwrites the province, including rows that fall back to
    // 32.
    dm.qEstate.setValue(u"WorkPlaceProvince1", 5);
    QStringList values = registrationValues();
    values[21] = element;
    QString postal;
    QVERIFY(RegistrationText::FillEstate(RegistrationText::Elements(quotedList(values)), dm.qEstate, postal));
    QCOMPARE(dm.qEstate.asInteger(u"WorkPlaceProvince1"), province);
}

void tst_RegistrationText::shortTextWritesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("error code") << u"-100"_s;
    // Twenty-one elements, one short of RequiredElements.
    QTest::newRow("twenty-one elements") << quotedList(registrationValues().mid(0, 21));
    // Ten values, an empty entry, then values 11 to 21 make twenty-two entries. The empty one is
    // dropped, which leaves twenty-one elements.
    QTest::newRow("an empty entry among twenty-two")
        << quotedList(registrationValues().mid(0, 10)) + u",,"_s + quotedList(registrationValues().mid(11));
}

void tst_RegistrationText::shortTextWritesNothing()
{
    QFETCH(QString, text);
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    // The record set is taken before and compared after, which shows that a refused text changes
    // no record.
    const auto before = dm.qEstate.records();
    // A non-empty postal code shows that the out parameter is left alone on refusal. This differs
    // from skipped elements, which empty it.
    QString postal = u"1111111111"_s;
    QVERIFY(!RegistrationText::FillEstate(RegistrationText::Elements(text), dm.qEstate, postal));
    QCOMPARE(dm.qEstate.records(), before);
    QCOMPARE(postal, u"1111111111"_s);
}

void tst_RegistrationText::persianLettersAndDigitsNormalised()
{
    TdmTaxreturn dm;
    dm.qEstate.open();
    dm.qEstate.edit();
    QStringList values = registrationValues();
    // Persian digits in the national code are stored as ASCII digits.
    values[0] = u"۰۰۱۲۳۴۵۶۷۹"_s;
    values[4] = u"مهدی"_s; // Persian yeh
    values[21] = u"٢٠"_s; // Arabic-Indic digits
    QString postal;
    QVERIFY(RegistrationText::FillEstate(RegistrationText::Elements(quotedList(values)), dm.qEstate, postal));
    QCOMPARE(dm.qEstate.asString(u"NationalCode"), u"0012345679"_s);
    // The stored first name ends in Arabic yeh in place of the Persian yeh it was sent with.
    QCOMPARE(dm.qEstate.asString(u"TaxPayerFirstName"), u"مهدي"_s);
    QCOMPARE(dm.qEstate.asInteger(u"WorkPlaceProvince1"), 3);
}

QTEST_GUILESS_MAIN(tst_RegistrationText)
#include "tst_RegistrationText.moc"
