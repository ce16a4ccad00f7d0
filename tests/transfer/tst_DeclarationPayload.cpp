// The submission payload: value lists of the declaration and its property rows.
#include "data/TdmTaxreturn.h"
#include "support/DeclarationSamples.h"
#include "support/TestEnvironment.h"
#include "transfer/DeclarationPayload.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Eight fields, addressed by index 0 to 7 in the tests below. The fieldValues rows expect index 4
// to be cleaned as an amount, 5 to be quoted as text and 7 to be handled as a date. Index 6 is the
// auto-increment field.
FieldDefs sampleFields()
{
    return {{u"I"_s, FieldType::Integer, 0}, {u"S"_s, FieldType::SmallInt, 0}, {u"F"_s, FieldType::Float, 0},
        {u"B"_s, FieldType::Boolean, 0}, {u"A"_s, FieldType::String, 23}, {u"T"_s, FieldType::String, 10},
        {u"N"_s, FieldType::AutoInc, 0}, {u"D"_s, FieldType::String, 15}};
}

// Turns a value list into readable tokens: NULL for a null value, a leading single quote for a
// quoted value so that '0' and 0 stay apart, and bare text otherwise. A failed parse gives the
// single token <malformed>.
QStringList values(const QString &list)
{
    qsizetype rest = -1;
    const auto parsed = DeclarationPayload::parseValueList(list, &rest, nullptr);
    QStringList out;
    if (!parsed)
        return {u"<malformed>"_s};
    for (const auto &v : *parsed)
        out << (v.isNull() ? u"NULL"_s : v.kind == DeclarationPayload::Value::Quoted ? u"'"_s + v.text : v.text);
    return out;
}

} // namespace

class tst_DeclarationPayload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a fresh TestEnvironment in init, dropped in cleanup, so none
    // outlives its test.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void cleanAmountText_data();
    void cleanAmountText();
    void fieldValues_data();
    void fieldValues();
    void recordsFollowEachOther();
    void floatText_data();
    void floatText();

    void payloadOfThreeRows();
    void closedOrFieldlessDatasetsGiveNothing();
    void valuesThatCannotTravel_data();
    void valuesThatCannotTravel();
    void cursorsArePutBack();

    void parseRefusals_data();
    void parseRefusals();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void tst_DeclarationPayload::cleanAmountText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Text that is empty or only '-' or '.' holds no amount and becomes NULL. Separators are
    // removed, whether comma, Arabic comma or waw.
    QTest::newRow("empty") << QString() << u"NULL"_s;
    QTest::newRow("dash") << u"-"_s << u"NULL"_s;
    QTest::newRow("dot") << u"."_s << u"NULL"_s;
    QTest::newRow("thousands") << u"1,234,567"_s << u"1234567"_s;
    QTest::newRow("negative") << u"-1,000"_s << u"-1000"_s;
    QTest::newRow("long") << u"1,234,567,890,123,456,789"_s << u"1234567890123456789"_s;
    QTest::newRow("Arabic comma") << u"1\u060C234\u060C567"_s << u"1234567"_s;
    QTest::newRow("waw") << u"12\u0648345"_s << u"12345"_s;
    QTest::newRow("plain") << u"12"_s << u"12"_s;
    // One removal per three characters: a separator beyond that count stays.
    QTest::newRow("more separators than thirds") << u"1,,2"_s << u"1,2"_s;
}

void tst_DeclarationPayload::cleanAmountText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TClientEncryptDecrypt::CleanAmountText(text), expected);
}

void tst_DeclarationPayload::fieldValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << 0 << QVariant(-5) << u"-5"_s;
    QTest::newRow("null integer") << 0 << QVariant() << u"NULL"_s;
    QTest::newRow("small integer") << 1 << QVariant(3) << u"3"_s;
    QTest::newRow("float") << 2 << QVariant(2.5) << u"2.5"_s;
    QTest::newRow("whole float") << 2 << QVariant(100.0) << u"100"_s;
    QTest::newRow("null float") << 2 << QVariant() << u"NULL"_s;
    QTest::newRow("true") << 3 << QVariant(true) << u"1"_s;
    QTest::newRow("false") << 3 << QVariant(false) << u"0"_s;
    // A null boolean is sent as 0, not as NULL.
    QTest::newRow("null boolean") << 3 << QVariant() << u"0"_s;
    QTest::newRow("amount") << 4 << QVariant(u" 12,000 "_s) << u"12000"_s;
    QTest::newRow("empty amount") << 4 << QVariant(u"   "_s) << u"NULL"_s;
    QTest::newRow("dash amount") << 4 << QVariant(u"-"_s) << u"NULL"_s;
    // Text keeps its outer spaces and doubles its quote; only blank text becomes NULL.
    QTest::newRow("text") << 5 << QVariant(u" a'b "_s) << u"' a''b '"_s;
    QTest::newRow("blank text") << 5 << QVariant(u" \t"_s) << u"NULL"_s;
    QTest::newRow("null text") << 5 << QVariant() << u"NULL"_s;
    QTest::newRow("text with separators") << 5 << QVariant(u"a,b$c"_s) << u"'a,b$c'"_s;
    // An unfilled date mask becomes NULL, whether the field holds dates or amounts.
    QTest::newRow("unfilled date") << 7 << QVariant(u"13  /  /"_s) << u"NULL"_s;
    QTest::newRow("date") << 7 << QVariant(u"1397/12/29"_s) << u"'1397/12/29'"_s;
    QTest::newRow("unfilled date in an amount") << 4 << QVariant(u"13  /  /"_s) << u"NULL"_s;
}

