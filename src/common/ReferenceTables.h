#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// Fixed reference data of the declaration: countries, provinces, general tax directorates,
// cities and counties. Positions and codes of these tables are what a declaration stores and
// what the administration reads back, so names and codes stay exactly as issued and rows are
// never reordered (the province ranges are expressed in row numbers).
namespace ReferenceTables {

inline constexpr int CountryCount = 240;
inline constexpr int ProvinceCount = 31;
inline constexpr int DirectorateCount = 39;
inline constexpr int CityCount = 429;
inline constexpr int CountyCount = 1262;
inline constexpr int CityGroupCount = 31;

// Country code of the Islamic Republic of Iran, the default nationality and residence.
inline constexpr int IranCountryCode = 98;
// The declaration's value for "no province chosen" (province fields of the header).
inline constexpr int ProvinceNotChosen = 32;

struct NameCodeRow {
    QStringView name;
    QStringView code; // decimal text, unique within its table
};

struct ProvinceRow {
    QStringView name;
    int code; // the province's general directorate code
    int cityGroup; // its group of city and county rows
    // Directorate codes that belong to the province (Tehran has several); the rest is unused.
    std::array<int, 10> directorateCodes;
    int directorateCodeCount;
};

struct DirectorateRow {
    int code;
    QStringView name;
    int provinceIndex;
};

// Rows (1-based, inclusive) of the city and county tables that belong to one city group.
struct CityGroupRows {
    int cityFirst;
    int cityLast;
    int countyFirst;
    int countyLast;
};

// Index = country code.
extern const QStringView Countries[CountryCount];
// Index = province index (the order of the province lists).
extern const ProvinceRow Provinces[ProvinceCount];
// Index = directorate index (the order of the directorate lists).
extern const DirectorateRow Directorates[DirectorateCount];
// Index = city group (groups ordered by ascending province code).
extern const CityGroupRows CityGroups[CityGroupCount];
// Row r of the city/county table is element r - 1.
extern const NameCodeRow CityRows[CityCount];
extern const NameCodeRow CountyRows[CountyCount];

// Bounds-checked readers: an empty text for a position or row outside the table.
QString CountryName(int code);
QString ProvinceName(int provinceIndex);
QString DirectorateName(int directorateIndex);
QString CityName(int row);
QString CityCode(int row);
QString CountyName(int row);
QString CountyCode(int row);

// Item lists of the country, province and directorate combo boxes, in table order.
QStringList CountryNames();
QStringList ProvinceNames();
QStringList DirectorateNames();

// Row holding the code (compared as text after trimming); 0 when no row has it.
int CityRowOfCode(QStringView code);
int CountyRowOfCode(QStringView code);

} // namespace ReferenceTables

// Rows first..last (from 1) of the city or county table that belong to one city group. The
// default 0..0 holds no row: the lists of a place whose province is not chosen are empty.
struct PlaceRange {
    int first = 0;
    int last = 0;
    bool operator==(const PlaceRange &) const = default;
};

// The city and county tables are compiled in and readable from the start; these are kept
// for the entry form's creation, which calls them every time, and change nothing.
void InitCityTable();
void InitCountyTable();

// The city or county rows of a city group; the empty range for a group outside 0..30.
PlaceRange CityRangeOfGroup(int cityGroup);
PlaceRange CountyRangeOfGroup(int cityGroup);

// Names of the rows of a range, in table order (the items of the city/county combo).
QStringList CityNamesInRange(PlaceRange range);
QStringList CountyNamesInRange(PlaceRange range);
// Code of the row at combo position p of a range (row = range first + p); empty when p is
// negative (nothing chosen) or past the end of the range.
QString CityCodeInRange(PlaceRange range, int comboPosition);
QString CountyCodeInRange(PlaceRange range, int comboPosition);
// Combo position of the row of a range with this code; -1 when none has it.
int CityPositionInRange(PlaceRange range, QStringView cityCode);
int CountyPositionInRange(PlaceRange range, QStringView countyCode);

// Directorate code text -> directorate index 0..38; -1 for an empty, non-numeric or unknown
// code (nothing is selected rather than a directorate the user never chose).
int EdareKolCodeToIndex(QStringView codeText);
// Directorate index -> its code as decimal text; "0" for an index outside the table.
QString EdareKolIndexToCode(int directorateIndex);
// Directorate code -> its name; empty for a code outside the table (30 among them).
QString EdareKolCodeToName(int code);
// Directorate code -> province index 0..30: a province's general code, or a Tehran directorate's
// code, gives its province; any other code gives ProvinceNotChosen.
int EdareKolCodeToProvinceIndex(int code);
// True when the code is one of the province's directorate codes.
bool EdareKolCodeInProvince(int code, int provinceIndex);
// True when either index is -1 (not chosen) or the directorate's code is one of the province's;
// false for an index outside its table.
bool IsEdareKolInProvince(int directorateIndex, int provinceIndex);
// Stored province text -> province index 0..30; -1 for an empty, non-numeric or out-of-range
// text, ProvinceNotChosen among them.
int ProvinceStrToIndex(QStringView text);
// Province index -> stored text: "1".."30" for 1..30, "0" otherwise.
QString ProvinceIndexToStr(int provinceIndex);
// Province index -> its city group 0..30; -1 outside 0..30.
int ProvinceIndexToCityGroup(int provinceIndex);

// Number of positions of text holding c.
qsizetype CountChar(QStringView text, QChar c);
