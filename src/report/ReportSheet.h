#pragma once

#include "report/ReportCanvas.h"

#include <QPageLayout>
#include <QString>

#include <initializer_list>

class DeclarationSnapshot;

// One physical page being drawn.
struct ReportPage {
    const ReportCanvas &canvas;
    const DeclarationSnapshot &data;
    int number; // 1-based over the whole document
    int count; // pages of the whole document
};

// A label cell and its value cell, laid out right to left.
struct SheetField {
    QString label;
    QString value;
    qreal labelWidth;
    qreal valueWidth; // 0: up to the end of the row; negative: a caption alone
};

// One sheet of the printed declaration. Each sheet draws itself from the snapshot and applies
// its own rule (draft mark, emblems, bar code, signature mark) before it is put on paper.
class ReportSheet
{
public:
    virtual ~ReportSheet() = default;
    virtual QPageLayout::Orientation orientation() const = 0;
    // Physical pages the sheet takes (the property sheet takes one per property row).
    virtual int pages(const DeclarationSnapshot &) const { return 1; }
    virtual void draw(const ReportPage &page, int index) const = 0;

protected:
    static constexpr qreal kInset = 3.5; // content starts this far inside the page frame
    static constexpr qreal kMinValuePoints = 6.0; // smallest legible size of a printed value

    static SheetTextStyle labelStyle();
    static SheetTextStyle valueStyle();
    static SheetTextStyle titleStyle();

    // The thin double frame round the printable area.
    static void drawPageFrame(const ReportPage &page);
    // The header of pages 2 to 7: name, trace code, date sent, page n of m and the type
    // caption. Returns the y below it.
    static qreal drawRepeatedHeader(const ReportPage &page);
    // A grey bar with a title, across the content width.
    static void drawTitleBar(
        const ReportPage &page, qreal y, qreal h, const QString &title, qreal x = kInset, qreal w = -1);
    // A row of label/value cells from the right; the last pair with valueWidth 0 stretches.
    static void drawPairs(const ReportPage &page, qreal y, qreal h, std::initializer_list<SheetField> pairs,
        const SheetTextStyle &value = valueStyle());
    // The diagonal draft mark, drawn only while the declaration has no trace code.
    static void drawDraftMark(const ReportPage &page, QStringView text);
    // The certificate picture with its caption under it.
    static void drawSignatureMark(const ReportPage &page, const SheetBox &b);

    static qreal contentWidth(const ReportPage &page) { return page.canvas.width() - 2 * kInset; }
    static QString pageOf(const ReportPage &page);
    static QString typeCaption(const DeclarationSnapshot &data);
};