// Isolates one field's text by taking the list of fields 0..field of the only record and cutting
// off the list of fields 0..field-1 plus its comma. Mode 2 with -1 as the last argument, an index
// no field has, keeps every field. For example, field 2 holding 2.5 gives 'NULL,NULL,2.5', and
// 'NULL,NULL,' is cut off.
void tst_DeclarationPayload::fieldValues()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    TClientDataSet ds(u"t"_s, sampleFields());
    ds.open();
    ds.append();
    ds.setValue(field, value);
    ds.post();
    TClientEncryptDecrypt client;
    const QString upTo = client.DataSetToValueList(ds, field, 2, -1);
    const QString before = field == 0 ? QString() : client.DataSetToValueList(ds, field - 1, 2, -1) + u',';
    QVERIFY(upTo.startsWith(before));
    QCOMPARE(upTo.mid(before.size()), expected);
}

// Two records of six leading fields each. The auto-increment field at index 6 lies past the last
// index 5 and never appears.
void tst_DeclarationPayload::recordsFollowEachOther()
{
    TClientDataSet ds(u"t"_s, sampleFields());
    ds.open();
    for (int r = 1; r <= 2; ++r) {
        ds.append();
        ds.setValue(0, r);
        ds.setValue(5, u"r%1"_s.arg(r));
        ds.post();
    }
    TClientEncryptDecrypt client;
    // Mode 2: every field up to the last index; records joined by "," alone.
    QCOMPARE(client.DataSetToValueList(ds, 5, 2, 5), u"1,NULL,NULL,0,NULL,'r1',2,NULL,NULL,0,NULL,'r2'"_s);
    // Mode 1: the skipped field is NULL whatever it holds.
    QCOMPARE(client.DataSetToValueList(ds, 5, 1, 0), u"NULL,NULL,NULL,0,NULL,'r1',NULL,NULL,NULL,0,NULL,'r2'"_s);
}

// Expected: at most 15 significant digits, no trailing zeros or point for whole values, and an
// upper-case E with no '+' or padding for exponents. 100/3 keeps 15 digits, two before the point
// and thirteen after.
void tst_DeclarationPayload::floatText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("third") << 100.0 / 3 << u"33.3333333333333"_s;
    QTest::newRow("negative") << -0.5 << u"-0.5"_s;
    QTest::newRow("large") << 1e20 << u"1E20"_s;
    QTest::newRow("small") << 1.5e-5 << u"1.5E-5"_s;
    QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_s;
}

void tst_DeclarationPayload::floatText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DeclarationPayload::floatText(value), text);
}

// Builds a payload from three sample rows and checks it value by value. The payload is the
// declaration's value list, one '$', then the values of every owner row run together.
void tst_DeclarationPayload::payloadOfThreeRows()
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 3);
    TClientEncryptDecrypt client;
    QString error;
    const QString payload = client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo, 70, 172, 173, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(payload.count(u'$'), 1);
    const QStringList estate = values(payload.section(u'$', 0, 0));
    const QStringList rows = values(payload.section(u'$', 1));
    // 174 declaration values (indices 0 to 173) and 71 per owner row, so row r's field f sits at r
    // * 71 + f.
    QCOMPARE(estate.size(), 174);
    QCOMPARE(rows.size(), 3 * 71);

    const TClientDataSet &e = dm.qEstate;
    // Field indices double as list positions because values follow field order.
    QCOMPARE(estate[e.field(u"EdareKolCode")], u"36"_s);
    QCOMPARE(estate[e.field(u"NationalCode")], u"'0012345679"_s);
    QCOMPARE(estate[e.field(u"CurrentYearIncome")], u"1234567890"_s);
    QCOMPARE(estate[e.field(u"CExemption")], u"NULL"_s);
    QCOMPARE(estate[e.field(u"CTax")], u"NULL"_s);
    QCOMPARE(estate[e.field(u"TaxPayerBirthDate")], u"NULL"_s);
    QCOMPARE(estate[e.field(u"TaxPayerNickName")], u"NULL"_s);
    QCOMPARE(estate[172], u"NULL"_s); // VersionNo is never sent
    QCOMPARE(estate[173], u"'0"_s); // SignFlag
    // The quote inside the address is doubled on the wire.
    QVERIFY(payload.contains(u",'تهران، کوچه ''ياس''',"_s));

    const TClientDataSet &o = dm.qOwnerInfo;
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(rows[r * 71 + o.field(u"IRentPriceSum")], QString::number((r + 1) * 12000000));
        QCOMPARE(rows[r * 71 + o.field(u"OwnerAddress")], u"'رديف %1"_s.arg(r + 1));
    }
    QCOMPARE(rows[o.field(u"OwnerShareAmount")], u"100"_s);
    // The third row's share is the float 100/3 written with 15 digits.
    QCOMPARE(rows[71 * 2 + o.field(u"OwnerShareAmount")], u"33.3333333333333"_s);
    QCOMPARE(rows[o.field(u"OwnerFlag")], u"NULL"_s);

    // The training service reads it back the same.
    const auto parsed = DeclarationPayload::parse(payload, 174, 71, &error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(parsed->rows.size(), 3);
}

