/*
 * Checks the ReferenceTables lookups between directorate codes, directorate indexes, province
 * indexes and city groups. It also checks the first-to-last row ranges of cities and counties for
 * a group, and FillCityCombo, which loads one city range into a QComboBox. Out-of-range input is
 * expected to give a neutral value such as -1, "0", an empty string or an empty range. Most tests
 * chain the calls: a province gives a city group, the group gives a PlaceRange, and positions
 * inside the range map to codes and back.
 */
#include "common/ReferenceTables.h"
#include "common/ui/CityCombo.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ReferenceTables;

// Lookups between directorates, provinces, cities and counties, the current ranges and the
// city combo, over the edge cases the entry form and the transfer run into.
class tst_ReferenceLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:

    void edareKolCodeToIndex_data();
    void edareKolCodeToIndex();
    void edareKolIndexToCode_data();
    void edareKolIndexToCode();
    void edareKolCodeToName_data();
    void edareKolCodeToName();
    void edareKolCodeToProvinceIndex_data();
    void edareKolCodeToProvinceIndex();
    void edareKolCodeInProvince_data();
    void edareKolCodeInProvince();
    void isEdareKolInProvince_data();
    void isEdareKolInProvince();
    void directorateRoundTrips();
    void provinceStrToIndex_data();
    void provinceStrToIndex();
    void provinceIndexToStr_data();
    void provinceIndexToStr();
    void provinceIndexToCityGroup_data();
    void provinceIndexToCityGroup();

    void rangesOfProvince_data();
    void rangesOfProvince();
    void rangePositionsOutsideRange();
    void countyRow1184InNoList();
    void invalidGroupHasNoRows();
    void noRangeBeforeProvince();
    void initTablesHarmless();

    void fillCityCombo_data();
    void fillCityCombo();
    void fillCityComboReplacesItems();
    void fillCityComboWithoutCombo();

    void countChar_data();
    void countChar();
};

// Codes are trimmed and must parse as a whole number. 30 and 39 parse but have no directorate
// index, and text too large for an int is refused as well.
void tst_ReferenceLookups::edareKolCodeToIndex_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << u"36"_s << 0;
    QTest::newRow("tehran south") << u"32"_s << 7;
    QTest::newRow("alborz") << u"49"_s << 9;
    QTest::newRow("semnan") << u"99"_s << 22;
    QTest::newRow("last") << u"77"_s << 38;
    QTest::newRow("blanks around") << u" 13 "_s << 10;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("blank") << u"  "_s << -1;
    QTest::newRow("tehran general code") << u"30"_s << -1;
    QTest::newRow("large taxpayers") << u"39"_s << -1;
    QTest::newRow("zero") << u"0"_s << -1;
    QTest::newRow("negative") << u"-1"_s << -1;
    QTest::newRow("not a number") << u"abc"_s << -1;
    QTest::newRow("trailing letter") << u"36x"_s << -1;
    QTest::newRow("too large") << u"99999999999"_s << -1;
}

void tst_ReferenceLookups::edareKolCodeToIndex()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    QCOMPARE(EdareKolCodeToIndex(code), index);
}

// An index outside 0-38 gives the text "0" rather than an empty string.
void tst_ReferenceLookups::edareKolIndexToCode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << 0 << u"36"_s;
    QTest::newRow("8") << 8 << u"46"_s;
    QTest::newRow("34") << 34 << u"12"_s;
    QTest::newRow("38") << 38 << u"77"_s;
    QTest::newRow("no selection") << -1 << u"0"_s;
    QTest::newRow("past end") << 39 << u"0"_s;
}

void tst_ReferenceLookups::edareKolIndexToCode()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    QCOMPARE(EdareKolIndexToCode(index), code);
}

// Code 62 is expected to give the name of province 18, not a DirectorateName; codes without a
// directorate give an empty name.
void tst_ReferenceLookups::edareKolCodeToName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("36") << 36 << DirectorateName(0);
    QTest::newRow("46") << 46 << DirectorateName(8);
    QTest::newRow("62") << 62 << Provinces[18].name.toString();
    QTest::newRow("77") << 77 << DirectorateName(38);
    QTest::newRow("tehran general code") << 30 << QString();
    QTest::newRow("large taxpayers") << 39 << QString();
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("unknown") << 1000 << QString();
}

void tst_ReferenceLookups::edareKolCodeToName()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(EdareKolCodeToName(code), name);
}

