/*
 * Checks the reference tables of countries, provinces, directorates, cities and counties against
 * fixed expectations, both as raw arrays and through the lookup functions. A province row points
 * to a city group by index. Each group names a 1-based, inclusive range of rows in the city table
 * and another in the county table. The tests check that these ranges tile both tables in ascending
 * province-code order, that every expected name-code pair sits at its row and nowhere else, and
 * that codes are unique and names are encodable. The full name lists come from
 * ReferenceTablesExpected.h as "; "-separated text and are parsed here into entries.
 */
#include "ReferenceTablesExpected.h"

#include "common/Cp1256.h"
#include "common/ReferenceTables.h"

#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ReferenceTables;

// The reference tables as data: sizes, row ranges, codes and every issued name and code.
class tst_ReferenceTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableSizes();
    void countries();
    void provinces_data();
    void provinces();
    void groupRanges_data();
    void groupRanges();
    void groupsCoverTablesInOrder();
    void groupsFollowProvinceCodes();
    void directorates_data();
    void directorates();
    void codesUniqueAndNumeric();
    void namesStorable();
    void cityRows_data();
    void cityRows();
    void countyRows_data();
    void countyRows();
    void countyRowOutsideGroups();
};

namespace {

// One expected item, with name and code both kept as text so they compare directly with the table
// strings.
struct Entry {
    QString name;
    QString code;
};

// "name code; name code; ..." -> entries (the code is the last word of each item).
QList<Entry> parseEntries(QStringView text)
{
    QList<Entry> entries;
    for (QStringView item : text.tokenize(u"; "_s)) {
        // Splitting at the last blank lets names contain spaces: the item "a b 7" gives name "a b"
        // and code "7".
        const qsizetype blank = item.lastIndexOf(u' ');
        entries.append({item.left(blank).toString(), item.mid(blank + 1).toString()});
    }
    return entries;
}

// Counts rows among the first count rows whose name and code both equal the entry's. Callers
// require exactly 1, so a pair repeated anywhere in the table fails, not only a pair repeated
// within its own group.
template<typename Row>
int countPair(const Row *table, int count, const Entry &e)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += (table[i].name == e.name && table[i].code == e.code) ? 1 : 0;
    return n;
}

} // namespace

// Besides the array lengths, each Names() list must hold exactly one item per array row.
void tst_ReferenceTables::tableSizes()
{
    QCOMPARE(int(std::size(Countries)), 240);
    QCOMPARE(int(std::size(Provinces)), 31);
    QCOMPARE(int(std::size(Directorates)), 39);
    QCOMPARE(int(std::size(CityRows)), 429);
    QCOMPARE(int(std::size(CountyRows)), 1262);
    QCOMPARE(int(std::size(CityGroups)), 31);
    QCOMPARE(CountryNames().size(), 240);
    QCOMPARE(ProvinceNames().size(), 31);
    QCOMPARE(DirectorateNames().size(), 39);
}

void tst_ReferenceTables::countries()
{
    // The expected text must split into CountryCount items and match CountryNames item by item, in
    // order.
    const QStringList expected = Expected::Countries.toString().split(u"; "_s);
    QCOMPARE(expected.size(), CountryCount);
    QCOMPARE(CountryNames(), expected);
    // The repeated entry keeps every later code one higher: both stay.
    QCOMPARE(CountryName(9), u"آنگولا"_s);
    QCOMPARE(CountryName(10), u"آنگولا"_s);
    QCOMPARE(CountryName(IranCountryCode), u"جمهوري اسلامي ايران"_s);
    // Indexes 0 and 239 are the first and last valid ones; -1 and 240 fall outside and give an
    // empty string.
    QCOMPARE(CountryName(0), u"آذربايجان"_s);
    QCOMPARE(CountryName(239), u"يونان"_s);
    QVERIFY(CountryName(-1).isEmpty());
    QVERIFY(CountryName(240).isEmpty());
}