// Nothing is built while either dataset is closed or the owner dataset has no fields. Each case is
// checked in turn on the same data module.
void tst_DeclarationPayload::closedOrFieldlessDatasetsGiveNothing()
{
    TClientEncryptDecrypt client;
    TdmTaxreturn dm;
    QVERIFY(client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo).isEmpty());
    DeclarationSamples::fill(dm, 1);
    dm.qOwnerInfo.close();
    QVERIFY(client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo).isEmpty());
    TClientDataSet fieldless(u"x"_s, {});
    fieldless.open();
    QVERIFY(client.BuildDeclarationPayload(dm.qEstate, fieldless).isEmpty());
    // An open dataset without rows still gives the declaration and the separator.
    dm.qOwnerInfo.open();
    const QString payload = client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo);
    QVERIFY(payload.endsWith(u'$'));
}

// Each row puts into a declaration field a value the build refuses; the error text must name that
// field.
void tst_DeclarationPayload::valuesThatCannotTravel_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::newRow("amount with letters") << u"CTax"_s << u"12a,000"_s << u"CTax"_s;
    QTest::newRow("amount with a Persian digit") << u"CTax"_s << u"۱۲"_s << u"CTax"_s;
    QTest::newRow("Persian yeh") << u"TaxPayerFirstName"_s << u"\u0639\u0644\u06CC"_s << u"TaxPayerFirstName"_s;
}

void tst_DeclarationPayload::valuesThatCannotTravel()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, error);
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 1);
    dm.qEstate.setValue(field, value);
    TClientEncryptDecrypt client;
    QString why;
    // A refused value empties the whole payload rather than sending the rest.
    QVERIFY(client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo, 70, 172, 173, &why).isEmpty());
    QVERIFY2(why.contains(error), qPrintable(why));
}

// Row 2 is left mid-edit with a new address. The build must read the unposted value, then leave
// the cursor on row 2 and both datasets in Edit state.
void tst_DeclarationPayload::cursorsArePutBack()
{
    TdmTaxreturn dm;
    DeclarationSamples::fill(dm, 3);
    dm.qOwnerInfo.setRecNo(2);
    dm.qOwnerInfo.edit();
    dm.qOwnerInfo.setValue(u"OwnerAddress", u"در حال ويرايش"_s);
    TClientEncryptDecrypt client;
    const QString payload = client.BuildDeclarationPayload(dm.qEstate, dm.qOwnerInfo);
    // A pending edit is part of what is sent, and the user's place is kept.
    QVERIFY(payload.contains(u"'در حال ويرايش'"_s));
    QCOMPARE(dm.qOwnerInfo.recNo(), 2);
    QCOMPARE(dm.qOwnerInfo.state(), TClientDataSet::State::Edit);
    QCOMPARE(dm.qEstate.state(), TClientDataSet::State::Edit);
}

// Each row breaks one rule; the error column is a fragment the reason must contain. Rows are two
// values wide, so '1,2$1,2,3' leaves three row values, which is not a multiple of two.
void tst_DeclarationPayload::parseRefusals_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("estateCount");
    QTest::addColumn<QString>("error");
    QTest::newRow("no separator") << u"1,2"_s << 2 << u"no \"$\""_s;
    QTest::newRow("unterminated quote") << u"'a,2$1"_s << 2 << u"unterminated"_s;
    QTest::newRow("text after quote") << u"'a'b,2$1"_s << 2 << u"runs on"_s;
    QTest::newRow("bare word") << u"abc,2$1"_s << 2 << u"neither NULL"_s;
    // The declaration part must hold exactly estateCount values.
    QTest::newRow("wrong count") << u"1,2,3$1"_s << 2 << u"has 3 values, expected 2"_s;
    QTest::newRow("partial row") << u"1,2$1,2,3"_s << 2 << u"not a whole number of rows"_s;
    QTest::newRow("second separator") << u"1,2$1,2$3"_s << 2 << u"second"_s;
}

void tst_DeclarationPayload::parseRefusals()
{
    QFETCH(QString, payload);
    QFETCH(int, estateCount);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!DeclarationPayload::parse(payload, estateCount, 2, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
}

QTEST_GUILESS_MAIN(tst_DeclarationPayload)
#include "tst_DeclarationPayload.moc"
