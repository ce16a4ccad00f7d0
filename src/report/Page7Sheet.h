#pragma once

#include "report/ReportSheet.h"

// Page 7: table 4 (financial support paid), the declarant's confirmation, the preparer and
// the blocks left for the tax office.
class Page7Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(const ReportPage &page, int index) const override;
};