void tst_ReferenceTables::provinces_data()
{
    // Columns per province: array index, name, code, the directorate codes it lists, its city
    // group, and that group's inclusive city and county row ranges with their lengths. A length
    // restates last - first + 1: for province 0 that is 42 - 23 + 1 = 20 cities and 121 - 60 + 1 =
    // 62 counties.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("directorateCodes");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("cityFirst");
    QTest::addColumn<int>("cityLast");
    QTest::addColumn<int>("cityCount");
    QTest::addColumn<int>("countyFirst");
    QTest::addColumn<int>("countyLast");
    QTest::addColumn<int>("countyCount");
    QTest::addRow("0") << 0 << u"آذربايجان شرقي"_s << 13 << QList<int>{13} << 1 << 23 << 42 << 20 << 60 << 121 << 62;
    QTest::addRow("1") << 1 << u"آذربايجان غربي"_s << 14 << QList<int>{14} << 2 << 43 << 59 << 17 << 122 << 165 << 44;
    QTest::addRow("2") << 2 << u"اردبيل"_s << 61 << QList<int>{61} << 23 << 352 << 361 << 10 << 1061 << 1086 << 26;
    QTest::addRow("3") << 3 << u"اصفهان"_s << 20 << QList<int>{20} << 8 << 181 << 204 << 24 << 526 << 633 << 108;
    QTest::addRow("4") << 4 << u"البرز"_s << 49 << QList<int>{49} << 21 << 330 << 335 << 6 << 991 << 1008 << 18;
    QTest::addRow("5") << 5 << u"ايلام"_s << 27 << QList<int>{27} << 15 << 265 << 274 << 10 << 822 << 846 << 25;
    QTest::addRow("6") << 6 << u"بوشهر"_s << 88 << QList<int>{88} << 29 << 412 << 421 << 10 << 1206 << 1242 << 37;
    // Province 7 is the only row whose directorate list is not just its own code: it lists ten
    // codes, none of them 30.
    QTest::addRow("7") << 7 << u"تهران"_s << 30 << QList<int>{32, 34, 35, 36, 39, 40, 46, 51, 52, 53} << 18 << 291 << 306 << 16 << 885 << 927 << 43;
    QTest::addRow("8") << 8 << u"چهارمحال و بختياري"_s << 25 << QList<int>{25} << 13 << 245 << 253 << 9 << 756 << 795 << 40;
    QTest::addRow("9") << 9 << u"خراسان جنوبي"_s << 31 << QList<int>{31} << 19 << 307 << 317 << 11 << 928 << 955 << 28;
    QTest::addRow("10") << 10 << u"خراسان رضوي"_s << 19 << QList<int>{19} << 7 << 153 << 180 << 28 << 449 << 525 << 77;
    QTest::addRow("11") << 11 << u"خراسان شمالي"_s << 21 << QList<int>{21} << 9 << 205 << 212 << 8 << 634 << 655 << 22;
    QTest::addRow("12") << 12 << u"خوزستان"_s << 16 << QList<int>{16} << 4 << 74 << 100 << 27 << 198 << 274 << 77;
    QTest::addRow("13") << 13 << u"زنجان"_s << 29 << QList<int>{29} << 17 << 283 << 290 << 8 << 864 << 884 << 21;
    QTest::addRow("14") << 14 << u"سمنان"_s << 99 << QList<int>{99} << 30 << 422 << 429 << 8 << 1243 << 1262 << 20;
    QTest::addRow("15") << 15 << u"سيستان و بلوچستان"_s << 66 << QList<int>{66} << 27 << 383 << 401 << 19 << 1146 << 1183 << 38;
    QTest::addRow("16") << 16 << u"فارس"_s << 17 << QList<int>{17} << 5 << 101 << 129 << 29 << 275 << 376 << 102;
    QTest::addRow("17") << 17 << u"قزوين"_s << 63 << QList<int>{63} << 25 << 363 << 368 << 6 << 1092 << 1116 << 25;
    // Group 24 holds a single city row, so cityFirst equals cityLast and the count is 1.
    QTest::addRow("18") << 18 << u"قم"_s << 62 << QList<int>{62} << 24 << 362 << 362 << 1 << 1087 << 1091 << 5;
    QTest::addRow("19") << 19 << u"کردستان"_s << 22 << QList<int>{22} << 10 << 213 << 222 << 10 << 656 << 684 << 29;
    QTest::addRow("20") << 20 << u"کرمان"_s << 18 << QList<int>{18} << 6 << 130 << 152 << 23 << 377 << 448 << 72;
    QTest::addRow("21") << 21 << u"کرمانشاه"_s << 15 << QList<int>{15} << 3 << 60 << 73 << 14 << 166 << 197 << 32;
    QTest::addRow("22") << 22 << u"کهکيلويه و بويراحمد"_s << 28 << QList<int>{28} << 16 << 275 << 282 << 8 << 847 << 863 << 17;
    QTest::addRow("23") << 23 << u"گلستان"_s << 64 << QList<int>{64} << 26 << 369 << 382 << 14 << 1117 << 1145 << 29;
    QTest::addRow("24") << 24 << u"گيلان"_s << 55 << QList<int>{55} << 22 << 336 << 351 << 16 << 1009 << 1060 << 52;
    QTest::addRow("25") << 25 << u"لرستان"_s << 26 << QList<int>{26} << 14 << 254 << 264 << 11 << 796 << 821 << 26;
    // Group 0 starts both tables at row 1, since rows are numbered from 1.
    QTest::addRow("26") << 26 << u"مازندران"_s << 12 << QList<int>{12} << 0 << 1 << 22 << 22 << 1 << 59 << 59;
    QTest::addRow("27") << 27 << u"مرکزي"_s << 44 << QList<int>{44} << 20 << 318 << 329 << 12 << 956 << 990 << 35;
    QTest::addRow("28") << 28 << u"هرمزگان"_s << 23 << QList<int>{23} << 11 << 223 << 235 << 13 << 685 << 723 << 39;
    QTest::addRow("29") << 29 << u"همدان"_s << 24 << QList<int>{24} << 12 << 236 << 244 << 9 << 724 << 755 << 32;
    QTest::addRow("30") << 30 << u"يزد"_s << 77 << QList<int>{77} << 28 << 402 << 411 << 10 << 1185 << 1205 << 21;
}

