#pragma once

#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/ReportCanvas.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>

class QAction;
class QKeySequence;
class QLabel;
class QScrollArea;
class QSpinBox;

// The print preview of a prepared declaration: page by page, each page in its own orientation
// (the stock preview shows every page in the orientation of the last one and would cut the
// landscape sheets), with printing, page setup, zoom, page navigation and saving as PDF.
class TPrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintPreviewDialog(const DeclarationSnapshot &data, QWidget *parent = nullptr);
    ~TPrintPreviewDialog() override;

    int pageCount() const { return int(m_plan.size()); }
    int currentPage() const { return m_current; } // 1-based
    QPageLayout::Orientation pageOrientation(int page) const;
    qreal zoom() const { return m_zoom; } // 1.0 shows the page at its printed size
    // The page as the preview shows it at the given resolution (white paper, margins included).
    QImage pageImage(int page, qreal dpi);

    // Print and save without asking (the actions ask for the printer or the file first).
    bool printTo(QPrinter &printer, QString *error);
    bool saveAsPdf(const QString &path, QString *error);

    QPrinter &printer() { return m_printer; }

public Q_SLOTS:
    void setCurrentPage(int page);
    void setZoom(qreal zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void print();
    void pageSetup();
    void savePdf();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QAction *addAction(const QString &objectName, const QString &text, const QString &tip, const QKeySequence &shortcut,
        void (TPrintPreviewDialog::*slot)());
    void showPage();
    void updateActions();
    // The zoom the user chose last time, and keeping this one for next time.
    void restoreZoom();
    void rememberZoom() const;
    qreal screenDpi() const;

    DeclarationSnapshot m_data;
    std::vector<DeclarationReport::PagePlan> m_plan;
    SheetTextCache m_cache;
    QPrinter m_printer;
    int m_current = 1;
    qreal m_zoom = 1.0;
    enum class Fit { None, Width, Page } m_fit = Fit::Width;

    class QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_ofLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
};
