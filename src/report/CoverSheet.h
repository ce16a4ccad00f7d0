#pragma once

#include "report/ReportSheet.h"

// The cover: letterhead (filed copy only), title, summary of the declaration, the filing
// notice and the signature mark.
class CoverSheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(const ReportPage &page, int index) const override;
};
