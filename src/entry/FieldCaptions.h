#pragma once

#include <QString>
#include <QStringView>

// The Persian caption of a field as the entry form labels it, without the form: the field of
// the declaration record (inRow false) or of a property row. A line of the completeness check
// names its field by it wherever the list is shown. Empty for a field the form does not show.
QString FieldCaption(QStringView field, bool inRow);