void tst_ReferenceTables::provinces()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QList<int>, directorateCodes);
    QFETCH(int, group);
    QFETCH(int, cityFirst);
    QFETCH(int, cityLast);
    QFETCH(int, cityCount);
    QFETCH(int, countyFirst);
    QFETCH(int, countyLast);
    QFETCH(int, countyCount);

    // The name is read both from the array and through ProvinceName, so the two paths must agree.
    const ProvinceRow &p = Provinces[index];
    QCOMPARE(p.name.toString(), name);
    QCOMPARE(ProvinceName(index), name);
    QCOMPARE(p.code, code);
    QCOMPARE(p.cityGroup, group);
    // Only the first directorateCodeCount entries of directorateCodes count. Copying them into a
    // list lets one comparison check both length and order.
    QList<int> codes;
    for (int i = 0; i < p.directorateCodeCount; ++i)
        codes.append(p.directorateCodes[std::size_t(i)]);
    QCOMPARE(codes, directorateCodes);

    // The ranges are looked up through the group index the province itself carries, so a wrong
    // cityGroup also shows up here as wrong ranges.
    const CityGroupRows &rows = CityGroups[group];
    QCOMPARE(rows.cityFirst, cityFirst);
    QCOMPARE(rows.cityLast, cityLast);
    QCOMPARE(rows.cityLast - rows.cityFirst + 1, cityCount);
    QCOMPARE(rows.countyFirst, countyFirst);
    QCOMPARE(rows.countyLast, countyLast);
    QCOMPARE(rows.countyLast - rows.countyFirst + 1, countyCount);
}

