/*
 * Looks up names and codes in the header's reference tables of countries, provinces, directorates,
 * cities and counties, and converts between stored codes and combo positions. Countries, provinces
 * and directorates use 0-based indexes. Cities and counties use 1-based rows, with 0 meaning no
 * row. A PlaceRange is an inclusive 1-based row span taken from a city group, and positions inside
 * it are 0-based. Lookups that index a table check bounds first and return an empty string, 0, -1
 * or "0" instead.
 */
#include "common/ReferenceTables.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace ReferenceTables {

namespace {

template <std::size_t N> QString nameAt(const QStringView (&table)[N], int index)
{
    // The array size comes from the template, so the bound always matches the table passed in.
    return index >= 0 && index < int(N) ? table[index].toString() : QString();
}

const NameCodeRow *rowAt(const NameCodeRow *table, int count, int row)
{
    // Row 1 is table[0]; row 0, or any row past count, gives nullptr.
    return row >= 1 && row <= count ? &table[row - 1] : nullptr;
}

int rowOfCode(const NameCodeRow *table, int count, QStringView code)
{
    // A blank code finds nothing rather than matching a row with an empty code. The first exact
    // match wins and its 1-based row is returned.
    const QStringView wanted = code.trimmed();
    if (wanted.isEmpty())
        return 0;
    for (int i = 0; i < count; ++i) {
        if (table[i].code == wanted)
            return i + 1;
    }
    return 0;
}

} // namespace

QString CountryName(int code)
{
    return nameAt(Countries, code);
}

QString ProvinceName(int provinceIndex)
{
    return provinceIndex >= 0 && provinceIndex < ProvinceCount ? Provinces[provinceIndex].name.toString() : QString();
}

QString DirectorateName(int directorateIndex)
{
    return directorateIndex >= 0 && directorateIndex < DirectorateCount ? Directorates[directorateIndex].name.toString()
                                                                        : QString();
}

QString CityName(int row)
{
    const NameCodeRow *r = rowAt(CityRows, CityCount, row);
    return r ? r->name.toString() : QString();
}

QString CityCode(int row)
{
    const NameCodeRow *r = rowAt(CityRows, CityCount, row);
    return r ? r->code.toString() : QString();
}

QString CountyName(int row)
{
    const NameCodeRow *r = rowAt(CountyRows, CountyCount, row);
    return r ? r->name.toString() : QString();
}

QString CountyCode(int row)
{
    const NameCodeRow *r = rowAt(CountyRows, CountyCount, row);
    return r ? r->code.toString() : QString();
}

QStringList CountryNames()
{
    QStringList names;
    names.reserve(CountryCount);
    for (QStringView n : Countries)
        names.append(n.toString());
    return names;
}

QStringList ProvinceNames()
{
    QStringList names;
    names.reserve(ProvinceCount);
    for (const ProvinceRow &p : Provinces)
        names.append(p.name.toString());
    return names;
}

QStringList DirectorateNames()
{
    QStringList names;
    names.reserve(DirectorateCount);
    for (const DirectorateRow &d : Directorates)
        names.append(d.name.toString());
    return names;
}

int CityRowOfCode(QStringView code)
{
    return rowOfCode(CityRows, CityCount, code);
}

int CountyRowOfCode(QStringView code)
{
    return rowOfCode(CountyRows, CountyCount, code);
}

} // namespace ReferenceTables

using namespace ReferenceTables;

