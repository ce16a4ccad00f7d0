#pragma once

#include "common/ReferenceTables.h"

#include <QString>

class QComboBox;

// Refills the city combo with the rows of a city range, in table order, and returns the
// combo position of the row whose code is cityCode; -1 when no row of the range has it
// (a city of another province, an empty or damaged code). The combo is left without a
// selection and emits no signal while it is refilled: the caller selects the returned position.
int FillCityCombo(QComboBox *combo, PlaceRange range, const QString &cityCode);