// Here code 30 resolves to province 7, while 39 gives ProvinceNotChosen, unlike the index lookup
// where both are refused.
void tst_ReferenceLookups::edareKolCodeToProvinceIndex_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("province");
    QTest::newRow("tehran general") << 30 << 7;
    QTest::newRow("east azerbaijan") << 13 << 0;
    QTest::newRow("mazandaran") << 12 << 26;
    QTest::newRow("qom") << 62 << 18;
    QTest::newRow("semnan") << 99 << 14;
    QTest::newRow("yazd") << 77 << 30;
    QTest::newRow("tehran centre") << 36 << 7;
    QTest::newRow("tehran province east") << 53 << 7;
    QTest::newRow("large taxpayers") << 39 << ProvinceNotChosen;
    QTest::newRow("zero") << 0 << ProvinceNotChosen;
    QTest::newRow("unknown") << 1261 << ProvinceNotChosen;
    QTest::newRow("negative") << -1 << ProvinceNotChosen;
}

void tst_ReferenceLookups::edareKolCodeToProvinceIndex()
{
    QFETCH(int, code);
    QFETCH(int, province);
    QCOMPARE(EdareKolCodeToProvinceIndex(code), province);
}

// The membership test runs the other way round from the province lookup: 39 counts as inside
// Tehran, but 30 does not.
void tst_ReferenceLookups::edareKolCodeInProvince_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("province");
    QTest::addColumn<bool>("inside");
    QTest::newRow("39 in tehran") << 39 << 7 << true;
    QTest::newRow("32 in tehran") << 32 << 7 << true;
    QTest::newRow("53 in tehran") << 53 << 7 << true;
    QTest::newRow("30 not in tehran") << 30 << 7 << false;
    QTest::newRow("49 not in tehran") << 49 << 7 << false;
    QTest::newRow("49 in alborz") << 49 << 4 << true;
    QTest::newRow("62 in qom") << 62 << 18 << true;
    QTest::newRow("62 not in qazvin") << 62 << 17 << false;
    QTest::newRow("13 in province 0") << 13 << 0 << true;
    QTest::newRow("77 in province 30") << 77 << 30 << true;
    QTest::newRow("province -1") << 13 << -1 << false;
    QTest::newRow("province 31") << 13 << 31 << false;
    QTest::newRow("code 0") << 0 << 0 << false;
}

void tst_ReferenceLookups::edareKolCodeInProvince()
{
    QFETCH(int, code);
    QFETCH(int, province);
    QFETCH(bool, inside);
    QCOMPARE(EdareKolCodeInProvince(code, province), inside);
}

// A -1 on either side counts as inside. An index past either table, or ProvinceNotChosen, does
// not.
void tst_ReferenceLookups::isEdareKolInProvince_data()
{
    QTest::addColumn<int>("directorate");
    QTest::addColumn<int>("province");
    QTest::addColumn<bool>("inside");
    QTest::newRow("no directorate") << -1 << 5 << true;
    QTest::newRow("no province") << 5 << -1 << true;
    QTest::newRow("neither") << -1 << -1 << true;
    QTest::newRow("tehran centre in tehran") << 0 << 7 << true;
    QTest::newRow("tehran province west in tehran") << 2 << 7 << true;
    QTest::newRow("tehran centre not in alborz") << 0 << 4 << false;
    QTest::newRow("alborz not in tehran") << 9 << 7 << false;
    QTest::newRow("east azerbaijan in province 0") << 10 << 0 << true;
    QTest::newRow("mazandaran not in province 0") << 34 << 0 << false;
    QTest::newRow("qom") << 26 << 18 << true;
    QTest::newRow("yazd") << 38 << 30 << true;
    QTest::newRow("directorate past end") << 39 << 0 << false;
    QTest::newRow("province past end") << 10 << 31 << false;
    QTest::newRow("province not chosen") << 10 << ProvinceNotChosen << false;
}

void tst_ReferenceLookups::isEdareKolInProvince()
{
    QFETCH(int, directorate);
    QFETCH(int, province);
    QFETCH(bool, inside);
    QCOMPARE(IsEdareKolInProvince(directorate, province), inside);
}

// Every index from 0 to DirectorateCount-1 goes to a code and back to the same index and name; the
// second loop checks that each province's own code resolves to that province.
void tst_ReferenceLookups::directorateRoundTrips()
{
    for (int i = 0; i < DirectorateCount; ++i) {
        const QString code = EdareKolIndexToCode(i);
        QCOMPARE(EdareKolCodeToIndex(code), i);
        QCOMPARE(EdareKolCodeToName(code.toInt()), DirectorateName(i));
        // Every directorate lies in the province the lists give it, by both routes.
        const int province = Directorates[i].provinceIndex;
        QVERIFY(IsEdareKolInProvince(i, province));
        QCOMPARE(EdareKolCodeToProvinceIndex(code.toInt()), province);
    }
    for (int p = 0; p < ProvinceCount; ++p)
        QCOMPARE(EdareKolCodeToProvinceIndex(Provinces[p].code), p);
}

