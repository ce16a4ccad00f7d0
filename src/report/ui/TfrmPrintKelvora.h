#pragma once

#include "report/DeclarationSnapshot.h"
#include "report/PrintSelection.h"

#include <QWidget>

#include <optional>

class TdmTaxreturn;
class TPrintPreviewDialog;

// The report host: created at start-up and never shown. It prepares the printed declaration
// from the datasets and opens its preview.
class TfrmPrintKelvora : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPrintKelvora(QWidget *parent = nullptr);
    ~TfrmPrintKelvora() override;

    // The print command of the main window (lbPrintClick): loads the declaration of the
    // selected row, and when its two files agree prepares the report afresh and shows the
    // preview, modal to owner. A file that cannot be read is reported. True when the preview
    // was shown.
    bool showDeclaration(TdmTaxreturn &dm, const PrintSelection::GridSelection &grid, QWidget *owner = nullptr);

    // Prepares the report from the records current in dm, dropping any earlier preparation.
    void prepareReport(const TdmTaxreturn &dm);
    bool isPrepared() const { return m_prepared.has_value(); }
    int preparedPageCount() const;
    // Opens the preview of the prepared report and returns when it is closed.
    void showPreparedReport(QWidget *owner);
    // Saves the prepared report as PDF.
    bool savePreparedPdf(const QString &path, QString *error) const;

Q_SIGNALS:
    // The preview has been made and is about to be shown modally.
    void previewOpening(TPrintPreviewDialog *preview);

private:
    std::optional<DeclarationSnapshot> m_prepared;
};
