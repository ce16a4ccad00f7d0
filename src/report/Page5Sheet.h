#pragma once

#include "report/ReportSheet.h"

// Page 5: one block per property row, numbered from 1 — table 2 (tenant and property) and
// table 3 (declared income) of that property.
class Page5Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    // One page per property row; a declaration without rows still prints the sheet once.
    int pages(const DeclarationSnapshot &data) const override;
    void draw(const ReportPage &page, int index) const override;
};