// After trimming, only whole numbers 0-30 are accepted, leading zeros included. 31, 32, negatives,
// letters and decimals give -1.
void tst_ReferenceLookups::provinceStrToIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("7") << u"7"_s << 7;
    QTest::newRow("30") << u"30"_s << 30;
    QTest::newRow("blanks") << u" 18 "_s << 18;
    QTest::newRow("leading zero") << u"07"_s << 7;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("31") << u"31"_s << -1;
    QTest::newRow("not chosen") << u"32"_s << -1;
    QTest::newRow("negative") << u"-1"_s << -1;
    QTest::newRow("letters") << u"x"_s << -1;
    QTest::newRow("decimal") << u"7.0"_s << -1;
}

void tst_ReferenceLookups::provinceStrToIndex()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(ProvinceStrToIndex(text), index);
}

// An out-of-range index gives "0", which reads back as province 0, so the round trip runs only for
// valid indexes.
void tst_ReferenceLookups::provinceIndexToStr_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << u"0"_s;
    QTest::newRow("1") << 1 << u"1"_s;
    QTest::newRow("30") << 30 << u"30"_s;
    QTest::newRow("31") << 31 << u"0"_s;
    QTest::newRow("-1") << -1 << u"0"_s;
}

void tst_ReferenceLookups::provinceIndexToStr()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(ProvinceIndexToStr(index), text);
    if (index >= 0 && index < ProvinceCount)
        QCOMPARE(ProvinceStrToIndex(text), index);
}

// Group numbers do not follow province order; for example province 26 is group 0 and province 7 is
// group 18.
void tst_ReferenceLookups::provinceIndexToCityGroup_data()
{
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("group");
    QTest::newRow("east azerbaijan") << 0 << 1;
    QTest::newRow("tehran") << 7 << 18;
    QTest::newRow("semnan") << 14 << 30;
    QTest::newRow("qom") << 18 << 24;
    QTest::newRow("mazandaran") << 26 << 0;
    QTest::newRow("yazd") << 30 << 28;
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("31") << 31 << -1;
    QTest::newRow("not chosen") << ProvinceNotChosen << -1;
}

void tst_ReferenceLookups::provinceIndexToCityGroup()
{
    QFETCH(int, province);
    QFETCH(int, group);
    QCOMPARE(ProvinceIndexToCityGroup(province), group);
}

// An empty code list leaves that row's codes unchecked. Qom has one city, row 362 with code 202,
// and five county rows.
void tst_ReferenceLookups::rangesOfProvince_data()
{
    QTest::addColumn<int>("province");
    QTest::addColumn<int>("cityFirst");
    QTest::addColumn<int>("cityLast");
    QTest::addColumn<int>("countyFirst");
    QTest::addColumn<int>("countyLast");
    QTest::addColumn<QStringList>("cityCodes"); // empty: not checked
    QTest::addColumn<QStringList>("countyCodes"); // empty: not checked
    QTest::newRow("qom") << 18 << 362 << 362 << 1087 << 1091 << QStringList {u"202"_s}
                         << QStringList {u"637"_s, u"638"_s, u"639"_s, u"640"_s, u"1021"_s};
    QTest::newRow("tehran") << 7 << 291 << 306 << 885 << 927 << QStringList() << QStringList();
    QTest::newRow("mazandaran") << 26 << 1 << 22 << 1 << 59 << QStringList() << QStringList();
    QTest::newRow("semnan") << 14 << 422 << 429 << 1243 << 1262 << QStringList() << QStringList();
    QTest::newRow("sistan") << 15 << 383 << 401 << 1146 << 1183 << QStringList() << QStringList();
    QTest::newRow("yazd") << 30 << 402 << 411 << 1185 << 1205 << QStringList() << QStringList();
}

