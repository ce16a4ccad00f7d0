#pragma once

#include <QString>

#include <optional>

// Names printed for the coded fields of a declaration. Every lookup takes the code as read from
// the record (nullopt when the field is empty or not a number) and gives "" for any code
// outside its list, so a declaration printed before a choice was made shows an empty cell.
namespace ReportLookups {

using Code = std::optional<qint64>;

QString yesNo(Code code); // 0 "خير", 1 "بلي"
QString rentKind(Code code); // TaxReturnRentType: 0 first-hand, 1 sub-letting, 2 both
QString nationality(Code code); // TaxPayerNationality
QString sex(Code code); // MaleOrFemaleFlag: 0 female, 1 male
QString paymentForm(Code code); // HelpFlag1..4: 0 cash, 1 non-cash
QString supportType(Code code); // HelpType1..4: 0..2 printed as "1".."3"
// "" for an original declaration (no earlier trace code), else by PrintType.
QString typeCaption(const QString &earlierTraceCode, Code printType);

// From the reference tables.
QString provinceName(Code index); // 0..30
QString countryName(Code code); // 0..239, 98 is Iran
QString directorateName(Code code); // the directorate codes, and 39 for large taxpayers

} // namespace ReportLookups
