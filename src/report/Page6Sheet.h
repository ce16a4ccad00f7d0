#pragma once

#include "report/ReportSheet.h"

// Page 6: table 3 continued, the totals over all properties.
class Page6Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(const ReportPage &page, int index) const override;
};