void tst_ReferenceTables::groupRanges_data()
{
    // The same ranges keyed by group number rather than by province, so they are checked
    // independently of the province-to-group mapping.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("cityFirst");
    QTest::addColumn<int>("cityLast");
    QTest::addColumn<int>("countyFirst");
    QTest::addColumn<int>("countyLast");
    QTest::addRow("group 0") << 0 << 1 << 22 << 1 << 59;
    QTest::addRow("group 1") << 1 << 23 << 42 << 60 << 121;
    QTest::addRow("group 2") << 2 << 43 << 59 << 122 << 165;
    QTest::addRow("group 3") << 3 << 60 << 73 << 166 << 197;
    QTest::addRow("group 4") << 4 << 74 << 100 << 198 << 274;
    QTest::addRow("group 5") << 5 << 101 << 129 << 275 << 376;
    QTest::addRow("group 6") << 6 << 130 << 152 << 377 << 448;
    QTest::addRow("group 7") << 7 << 153 << 180 << 449 << 525;
    QTest::addRow("group 8") << 8 << 181 << 204 << 526 << 633;
    QTest::addRow("group 9") << 9 << 205 << 212 << 634 << 655;
    QTest::addRow("group 10") << 10 << 213 << 222 << 656 << 684;
    QTest::addRow("group 11") << 11 << 223 << 235 << 685 << 723;
    QTest::addRow("group 12") << 12 << 236 << 244 << 724 << 755;
    QTest::addRow("group 13") << 13 << 245 << 253 << 756 << 795;
    QTest::addRow("group 14") << 14 << 254 << 264 << 796 << 821;
    QTest::addRow("group 15") << 15 << 265 << 274 << 822 << 846;
    QTest::addRow("group 16") << 16 << 275 << 282 << 847 << 863;
    QTest::addRow("group 17") << 17 << 283 << 290 << 864 << 884;
    QTest::addRow("group 18") << 18 << 291 << 306 << 885 << 927;
    QTest::addRow("group 19") << 19 << 307 << 317 << 928 << 955;
    QTest::addRow("group 20") << 20 << 318 << 329 << 956 << 990;
    QTest::addRow("group 21") << 21 << 330 << 335 << 991 << 1008;
    QTest::addRow("group 22") << 22 << 336 << 351 << 1009 << 1060;
    QTest::addRow("group 23") << 23 << 352 << 361 << 1061 << 1086;
    QTest::addRow("group 24") << 24 << 362 << 362 << 1087 << 1091;
    QTest::addRow("group 25") << 25 << 363 << 368 << 1092 << 1116;
    QTest::addRow("group 26") << 26 << 369 << 382 << 1117 << 1145;
    QTest::addRow("group 27") << 27 << 383 << 401 << 1146 << 1183;
    QTest::addRow("group 28") << 28 << 402 << 411 << 1185 << 1205;
    QTest::addRow("group 29") << 29 << 412 << 421 << 1206 << 1242;
    QTest::addRow("group 30") << 30 << 422 << 429 << 1243 << 1262;
}

void tst_ReferenceTables::groupRanges()
{
    QFETCH(int, group);
    QFETCH(int, cityFirst);
    QFETCH(int, cityLast);
    QFETCH(int, countyFirst);
    QFETCH(int, countyLast);
    QCOMPARE(CityGroups[group].cityFirst, cityFirst);
    QCOMPARE(CityGroups[group].cityLast, cityLast);
    QCOMPARE(CityGroups[group].countyFirst, countyFirst);
    QCOMPARE(CityGroups[group].countyLast, countyLast);
}

void tst_ReferenceTables::groupsCoverTablesInOrder()
{
    // Groups follow each other without gap or overlap; the only county row outside every
    // group is 1,184, between groups 27 and 28.
    int nextCity = 1;
    // Both counters hold the row the next group must start at.
    int nextCounty = 1;
    for (int g = 0; g < CityGroupCount; ++g) {
        QCOMPARE(CityGroups[g].cityFirst, nextCity);
        QVERIFY(CityGroups[g].cityLast >= CityGroups[g].cityFirst);
        nextCity = CityGroups[g].cityLast + 1;
        // County row 1184 is skipped before group 28 is checked, so that group must start at 1185.
        if (g == 28)
            nextCounty = 1185;
        QCOMPARE(CityGroups[g].countyFirst, nextCounty);
        QVERIFY(CityGroups[g].countyLast >= CityGroups[g].countyFirst);
        nextCounty = CityGroups[g].countyLast + 1;
    }
    // After the last group, nextCity is one past its last row, so the groups must end exactly at
    // row CityCount (429).
    QCOMPARE(nextCity, CityCount + 1);
    // Likewise, the county ranges must end exactly at row CountyCount (1262).
    QCOMPARE(nextCounty, CountyCount + 1);
    // The reset at g == 28 discards where group 27 ends, so this pins that end. Without it, an
    // overlap with row 1184 or a wider gap would pass.
    QCOMPARE(CityGroups[27].countyLast, 1183);
}

