#pragma once

#include <QString>
#include <QStringList>

class TClientDataSet;

// The taxpayer's registered identity as the authentication service returns it: one text
// holding a comma-separated list of values, each normally in single quotes. The text comes
// from the network, so every position is checked before it is read.
namespace RegistrationText {

// The highest position read; a text with fewer elements is not a registration.
inline constexpr int RequiredElements = 22;

// The text taken apart: split at commas outside quotes and at line breaks, blanks and line
// breaks before an entry skipped, empty entries dropped (later ones move up); an element that
// starts with a single quote becomes the text between its quotes ('' inside is one quote)
// unless that text is empty; every element trimmed. A value sent as '' stays the text "''".
QStringList Elements(QStringView text);

// An element that stands for "no value": the field keeps its default.
bool IsSkipped(const QString &element);

// Fills the taxpayer's identity into the current record of qEstate (in edit mode) from the
// elements. False, with nothing written, when there are fewer than RequiredElements.
// searchPostalCode receives the postal code the declaration was given (empty when skipped).
bool FillEstate(const QStringList &elements, TClientDataSet &qEstate, QString &searchPostalCode);

// The birth date as the declaration stores it: eight digits yyyymmdd become "yyyy/mm/dd";
// any other text is kept as it came.
QString BirthDateText(const QString &element);

} // namespace RegistrationText