namespace {

// A whole decimal number (surrounding blanks allowed); nullopt for anything else, so that a
// damaged or hand-edited field never throws or silently reads as 0.
std::optional<int> parseCode(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList namesInRange(const NameCodeRow *table, int count, int first, int last)
{
    QStringList names;
    // The loop is clamped to rows 1..count, so an empty or partly out-of-range span gives fewer
    // names, or none, instead of reading outside the table.
    for (int row = std::max(first, 1); row <= std::min(last, count); ++row)
        names.append(table[row - 1].name.toString());
    return names;
}

int positionInRange(const NameCodeRow *table, int count, int first, int last, QStringView code)
{
    const QStringView wanted = code.trimmed();
    if (wanted.isEmpty() || first < 1)
        return -1;
    for (int row = first; row <= std::min(last, count); ++row) {
        if (table[row - 1].code == wanted)
            return row - first;
    }
    return -1;
}

QString codeInRange(const NameCodeRow *table, int count, int first, int last, int position)
{
    if (position < 0 || first < 1)
        return QString();
    // This is the inverse of positionInRange: span 5-9 with position 2 gives row 7. A position
    // past either the span or the table gives an empty code.
    const int row = first + position;
    if (row > last || row > count)
        return QString();
    return table[row - 1].code.toString();
}

} // namespace

void InitCityTable() { }

void InitCountyTable() { }

PlaceRange CityRangeOfGroup(int cityGroup)
{
    if (cityGroup < 0 || cityGroup >= CityGroupCount)
        return {};
    return {CityGroups[cityGroup].cityFirst, CityGroups[cityGroup].cityLast};
}

PlaceRange CountyRangeOfGroup(int cityGroup)
{
    if (cityGroup < 0 || cityGroup >= CityGroupCount)
        return {};
    return {CityGroups[cityGroup].countyFirst, CityGroups[cityGroup].countyLast};
}

QStringList CityNamesInRange(PlaceRange range)
{
    return namesInRange(CityRows, CityCount, range.first, range.last);
}

QStringList CountyNamesInRange(PlaceRange range)
{
    return namesInRange(CountyRows, CountyCount, range.first, range.last);
}

QString CityCodeInRange(PlaceRange range, int comboPosition)
{
    return codeInRange(CityRows, CityCount, range.first, range.last, comboPosition);
}

QString CountyCodeInRange(PlaceRange range, int comboPosition)
{
    return codeInRange(CountyRows, CountyCount, range.first, range.last, comboPosition);
}

int CityPositionInRange(PlaceRange range, QStringView cityCode)
{
    return positionInRange(CityRows, CityCount, range.first, range.last, cityCode);
}

int CountyPositionInRange(PlaceRange range, QStringView countyCode)
{
    return positionInRange(CountyRows, CountyCount, range.first, range.last, countyCode);
}

// Parses the stored code text and returns the 0-based directorate index. It returns -1 when the
// text is not a number or no directorate has that code.
int EdareKolCodeToIndex(QStringView codeText)
{
    const std::optional<int> code = parseCode(codeText);
    if (!code)
        return -1;
    for (int i = 0; i < DirectorateCount; ++i) {
        if (Directorates[i].code == *code)
            return i;
    }
    return -1;
}

QString EdareKolIndexToCode(int directorateIndex)
{
    // An index outside the table is written as "0".
    if (directorateIndex < 0 || directorateIndex >= DirectorateCount)
        return u"0"_s;
    return QString::number(Directorates[directorateIndex].code);
}

QString EdareKolCodeToName(int code)
{
    for (const DirectorateRow &d : Directorates) {
        if (d.code == code)
            return d.name.toString();
    }
    return QString();
}

int EdareKolCodeToProvinceIndex(int code)
{
    // Province codes are tried before directorate codes, so a code present in both resolves to the
    // province.
    for (int i = 0; i < ProvinceCount; ++i) {
        if (Provinces[i].code == code)
            return i;
    }
    // The Tehran directorates have codes of their own; they still lie in Tehran province.
    for (const DirectorateRow &d : Directorates) {
        if (d.code == code)
            return d.provinceIndex;
    }
    return ProvinceNotChosen;
}

bool EdareKolCodeInProvince(int code, int provinceIndex)
{
    if (provinceIndex < 0 || provinceIndex >= ProvinceCount)
        return false;
    const ProvinceRow &p = Provinces[provinceIndex];
    for (int i = 0; i < p.directorateCodeCount; ++i) {
        // Only the first directorateCodeCount entries of the array are read.
        if (p.directorateCodes[std::size_t(i)] == code)
            return true;
    }
    return false;
}

bool IsEdareKolInProvince(int directorateIndex, int provinceIndex)
{
    // A -1 on either side, which the code readers here return for an unknown value, counts as no
    // restriction and passes.
    if (directorateIndex == -1 || provinceIndex == -1)
        return true;
    if (directorateIndex < 0 || directorateIndex >= DirectorateCount || provinceIndex < 0
        || provinceIndex >= ProvinceCount)
        return false;
    return EdareKolCodeInProvince(Directorates[directorateIndex].code, provinceIndex);
}

int ProvinceStrToIndex(QStringView text)
{
    const std::optional<int> value = parseCode(text);
    if (!value || *value < 0 || *value >= ProvinceCount)
        return -1;
    return *value;
}

QString ProvinceIndexToStr(int provinceIndex)
{
    // Only indexes 1 to ProvinceCount-1 are written as their number. Index 0 and any out-of-range
    // index become "0", which ProvinceStrToIndex reads back as 0.
    if (provinceIndex >= 1 && provinceIndex < ProvinceCount)
        return QString::number(provinceIndex);
    return u"0"_s;
}

int ProvinceIndexToCityGroup(int provinceIndex)
{
    if (provinceIndex < 0 || provinceIndex >= ProvinceCount)
        return -1;
    // The result is the group index that CityRangeOfGroup and CountyRangeOfGroup take, or -1 for
    // an unknown province.
    return Provinces[provinceIndex].cityGroup;
}

qsizetype CountChar(QStringView text, QChar c)
{
    return text.count(c);
}
