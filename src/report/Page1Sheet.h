#pragma once

#include "report/ReportSheet.h"

// Page 1: the form header with the period and the bar code, the taxpayer's identity and
// postal address.
class Page1Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(const ReportPage &page, int index) const override;
};
