#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

class TClientDataSet;

// Starting a declaration from the previous year's: what of a property row lasts from one year
// to the next, and the mark a carried-over row keeps until the user has confirmed it.
//
// The mark lives in a field of the row layout that the program never wrote before and that
// lies beyond the fields sent to the administration and printed: the files keep their layout,
// so older files open as they are (without a mark) and older program versions read the new
// ones, and the payload stays what it was.
namespace CarriedOverRows {

enum class Mark {
    None, // entered this year, or a file from before carrying over
    Unconfirmed, // copied from last year, not yet confirmed by the user
    Confirmed, // copied from last year and confirmed
};

// The row field holding the mark.
inline constexpr QStringView kMarkField = u"FieldTempStr1";

// The lasting facts of a property row: the property (postal code, place, address, plaques,
// area, use, kind, share) and the tenant. Every other field (the contract, the period, the
// amounts and the answers of the year) starts empty.
const QStringList &copiedFields();
bool isCopied(QStringView field);

Mark markOf(const QVariant &stored);
Mark markOf(const TClientDataSet &rows); // of the current row
void setMark(TClientDataSet &rows, Mark mark); // on the current row, which is in edit state
// How table 2 shows the mark under its heading "from last year"; empty for a row that was not
// carried over.
QString markText(const QVariant &stored);

// Appends to rows (open, indexed as the caller wants, without records) a row for every row of
// source that has a postal code, in source's order, with the lasting facts copied, the mark
// Unconfirmed and FId 1 on the first. Returns the number of rows appended.
int appendCarriedOver(const TClientDataSet &source, TClientDataSet &rows);

// The number of rows still waiting for confirmation.
int unconfirmedCount(const TClientDataSet &rows);

} // namespace CarriedOverRows
