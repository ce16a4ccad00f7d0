#pragma once

#include "entry/AreaExemption.h"

#include <QString>

#include <functional>

// How a row's area exemption (line j in Tehran, k elsewhere) was reached, from the allocation
// that computed it: the row's part of its group's cap, whether the cap limited it, and how the
// cap was shared out among the group's rows in their order of priority. `rowName` names a row
// for the user ("رديف 2"). Empty when the row is not in the allocation.
QString ExplainAreaShare(
    const AreaAllocation &allocation, qint64 rowIdns, const std::function<QString(qint64)> &rowName);

// A row that takes no area exemption: the line stays empty, and why.
QString ExplainAreaExclusion(bool tehran, const QString &reason);
