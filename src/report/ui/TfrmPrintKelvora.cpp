/*
 * Keeps one prepared declaration snapshot taken from the data module and opens the preview dialog
 * on it, or writes it straight to PDF; showDeclaration runs the selection check, then
 * prepareReport, then showPreparedReport.
 */
#include "report/ui/TfrmPrintKelvora.h"

#include "common/ui/MessageDlgRtl.h"
#include "report/DeclarationReport.h"
#include "report/ui/TPrintPreviewDialog.h"

using namespace Qt::StringLiterals;

TfrmPrintKelvora::TfrmPrintKelvora(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrintKelvora"));
    setLayoutDirection(Qt::RightToLeft);
}

TfrmPrintKelvora::~TfrmPrintKelvora() = default;

bool TfrmPrintKelvora::showDeclaration(TdmTaxreturn &dm, const PrintSelection::GridSelection &grid, QWidget *owner)
{
    const PrintSelection::Result r = PrintSelection::prepare(dm, grid);
    // A failed selection is reported to the user; any other outcome that is not a preview returns
    // false without a message.
    if (r.outcome == PrintSelection::Outcome::Failed) {
        MessageDlgRtl(r.error, u"خطا"_s, mtError, mbOK);
        return false;
    }
    if (r.outcome != PrintSelection::Outcome::Preview)
        return false;
    prepareReport(dm);
    showPreparedReport(owner);
    return true;
}

void TfrmPrintKelvora::prepareReport(const TdmTaxreturn &dm)
{
    m_prepared.reset();
    m_prepared = DeclarationSnapshot::take(dm);
}

int TfrmPrintKelvora::preparedPageCount() const
{
    return m_prepared ? int(DeclarationReport::plan(*m_prepared).size()) : 0;
}

void TfrmPrintKelvora::showPreparedReport(QWidget *owner)
{
    if (!m_prepared)
        return;
    // The dialog lives on the stack and exec blocks until it closes; the signal hands listeners
    // the dialog before it runs.
    TPrintPreviewDialog preview(*m_prepared, owner);
    preview.setWindowModality(Qt::ApplicationModal);
    Q_EMIT previewOpening(&preview);
    preview.exec();
}

bool TfrmPrintKelvora::savePreparedPdf(const QString &path, QString *error) const
{
    if (!m_prepared) {
        // The message is filled only when a place for it is given.
        if (error)
            *error = u"اظهارنامه اي براي چاپ آماده نشده است"_s;
        return false;
    }
    return DeclarationReport::printToPdf(*m_prepared, path, error);
}
