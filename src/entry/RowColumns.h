#pragma once

#include "common/KeyFilters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The columns of a property row that a person fills in on tables 2 and 3 of the entry form, as
// a spreadsheet of rows shows them: one column per field, headed by its Persian label.
enum class RowColumnKind {
    Text, // typed text under the field's key rule
    Date, // solar date of the tax years
    Choice, // a choice box: its Persian text or its code (the position, from 0)
    Directorate, // a general tax directorate: its name or code
    Province, // name or stored number
    City, // name or code, of the row's province
    County, // name or code, of the row's province
    Priority, // 1 to 30
    PostalCode, // the row's ten-digit postal code
    Amount, // a typed amount of table 3 (whole rials)
};

struct RowColumn {
    QString field; // in qOwnerInfo; for an amount the line's field
    QString label; // the Persian heading
    RowColumnKind kind = RowColumnKind::Text;
    KeyClass keyClass = KeyClass::Any; // of a text column, as the form filters its keys
    int maxLength = 0; // of a text column, as the form's edit takes it
    QString textField; // where a choice's text is kept beside its code
    QStringList choices; // items of a choice, in code order
};

namespace RowColumns {

// Every column, in the order of the form: table 2, then table 3.
const QList<RowColumn> &all();
// The column headed by a Persian label or named by its field (blanks and letter forms of the
// heading do not matter); nullopt for an unknown heading.
std::optional<int> find(const QString &heading);
// What the column takes, in Persian, for the template's explanation.
QString allowedValues(const RowColumn &column);

} // namespace RowColumns
