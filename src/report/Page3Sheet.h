/*
 * Declares page 3 as a portrait sheet whose content Page3Sheet::draw paints.
 */
#pragma once

#include "report/ReportSheet.h"

// Page 3: table 1, the exemptions.
class Page3Sheet final : public ReportSheet
{
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(const ReportPage &page, int index) const override;
};