void tst_ReferenceLookups::rangesOfProvince()
{
    QFETCH(int, province);
    QFETCH(int, cityFirst);
    QFETCH(int, cityLast);
    QFETCH(int, countyFirst);
    QFETCH(int, countyLast);
    QFETCH(QStringList, cityCodes);
    QFETCH(QStringList, countyCodes);

    // The province gives its group, and the group gives both inclusive ranges.
    const int group = ProvinceIndexToCityGroup(province);
    const PlaceRange cityRange = CityRangeOfGroup(group);
    const PlaceRange countyRange = CountyRangeOfGroup(group);
    QCOMPARE(cityRange, (PlaceRange {cityFirst, cityLast}));
    QCOMPARE(countyRange, (PlaceRange {countyFirst, countyLast}));

    const QStringList cities = CityNamesInRange(cityRange);
    // Ranges are inclusive, so Qom's city range 362-362 holds exactly one name.
    QCOMPARE(cities.size(), cityLast - cityFirst + 1);
    QStringList codes;
    for (int p = 0; p < cities.size(); ++p) {
        QCOMPARE(cities[p], CityName(cityFirst + p));
        codes.append(CityCodeInRange(cityRange, p));
        QCOMPARE(codes.last(), CityCode(cityFirst + p));
        // Looking a code up by position and then back must land on the same position inside the
        // range.
        QCOMPARE(CityPositionInRange(cityRange, codes.last()), p);
    }
    if (!cityCodes.isEmpty())
        QCOMPARE(codes, cityCodes);

    const QStringList counties = CountyNamesInRange(countyRange);
    QCOMPARE(counties.size(), countyLast - countyFirst + 1);
    codes.clear();
    for (int p = 0; p < counties.size(); ++p) {
        QCOMPARE(counties[p], CountyName(countyFirst + p));
        codes.append(CountyCodeInRange(countyRange, p));
        QCOMPARE(CountyPositionInRange(countyRange, codes.last()), p);
    }
    if (!countyCodes.isEmpty())
        QCOMPARE(codes, countyCodes);
}

void tst_ReferenceLookups::rangePositionsOutsideRange()
{
    // Nothing chosen (-1) or a position past the range must not read a neighbouring
    // province's row.
    const PlaceRange cities = CityRangeOfGroup(24);
    const PlaceRange counties = CountyRangeOfGroup(24);
    // Qom's only city is at position 0, so -1 and 1 fall outside and give empty codes; position 4
    // is the last of its five counties.
    QCOMPARE(CityCodeInRange(cities, 0), u"202"_s);
    QVERIFY(CityCodeInRange(cities, -1).isEmpty());
    QVERIFY(CityCodeInRange(cities, 1).isEmpty());
    QCOMPARE(CountyCodeInRange(counties, 4), u"1021"_s);
    QVERIFY(CountyCodeInRange(counties, -1).isEmpty());
    QVERIFY(CountyCodeInRange(counties, 5).isEmpty());
    // A city or county of another province is not found in Qom's range.
    QCOMPARE(CityPositionInRange(cities, u"82"), -1);
    QCOMPARE(CityPositionInRange(cities, u""), -1);
    QCOMPARE(CountyPositionInRange(counties, u"885"), -1);
}

// In rangesOfProvince, row 1184 lies between Sistan's last county 1183 and Yazd's first 1185. Here
// no province range may cover it, no listed county may carry code 1261, and each range must start
// above row 0.
void tst_ReferenceLookups::countyRow1184InNoList()
{
    for (int province = 0; province < ProvinceCount; ++province) {
        const PlaceRange counties = CountyRangeOfGroup(ProvinceIndexToCityGroup(province));
        QVERIFY(counties.first > 0);
        const int size = int(CountyNamesInRange(counties).size());
        for (int p = 0; p < size; ++p)
            QVERIFY2(CountyCodeInRange(counties, p) != u"1261"_s, qPrintable(QString::number(province)));
        QVERIFY(counties.first > 1184 || counties.last < 1184);
    }
}

void tst_ReferenceLookups::invalidGroupHasNoRows()
{
    // A group outside the table (no province chosen gives -1) lists nothing, rather than the
    // rows of a province chosen earlier.
    for (const int group : {-1, 31}) {
        QCOMPARE(CityRangeOfGroup(group), PlaceRange {});
        QCOMPARE(CountyRangeOfGroup(group), PlaceRange {});
    }
    // Group 18 is the group of province 7, so these are the Tehran ranges listed above.
    QCOMPARE(CityRangeOfGroup(18), (PlaceRange {291, 306}));
    QCOMPARE(CountyRangeOfGroup(18), (PlaceRange {885, 927}));
}

