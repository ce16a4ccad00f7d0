#pragma once

#include "entry/ExemptionRules.h"
#include "entry/RowImport.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;
class TdmTaxreturn;

// "ورود از فايل": the property rows of a CSV or XLSX file shown before they are imported, every
// refused cell marked with its message. The rows can be imported only when nothing is refused;
// the declaration they give (its record and the new rows, computed) is then result().
class RowImportDialog : public QDialog
{
    Q_OBJECT
public:
    RowImportDialog(const TClientDataSet &estate, TaxYearRange taxYears, QWidget *parent = nullptr);
    ~RowImportDialog() override;

    // Reads the file named in the dialog and shows its rows and problems; true when the rows
    // can be imported.
    bool preview();
    // The declaration with the imported rows, after the dialog was accepted.
    TdmTaxreturn &result() { return *m_result; }
    QList<RowProblem> problems() const { return m_problems; }

private:
    void chooseFile();
    void showSheet(const RowSheet &sheet);
    void markProblems(const RowSheet &sheet);

    const TClientDataSet &m_estate;
    TaxYearRange m_taxYears;
    std::unique_ptr<TdmTaxreturn> m_result;
    QList<RowProblem> m_problems;
    QLineEdit *m_file = nullptr;
    QTableWidget *m_table = nullptr;
    QPlainTextEdit *m_list = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_import = nullptr;
};
