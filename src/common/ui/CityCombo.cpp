#include "common/ui/CityCombo.h"

#include "common/ReferenceTables.h"

#include <QComboBox>
#include <QSignalBlocker>

int FillCityCombo(QComboBox *combo, PlaceRange range, const QString &cityCode)
{
    if (!combo)
        return -1;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(CityNamesInRange(range));
    // QComboBox selects its first item when filled; a stale selection would look chosen.
    combo->setCurrentIndex(-1);
    return CityPositionInRange(range, cityCode);
}
