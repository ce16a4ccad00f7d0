#pragma once

#include <QDateTime>
#include <QString>

// The local date of an instant in the solar calendar ("1405/09/22"), as the program shows
// every date; empty for an invalid instant.
QString SolarDateText(const QDateTime &instant);