void tst_ReferenceTables::groupsFollowProvinceCodes()
{
    // Each group belongs to exactly one province, and the groups go by ascending province code.
    QList<int> codeOfGroup(CityGroupCount, -1);
    // codeOfGroup starts at -1 for each group, meaning no province has claimed that group yet.
    for (const ProvinceRow &p : Provinces) {
        QVERIFY(p.cityGroup >= 0 && p.cityGroup < CityGroupCount);
        // A second province claiming the same group finds a code already stored and fails. With 31
        // provinces and 31 groups, this also forces every group to be claimed.
        QCOMPARE(codeOfGroup[p.cityGroup], -1);
        codeOfGroup[p.cityGroup] = p.code;
    }
    // Strictly ascending codes also rule out two groups carrying the same province code.
    for (int g = 1; g < CityGroupCount; ++g)
        QVERIFY2(codeOfGroup[g - 1] < codeOfGroup[g], qPrintable(QString::number(g)));
    // Groups 0, 18 and 30 carry codes 12, 30 and 99, which are provinces 26, 7 and 14 in
    // provinces_data.
    QCOMPARE(codeOfGroup.first(), 12);
    QCOMPARE(codeOfGroup[18], 30);
    QCOMPARE(codeOfGroup.last(), 99);
}

void tst_ReferenceTables::directorates_data()
{
    // province is the index of the directorate's province in Provinces, not that province's code:
    // row 9 has code 49 and province 4.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("province");
    // Rows 0 to 8 all point to province 7, whose row lists these codes instead of a single code of
    // its own.
    QTest::addRow("0") << 0 << 36 << u"مرکز تهران"_s << 7;
    QTest::addRow("1") << 1 << 34 << u"غرب تهران"_s << 7;
    QTest::addRow("2") << 2 << 52 << u"غرب استان تهران(شهريار)"_s << 7;
    QTest::addRow("3") << 3 << 40 << u"شمال تهران"_s << 7;
    QTest::addRow("4") << 4 << 51 << u"شمال استان تهران(شميرانات)"_s << 7;
    QTest::addRow("5") << 5 << 35 << u"شرق تهران"_s << 7;
    QTest::addRow("6") << 6 << 53 << u"شرق استان تهران(بومهن)"_s << 7;
    QTest::addRow("7") << 7 << 32 << u"جنوب تهران"_s << 7;
    QTest::addRow("8") << 8 << 46 << u"جنوب استان تهران(شهر ري)"_s << 7;
    QTest::addRow("9") << 9 << 49 << u"البرز"_s << 4;
    QTest::addRow("10") << 10 << 13 << u"آذربايجان شرقي"_s << 0;
    QTest::addRow("11") << 11 << 14 << u"آذربايجان غربي"_s << 1;
    QTest::addRow("12") << 12 << 61 << u"اردبيل"_s << 2;
    QTest::addRow("13") << 13 << 20 << u"اصفهان"_s << 3;
    QTest::addRow("14") << 14 << 27 << u"ايلام"_s << 5;
    QTest::addRow("15") << 15 << 88 << u"بوشهر"_s << 6;
    QTest::addRow("16") << 16 << 25 << u"چهارمحال و بختياري"_s << 8;
    QTest::addRow("17") << 17 << 31 << u"خراسان جنوبي"_s << 9;
    QTest::addRow("18") << 18 << 19 << u"خراسان رضوي"_s << 10;
    QTest::addRow("19") << 19 << 21 << u"خراسان شمالي"_s << 11;
    QTest::addRow("20") << 20 << 16 << u"خوزستان"_s << 12;
    QTest::addRow("21") << 21 << 29 << u"زنجان"_s << 13;
    QTest::addRow("22") << 22 << 99 << u"سمنان"_s << 14;
    QTest::addRow("23") << 23 << 66 << u"سيستان و بلوچستان"_s << 15;
    QTest::addRow("24") << 24 << 17 << u"فارس"_s << 16;
    QTest::addRow("25") << 25 << 63 << u"قزوين"_s << 17;
    QTest::addRow("26") << 26 << 62 << u"قم"_s << 18;
    QTest::addRow("27") << 27 << 22 << u"کردستان"_s << 19;
    QTest::addRow("28") << 28 << 18 << u"کرمان"_s << 20;
    QTest::addRow("29") << 29 << 15 << u"کرمانشاه"_s << 21;
    QTest::addRow("30") << 30 << 28 << u"کهکيلويه و بويراحمد"_s << 22;
    QTest::addRow("31") << 31 << 64 << u"گلستان"_s << 23;
    QTest::addRow("32") << 32 << 55 << u"گيلان"_s << 24;
    QTest::addRow("33") << 33 << 26 << u"لرستان"_s << 25;
    QTest::addRow("34") << 34 << 12 << u"مازندران"_s << 26;
    QTest::addRow("35") << 35 << 44 << u"مرکزي"_s << 27;
    QTest::addRow("36") << 36 << 23 << u"هرمزگان"_s << 28;
    QTest::addRow("37") << 37 << 24 << u"همدان"_s << 29;
    QTest::addRow("38") << 38 << 77 << u"يزد"_s << 30;
}

