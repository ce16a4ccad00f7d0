/*
 * Shows a prepared declaration one page at a time as an image in a scroll area, each page drawn by
 * DeclarationReport in its own orientation, and sends it to a printer or a PDF file. Every change
 * of page, zoom or fit mode ends in showPage, which works out the zoom, renders the current page
 * through pageImage and then lets updateActions bring the page box and navigation actions in line.
 * The zoom state lives in m_fit and m_zoom: restoreZoom reads it from the settings before the
 * first showing, and each user change is written back by rememberZoom. The fitted modes are
 * recomputed whenever the dialog is shown or resized.
 */
#include "report/ui/TPrintPreviewDialog.h"

#include "common/Settings.h"
#include "common/ui/MessageDlgRtl.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Zoom is a factor on the page's printed size; every path that sets it clamps it to this range,
// and zoomIn and zoomOut multiply or divide by the step, so from 1.0 three steps in give 1.25,
// 1.5625 and 1.953125.
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 4.0;
constexpr qreal kZoomStep = 1.25;

} // namespace

TPrintPreviewDialog::TPrintPreviewDialog(const DeclarationSnapshot &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_plan(DeclarationReport::plan(data))
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(u"frmPreview"_s);
    setWindowTitle(u"پيش نمايش چاپ اظهارنامه"_s);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(980, 760);
    // Never larger than the screen it opens on.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        resize(size().boundedTo(screen->availableGeometry().size() * 0.92));
    // Read before any widget exists because the first showPage, at the end of the constructor,
    // needs m_fit and m_zoom.
    restoreZoom();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(u"tbPreview"_s);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);

    // The object names given here are what updateActions later looks up to enable and disable the
    // page actions.
    addAction(u"actPrint"_s, u"چاپ"_s, u"چاپ اظهارنامه"_s, QKeySequence::Print, &TPrintPreviewDialog::print);
    addAction(u"actPageSetup"_s, u"تنظيم صفحه"_s, u"تنظيم چاپگر و صفحه"_s, {}, &TPrintPreviewDialog::pageSetup);
    addAction(u"actSavePdf"_s, u"ذخيره PDF"_s, u"ذخيره اظهارنامه به صورت PDF"_s, QKeySequence::Save,
        &TPrintPreviewDialog::savePdf);
    m_toolBar->addSeparator();
    addAction(u"actZoomIn"_s, u"بزرگ نمايي"_s, u"بزرگ نمايي"_s, QKeySequence::ZoomIn, &TPrintPreviewDialog::zoomIn);
    addAction(u"actZoomOut"_s, u"کوچک نمايي"_s, u"کوچک نمايي"_s, QKeySequence::ZoomOut, &TPrintPreviewDialog::zoomOut);
    addAction(u"actFitWidth"_s, u"عرض صفحه"_s, u"نمايش به اندازه عرض صفحه"_s, {}, &TPrintPreviewDialog::fitWidth);
    addAction(u"actFitPage"_s, u"کل صفحه"_s, u"نمايش کل صفحه"_s, {}, &TPrintPreviewDialog::fitPage);
    m_zoomLabel = new QLabel(m_toolBar);
    m_zoomLabel->setObjectName(u"lbZoom"_s);
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_toolBar->addWidget(m_zoomLabel);
    m_toolBar->addSeparator();
    // In a right-to-left window the first page lies to the right.
    addAction(
        u"actFirst"_s, u"اول"_s, u"صفحه اول"_s, QKeySequence::MoveToStartOfDocument, &TPrintPreviewDialog::firstPage);
    addAction(
        u"actPrior"_s, u"قبلي"_s, u"صفحه قبل"_s, QKeySequence::MoveToPreviousPage, &TPrintPreviewDialog::priorPage);
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setObjectName(u"edtPage"_s);
    // The upper bound stays at least 1 so the range holds even for a declaration with no pages.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    m_pageBox->setLayoutDirection(Qt::LeftToRight);
    m_toolBar->addWidget(m_pageBox);
    m_ofLabel = new QLabel(u" از %1 "_s.arg(pageCount()), m_toolBar);
    m_ofLabel->setObjectName(u"lbPageCount"_s);
    m_toolBar->addWidget(m_ofLabel);
    addAction(u"actNext"_s, u"بعدي"_s, u"صفحه بعد"_s, QKeySequence::MoveToNextPage, &TPrintPreviewDialog::nextPage);
    addAction(u"actLast"_s, u"آخر"_s, u"صفحه آخر"_s, QKeySequence::MoveToEndOfDocument, &TPrintPreviewDialog::lastPage);
    // Connected only once the box is set up; updateActions blocks this signal when it writes the
    // page back, so only the user's edits reach setCurrentPage.
    connect(m_pageBox, &QSpinBox::valueChanged, this, &TPrintPreviewDialog::setCurrentPage);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scPages"_s);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(u"imgPage"_s);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_pageLabel);
    // Not resizable: the label keeps the size of the rendered page, and scroll bars appear when it
    // is larger than the view.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);

    // Draws the first page at once; in the fitted modes the view is not sized yet, and showEvent
    // draws it again.
    showPage();
}