void tst_ReferenceLookups::noRangeBeforeProvince()
{
    // No province gives group -1, so the range is empty and every reader of it must return nothing
    // or -1.
    const PlaceRange none = CityRangeOfGroup(ProvinceIndexToCityGroup(-1));
    QVERIFY(CityNamesInRange(none).isEmpty());
    QVERIFY(CountyNamesInRange(none).isEmpty());
    QVERIFY(CityCodeInRange(none, 0).isEmpty());
    QVERIFY(CountyCodeInRange(none, 0).isEmpty());
    QCOMPARE(CityPositionInRange(none, u"282"), -1);
    QCOMPARE(CountyPositionInRange(none, u"885"), -1);
}

void tst_ReferenceLookups::initTablesHarmless()
{
    // The entry form calls these on every creation; rows stay readable and unchanged.
    const QString before = CityName(1) + CountyCode(1262);
    InitCityTable();
    InitCountyTable();
    InitCityTable();
    QCOMPARE(CityName(1) + CountyCode(1262), before);
    // Qom's city row keeps its code after the repeated initialisation.
    QCOMPARE(CityCode(362), u"202"_s);
}

// position is the combo index of the city with that code, or -1 when the code is not a city of
// that province's range. Tehran's range 291-306 has 16 rows, so its last city is at 15.
void tst_ReferenceLookups::fillCityCombo_data()
{
    QTest::addColumn<int>("province");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");
    QTest::newRow("qom") << 18 << u"202"_s << 0;
    QTest::newRow("tehran city") << 7 << u"82"_s << 2;
    QTest::newRow("tehran first") << 7 << u"80"_s << 0;
    QTest::newRow("tehran last") << 7 << u"377"_s << 15;
    QTest::newRow("mazandaran last") << 26 << u"353"_s << 21;
    QTest::newRow("city of another province") << 7 << u"202"_s << -1;
    QTest::newRow("county code, not a city") << 18 << u"638"_s << -1;
    QTest::newRow("empty code") << 7 << QString() << -1;
    QTest::newRow("damaged code") << 7 << u"8x"_s << -1;
}

void tst_ReferenceLookups::fillCityCombo()
{
    QFETCH(int, province);
    QFETCH(QString, code);
    QFETCH(int, position);

    const PlaceRange range = CityRangeOfGroup(ProvinceIndexToCityGroup(province));
    QComboBox combo;
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    // The returned position is only reported: the current index stays -1 and currentIndexChanged
    // is not emitted, leaving the selection to the caller.
    QCOMPARE(FillCityCombo(&combo, range, code), position);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.count(), range.last - range.first + 1);
    for (int p = 0; p < combo.count(); ++p)
        QCOMPARE(combo.itemText(p), CityName(range.first + p));
    if (position >= 0)
        QCOMPARE(CityCodeInRange(range, position), code.trimmed());
}

void tst_ReferenceLookups::fillCityComboReplacesItems()
{
    QComboBox combo;
    // Group 18 is Tehran's; 82 is its third city.
    QCOMPARE(FillCityCombo(&combo, CityRangeOfGroup(18), u"82"_s), 2); // Tehran, 16 cities
    QCOMPARE(combo.count(), 16);
    combo.setCurrentIndex(2);
    // The second fill replaces the 16 items with Qom's one and clears the earlier selection; 82 is
    // not a Qom city, so -1 comes back.
    QCOMPARE(FillCityCombo(&combo, CityRangeOfGroup(24), u"82"_s), -1); // Qom, one city
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), CityName(362));
    QCOMPARE(combo.currentIndex(), -1);
}

void tst_ReferenceLookups::fillCityComboWithoutCombo()
{
    // A null combo is accepted and gives -1.
    QCOMPARE(FillCityCombo(nullptr, CityRangeOfGroup(24), u"202"_s), -1);
}

// Counting is exact and case-sensitive, and empty text gives 0.
void tst_ReferenceLookups::countChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("c");
    QTest::addColumn<int>("count");
    QTest::newRow("date slashes") << u"1397/12/29"_s << QChar(u'/') << 2;
    QTest::newRow("none") << u"1397"_s << QChar(u'/') << 0;
    QTest::newRow("empty") << QString() << QChar(u'/') << 0;
    QTest::newRow("all") << u"----"_s << QChar(u'-') << 4;
    QTest::newRow("persian letter") << u"قم قم"_s << QChar(u'ق') << 2;
    QTest::newRow("case matters") << u"aAa"_s << QChar(u'a') << 2;
}

void tst_ReferenceLookups::countChar()
{
    QFETCH(QString, text);
    QFETCH(QChar, c);
    QFETCH(int, count);
    QCOMPARE(int(CountChar(text, c)), count);
}

QTEST_MAIN(tst_ReferenceLookups)
#include "tst_ReferenceLookups.moc"