void tst_ReferenceTables::directorates()
{
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, province);
    // Each row is checked through the array fields, through DirectorateName and through
    // DirectorateNames, so all three must agree at every index.
    QCOMPARE(Directorates[index].code, code);
    QCOMPARE(Directorates[index].name.toString(), name);
    QCOMPARE(DirectorateName(index), name);
    QCOMPARE(Directorates[index].provinceIndex, province);
    QCOMPARE(DirectorateNames().at(index), name);
}

void tst_ReferenceTables::codesUniqueAndNumeric()
{
    // A code must parse as a positive int and print back identically. This rejects leading zeros,
    // signs and blanks: "012" parses to 12, but 12 prints as "12".
    auto checkRows = [](const NameCodeRow *rows, int count) {
        QSet<QString> seen;
        for (int i = 0; i < count; ++i) {
            const QString code = rows[i].code.toString();
            bool ok = false;
            const int value = code.toInt(&ok);
            QVERIFY2(ok && value > 0 && QString::number(value) == code, qPrintable(code));
            // Each table keeps its own set, so codes must be unique within the city table and
            // within the county table, but a city and a county may share one.
            QVERIFY2(!seen.contains(code), qPrintable(code));
            seen.insert(code);
        }
    };
    checkRows(CityRows, CityCount);
    checkRows(CountyRows, CountyCount);

    // Directorate codes must be distinct across the Directorates array.
    QSet<int> directorateCodes;
    for (const DirectorateRow &d : Directorates) {
        QVERIFY(!directorateCodes.contains(d.code));
        directorateCodes.insert(d.code);
    }
    QSet<int> provinceCodes;
    QSet<int> insideCodes;
    // Province codes must be distinct, and so must the codes in the provinces' directorate lists,
    // taken across all provinces together.
    for (const ProvinceRow &p : Provinces) {
        QVERIFY(!provinceCodes.contains(p.code));
        provinceCodes.insert(p.code);
        for (int i = 0; i < p.directorateCodeCount; ++i) {
            const int c = p.directorateCodes[std::size_t(i)];
            QVERIFY(!insideCodes.contains(c));  // a code belongs to one province only
            insideCodes.insert(c);
        }
    }
    // Every directorate of the lists lies in the province the lists give it.
    for (const DirectorateRow &d : Directorates)
        QVERIFY(EdareKolCodeInProvince(d.code, d.provinceIndex));
}

