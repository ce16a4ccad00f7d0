#pragma once

// Printing helpers shared by the report tests: a declaration printed to a PDF file, and one
// page drawn on a recording device so that the texts and their rectangles can be checked.

#include "RecordingPaintDevice.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/ReportCanvas.h"

#include <QDebug>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

// Prints a declaration to a PDF inside dir and returns its path (empty on failure).
inline QString printPdf(const QTemporaryDir &dir, const TdmTaxreturn &dm, const QString &name = QStringLiteral("out.pdf"))
{
    const QString path = dir.filePath(name);
    QString error;
    if (!DeclarationReport::printToPdf(dm, path, &error)) {
        qWarning() << error;
        return {};
    }
    return path;
}

// Draws one page of the declaration on a recording device.
inline std::unique_ptr<RecordingPaintDevice> recordPage(const DeclarationSnapshot &data, int page)
{
    const auto plan = DeclarationReport::plan(data);
    if (page < 1 || page > int(plan.size()))
        qFatal("no page %d", page);
    auto dev = std::make_unique<RecordingPaintDevice>();
    QPainter p(dev.get());
    SheetTextCache cache;
    const auto &pp = plan[size_t(page - 1)];
    DeclarationReport::drawPage(
        p, data, pp, page, int(plan.size()), DeclarationReport::printableSize(pp.orientation), cache);
    p.end();
    return dev;
}
