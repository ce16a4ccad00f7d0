#pragma once

#include <QString>

// Amounts as the printed declaration shows them. The declaration stores its amounts grouped,
// the property rows store plain digits and some shares are numbers, so the sheets would mix
// "1146879503" and "1,146,879,503" in one column. Every amount is printed grouped with ",",
// and an amount that is empty or zero is printed as an empty cell, whichever way it was stored.
namespace PrintedAmount {

// The stored text of an amount as printed; a text that is no number is printed as it is.
QString text(const QString &stored);

} // namespace PrintedAmount