void tst_ReferenceTables::namesStorable()
{
    // Declarations are stored in Windows-1256: every name must be representable there.
    auto check = [](QStringView name) {
        // A name must be non-empty and free of leading or trailing whitespace; otherwise trimmed()
        // would differ from it.
        QVERIFY2(!name.isEmpty() && name.trimmed() == name, qPrintable(name.toString()));
        // On failure, QVERIFY2 returns from the lambda only, so the loops still go on to the
        // remaining names.
        QVERIFY2(Cp1256::canEncode(name), qPrintable(name.toString()));
    };
    // Each table is checked in turn, with every element handed over as a QStringView.
    for (QStringView n : Countries)
        check(n);
    for (const ProvinceRow &p : Provinces)
        check(p.name);
    for (const DirectorateRow &d : Directorates)
        check(d.name);
    for (const NameCodeRow &r : CityRows)
        check(r.name);
    for (const NameCodeRow &r : CountyRows)
        check(r.name);
}

// Adds one data row per group, named "group N", holding that group's expected text. groups must
// have at least CityGroupCount items. Both the city and the county tests use it.
static void addGroupRows(const QStringView *groups)
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("entries");
    for (int g = 0; g < CityGroupCount; ++g)
        QTest::addRow("group %d", g) << g << groups[g].toString();
}

void tst_ReferenceTables::cityRows_data()
{
    addGroupRows(Expected::CityGroups);
}

void tst_ReferenceTables::cityRows()
{
    QFETCH(int, group);
    QFETCH(QString, entries);
    const QList<Entry> expected = parseEntries(entries);
    const CityGroupRows &rows = CityGroups[group];
    // The entry count must equal the group's range length, so a missing or extra expected item
    // fails before any row is compared.
    QCOMPARE(int(expected.size()), rows.cityLast - rows.cityFirst + 1);
    for (int i = 0; i < expected.size(); ++i) {
        // Expected items map in order onto consecutive rows: item i is row cityFirst + i, so in
        // group 1 item 0 is row 23.
        const int row = rows.cityFirst + i;
        QCOMPARE(CityName(row), expected[i].name);
        QCOMPARE(CityCode(row), expected[i].code);
        // The pair must occur exactly once in the whole city table, not only at this row.
        QCOMPARE(countPair(CityRows, CityCount, expected[i]), 1);
        // The reverse lookup from code to row must land on this same row.
        QCOMPARE(CityRowOfCode(expected[i].code), row);
    }
}

void tst_ReferenceTables::countyRows_data()
{
    addGroupRows(Expected::CountyGroups);
}

void tst_ReferenceTables::countyRows()
{
    QFETCH(int, group);
    QFETCH(QString, entries);
    const QList<Entry> expected = parseEntries(entries);
    const CityGroupRows &rows = CityGroups[group];
    // Here the expected entries must fill the group's county range rather than its city range.
    QCOMPARE(int(expected.size()), rows.countyLast - rows.countyFirst + 1);
    for (int i = 0; i < expected.size(); ++i) {
        // Item i is county row countyFirst + i; in group 28, item 0 is row 1185.
        const int row = rows.countyFirst + i;
        QCOMPARE(CountyName(row), expected[i].name);
        QCOMPARE(CountyCode(row), expected[i].code);
        QCOMPARE(countPair(CountyRows, CountyCount, expected[i]), 1);
        QCOMPARE(CountyRowOfCode(expected[i].code), row);
    }
}

void tst_ReferenceTables::countyRowOutsideGroups()
{
    // Row 1184 lies in no group, yet the name and code lookups and the code-to-row lookup all
    // still reach it.
    QCOMPARE(CountyName(1184), u"فراغي"_s);
    QCOMPARE(CountyCode(1184), u"1261"_s);
    QCOMPARE(CountyRowOfCode(u"1261"), 1184);
    // Rows start at 1, so row 0 and one past the last row (1263 for counties, 430 for cities) give
    // empty strings.
    QVERIFY(CountyName(0).isEmpty());
    QVERIFY(CountyCode(1263).isEmpty());
    QVERIFY(CityName(0).isEmpty());
    QVERIFY(CityCode(430).isEmpty());
    // Unknown and empty codes both give row 0, which no table row uses.
    QCOMPARE(CityRowOfCode(u"9999"), 0);
    QCOMPARE(CityRowOfCode(u""), 0);
    // Blanks around the code are ignored: " 202 " finds row 362, the single city of group 24.
    QCOMPARE(CityRowOfCode(u" 202 "), 362);
}

// Generates main with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ReferenceTables)
#include "tst_ReferenceTables.moc"
