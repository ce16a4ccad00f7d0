#pragma once

#include <QString>
#include <QStringView>

// The entry form's pages as the user sees them: each page's tab carries the number of the
// paper form's page ("1" .. "7"). Tells on which page a field of the declaration record or of
// a property row is entered, so that a message can send the user there.
namespace FormPages {

enum class Page : int { Identity, SectionA, Table1, SectionB, Rows, Table3, Table4, Preparer };

// The number on the page's tab.
QString tabTitle(Page page);
// The page of a field of the declaration record (qEstate) or of a property row (qOwnerInfo).
Page pageOfRecordField(QStringView field);
Page pageOfRowField(QStringView field);

} // namespace FormPages