TPrintPreviewDialog::~TPrintPreviewDialog() = default;

QAction *TPrintPreviewDialog::addAction(const QString &objectName, const QString &text, const QString &tip,
    const QKeySequence &shortcut, void (TPrintPreviewDialog::*slot)())
{
    QAction *a = m_toolBar->addAction(text);
    a->setObjectName(objectName);
    a->setToolTip(tip);
    a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

QPageLayout::Orientation TPrintPreviewDialog::pageOrientation(int page) const
{
    // Pages out of range, including any page when there are none, are reported as portrait.
    if (page < 1 || page > pageCount())
        return QPageLayout::Portrait;
    return m_plan[size_t(page - 1)].orientation;
}

qreal TPrintPreviewDialog::screenDpi() const
{
    // Falls back to 96 dots per inch when the widget reports no logical resolution.
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

QImage TPrintPreviewDialog::pageImage(int page, qreal dpi)
{
    if (page < 1 || page > pageCount())
        return {};
    const auto &plan = m_plan[size_t(page - 1)];
    const QPageLayout layout = DeclarationReport::pageLayout(plan.orientation);
    // The full sheet, margins included, sets the image size: at 96 dpi a 210 mm edge gives 210 ×
    // 96 / 25.4 ≈ 794 pixels.
    const QSizeF full = layout.fullRect(QPageLayout::Millimeter).size();
    const qreal dotsPerMm = dpi / 25.4;
    QImage img(QSize(qRound(full.width() * dotsPerMm), qRound(full.height() * dotsPerMm)), QImage::Format_RGB32);
    // The resolution is stored in dots per metre, so 96 dpi is recorded as 3780.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // Shifting by the left and top margins lets drawPage work in the printable area's own
    // coordinates, starting at its corner.
    p.translate(m.left() * dotsPerMm, m.top() * dotsPerMm);
    DeclarationReport::drawPage(
        p, m_data, plan, page, pageCount(), DeclarationReport::printableSize(plan.orientation), m_cache);
    p.end();
    return img;
}

void TPrintPreviewDialog::showPage()
{
    if (pageCount() == 0)
        return;
    // The current page's own orientation is used, so a landscape sheet is fitted by its wider
    // edge.
    const QPageLayout layout = DeclarationReport::pageLayout(pageOrientation(m_current));
    const QSizeF full = layout.fullRect(QPageLayout::Inch).size();
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    // With 24 pixels kept free, the fitted zoom is the room divided by the page's screen size at
    // zoom 1: a page 8.27 inches wide at 96 dpi is about 794 pixels, so 976 pixels of room give
    // about 1.23, shown as 123%. Fit to page takes the smaller of the two ratios; with no room yet
    // the previous zoom stays.
    if (m_fit == Fit::Width && room.width() > 0)
        m_zoom = room.width() / (full.width() * screenDpi());
    else if (m_fit == Fit::Page && room.width() > 0 && room.height() > 0)
        m_zoom = std::min(room.width() / (full.width() * screenDpi()), room.height() / (full.height() * screenDpi()));
    // A fit below 0.25 or above 4 is clamped, so the page may then overflow the view or sit with
    // space around it.
    m_zoom = std::clamp(m_zoom, kMinZoom, kMaxZoom);

    // Rendering at the device pixel ratio and tagging the image with it keeps the page sharp on
    // high-density screens, while the label is sized in logical pixels.
    const qreal ratio = devicePixelRatioF();
    QImage img = pageImage(m_current, screenDpi() * m_zoom * ratio);
    img.setDevicePixelRatio(ratio);
    m_pageLabel->setPixmap(QPixmap::fromImage(img));
    m_pageLabel->resize(img.size() / ratio);
    m_zoomLabel->setText(u"%1%"_s.arg(qRound(m_zoom * 100)));
    updateActions();
}

void TPrintPreviewDialog::updateActions()
{
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_current);
    // findChild searches the whole child tree by default, reaching the actions made on the
    // toolbar; the back actions are off on the first page and the forward ones on the last.
    for (const char16_t *name : {u"actFirst", u"actPrior"})
        if (auto *a = findChild<QAction *>(QString::fromUtf16(name)))
            a->setEnabled(m_current > 1);
    for (const char16_t *name : {u"actNext", u"actLast"})
        if (auto *a = findChild<QAction *>(QString::fromUtf16(name)))
            a->setEnabled(m_current < pageCount());
}

void TPrintPreviewDialog::setCurrentPage(int page)
{
    // Out-of-range requests are clamped, so priorPage on page 1 asks for 0 and stays on 1.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    // The page already shown is not redrawn, but the empty-pixmap test still lets the very first
    // request through.
    if (page == m_current && !m_pageLabel->pixmap().isNull())
        return;
    m_current = page;
    showPage();
    m_scroll->verticalScrollBar()->setValue(0);
}

void TPrintPreviewDialog::setZoom(qreal zoom)
{
    // An explicit zoom leaves any fitted mode, so later resizes no longer change it.
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    showPage();
    rememberZoom();
}

void TPrintPreviewDialog::restoreZoom()
{
    // The stored text is "page", "width" or a factor: any positive number becomes a fixed zoom,
    // clamped so a stored 10 opens at 4.0, while "width", an empty value, zero or anything
    // unreadable falls to fit width.
    const QString kept = Settings::instance().text(SettingKey::PreviewZoom);
    bool isFactor = false;
    const qreal factor = kept.toDouble(&isFactor);
    if (kept == u"page"_s) {
        m_fit = Fit::Page;
    } else if (isFactor && factor > 0) {
        m_fit = Fit::None;
        m_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    } else {
        m_fit = Fit::Width;
    }
}

void TPrintPreviewDialog::rememberZoom() const
{
    // A fixed zoom is stored with three decimals, so 1.5625 is kept as "1.563" and comes back as
    // that.
    const QString kept = m_fit == Fit::Width ? u"width"_s
        : m_fit == Fit::Page                 ? u"page"_s
                                             : QString::number(m_zoom, 'f', 3);
    Settings &settings = Settings::instance();
    // An unchanged value is not written, so repeated fits do not rewrite the settings file on each
    // click.
    if (settings.text(SettingKey::PreviewZoom) == kept)
        return;
    settings.setValue(SettingKey::PreviewZoom, kept);
    settings.save(); // written private, as every settings file
}

void TPrintPreviewDialog::zoomIn()
{
    // Starts from the current m_zoom, which after a fit is the fitted value, so zooming out of fit
    // width steps from what is on screen.
    setZoom(m_zoom * kZoomStep);
}

void TPrintPreviewDialog::zoomOut()
{
    setZoom(m_zoom / kZoomStep);
}

void TPrintPreviewDialog::fitWidth()
{
    m_fit = Fit::Width;
    showPage();
    rememberZoom();
}

void TPrintPreviewDialog::fitPage()
{
    m_fit = Fit::Page;
    showPage();
    rememberZoom();
}

void TPrintPreviewDialog::firstPage()
{
    setCurrentPage(1);
}

void TPrintPreviewDialog::priorPage()
{
    setCurrentPage(m_current - 1);
}

void TPrintPreviewDialog::nextPage()
{
    setCurrentPage(m_current + 1);
}

void TPrintPreviewDialog::lastPage()
{
    setCurrentPage(pageCount());
}

void TPrintPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The scroll area learns its size only once the dialog is laid out on screen: fit then,
    // or a first fit against the unsized view opens the page at the smallest zoom.
    if (m_fit != Fit::None)
        QMetaObject::invokeMethod(this, &TPrintPreviewDialog::showPage, Qt::QueuedConnection);
}

void TPrintPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fitted modes depend on the view's size; a fixed zoom keeps its image.
    if (m_fit != Fit::None)
        showPage();
}

bool TPrintPreviewDialog::printTo(QPrinter &printer, QString *error)
{
    // Printed to a file, the declaration is written by the program's own PDF writer, whose
    // text can be searched and copied as it was typed.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return DeclarationReport::printToPdf(m_data, printer.outputFileName(), printer.pageRanges(), error);
    // Every other printer, and a PDF printer with no file name, gets the pages drawn through
    // QPainter.
    return DeclarationReport::render(printer, m_data, error);
}

bool TPrintPreviewDialog::saveAsPdf(const QString &path, QString *error)
{
    return DeclarationReport::printToPdf(m_data, path, error);
}

void TPrintPreviewDialog::print()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    // A cancelled dialog returns before this; failures come back as text and are shown in an error
    // box.
    if (!printTo(m_printer, &error))
        MessageDlgRtl(error, u"خطا"_s, mtError, mbOK);
}

void TPrintPreviewDialog::pageSetup()
{
    // The form is always A4 with its own margins; the setup chooses the printer's paper source
    // and its other settings.
    QPageSetupDialog dialog(&m_printer, this);
    dialog.setLayoutDirection(Qt::RightToLeft);
    // Changes land in m_printer, the printer that print uses later, so the settings chosen here
    // carry over.
    dialog.exec();
}

void TPrintPreviewDialog::savePdf()
{
    // Trimmed so a missing first or last name leaves no stray space; with neither, the suggestion
    // is declaration.pdf.
    const QString name = (m_data.text(u"TaxPayerFirstName") + u' ' + m_data.text(u"TaxPayerLastName")).trimmed();
    const QString suggested = (name.isEmpty() ? u"declaration"_s : name) + u".pdf"_s;
    const QString path
        = QFileDialog::getSaveFileName(this, u"ذخيره اظهارنامه به صورت PDF"_s, suggested, u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    QString error;
    // The extension is added when the name lacks it in any letter case, so "return" becomes
    // "return.pdf" while "Return.PDF" is kept.
    if (!saveAsPdf(path.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? path : path + u".pdf"_s, &error))
        MessageDlgRtl(error, u"خطا"_s, mtError, mbOK);
}
