#pragma once

#include "report/ReportSheet.h"

// Page 2: section A, the five questions and their answers.
class Page2Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    void draw(const ReportPage &page, int index) const override;
};
