// The declaration list: scanning, filling the grid, selecting a row and editing it.
#include "app/DeclarationFiles.h"
#include "app/DeclarationHistory.h"
#include "app/DeclarationListing.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "app/ui/EntryFormLauncher.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/EntryFilesPrompts.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const char16_t *const kTitles[] = {MainTexts::kColRow, MainTexts::kColName, MainTexts::kColCode,
    MainTexts::kColDirectorate, MainTexts::kColStatus, MainTexts::kColTrace, MainTexts::kColKind, MainTexts::kColYear};

} // namespace

int TfrmMain::gridRowCount() const
{
    return StrGridShow->rowCount();
}

int TfrmMain::selectedGridRow() const
{
    return StrGridShow->currentRow();
}

QString TfrmMain::gridText(int row, int column) const
{
    const QTableWidgetItem *item = StrGridShow->item(row, column);
    return item ? item->text() : QString();
}

void TfrmMain::setGridText(int row, int column, const QString &text)
{
    QTableWidgetItem *item = StrGridShow->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        StrGridShow->setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(text);
}

void TfrmMain::fitGridColumns()
{
    // Each column is as wide as its longest text, so nothing is cut; room left over is shared
    // in the proportions of the form's widths. Texts too long for the grid make it scroll sideways.
    static const int formWidths[] = {28, 128, 75, 113, 180, 71, 62, 75};
    const QFontMetrics fm(StrGridShow->font());
    int natural[8];
    int total = 0;
    // The view's own size hint counts the style's cell margins, which a text width alone
    // misses (a trace code then lost its last digits to an ellipsis).
    const QAbstractItemView *view = StrGridShow;
    for (int c = 0; c < 8; ++c) {
        natural[c] = 0;
        for (int r = 0; r < StrGridShow->rowCount(); ++r)
            natural[c] = std::max(natural[c], fm.horizontalAdvance(gridText(r, c)));
        natural[c] = std::max(natural[c] + 8, view->sizeHintForColumn(c));
        total += natural[c];
    }
    const int available = StrGridShow->contentsRect().width()
        - (StrGridShow->verticalScrollBar()->isVisible() ? StrGridShow->verticalScrollBar()->width() : 0);
    const int extra = std::max(0, available - total);
    int given = 0;
    for (int c = 0; c < 8; ++c) {
        const int share = c == 7 ? extra - given : extra * formWidths[c] / 732;
        given += share;
        StrGridShow->setColumnWidth(c, natural[c] + share);
    }
}

void TfrmMain::clearGrid(int rowCount)
{
    // Every listing starts from empty cells, so no text of an earlier taxpayer can remain.
    m_selectingSilently = true;
    StrGridShow->clearContents();
    StrGridShow->setRowCount(rowCount);
    for (int c = 0; c < 8; ++c) {
        setGridText(0, c, t(kTitles[c]));
        StrGridShow->item(0, c)->setBackground(QColor(0xe8, 0xf1, 0xfa));
    }
    fitGridColumns();
    m_selectingSilently = false;
}

void TfrmMain::selectGridRowSilently(int row)
{
    m_selectingSilently = true;
    // Not selectRow(): right to left, it looks for a column under the viewport's far edge,
    // which is empty when the columns are narrower than the grid, and loses the current row.
    StrGridShow->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selectingSilently = false;
}

void TfrmMain::RecurseFolders(const QString &folder)
{
    const DeclarationScan scan = DeclarationListing::RecurseFolders(folder);
    ListBox_Ok.clear();
    list_FileNameOk.clear();
    ListBox1 = scan.paths;
    list_FileName = scan.names;
}

void TfrmMain::ListDeclarations(const QString &folder, ListCaller caller)
{
    SkipCount = 0;
    DeclarationListing listing(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance());
    const DeclarationListingResult result
        = listing.ListDeclarations(folder, m_searchPostalCode, caller != ListCaller::NewDeclaration);

    ListBox1 = result.scan.paths;
    list_FileName = result.scan.names;
    ListBox_Ok.clear();
    list_FileNameOk.clear();
    SkipCount = short(result.skipCount);

    clearGrid(1 + int(result.rows.size()));
    for (const DeclarationRow &row : result.rows) {
        ListBox_Ok << row.path;
        list_FileNameOk << row.fileName;
        const QString cells[] = {QString::number(row.row), row.name, row.code, row.directorate, row.status,
            row.traceCode, row.kind, row.year};
        for (int c = 0; c < 8; ++c)
            setGridText(row.row, c, cells[c]);
    }
    fitGridColumns();

    // The derivation commands follow the row the user selects, not the row a listing selects.
    lb_repair->setEnabled(false);
    lb_Eslahi->setEnabled(false);
    if (ListBox_Ok.isEmpty()) {
        // Nothing listed: no command may act on a declaration left over from before.
        setRowCommandsEnabled(false);
    } else {
        selectGridRowSilently(1);
        lbEntry->setEnabled(true);
        lbPrint->setEnabled(true);
        if (caller != ListCaller::Derivation) {
            lbTranferUnSign->setEnabled(true);
            lbTranferSign->setEnabled(true);
        } else {
            lbTranferUnSign->setEnabled(false);
            lbTranferSign->setEnabled(false);
        }
    }

    if (!result.unreadable.isEmpty()) {
        MessageDlgRtl(
            u"فايل هاي زير خوانده نشد و در فهرست نيامد:\n"_s + result.unreadable.join(u'\n'), u"خطا"_s, mtError, mbOK);
    }
    if (caller == ListCaller::Search && result.scan.paths.isEmpty())
        MessageDlgRtl(t(MainTexts::kNothingFound), t(MainTexts::kAttention), mtInformation, mbOK);
    else if (caller == ListCaller::Search && result.rows.empty() && result.unreadable.isEmpty())
        MessageDlgRtl(t(MainTexts::kNothingOnPostalCode), t(MainTexts::kAttention), mtInformation, mbOK);
}

QString TfrmMain::SignedRowNotice(const QString &declarationPath) const
{
    // The flag is read from the row's own file: the data module holds no declaration, or
    // another one, while the list is shown.
    DeclarationListing listing(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance());
    if (listing.signFlagOf(declarationPath) == u"1"_s)
        return t(MainTexts::kInformSentSigned);
    return t(MainTexts::kInformSentUnsigned);
}

void TfrmMain::StrGridShowClick()
{
    const int row = selectedGridRow();
    if (gridRowCount() <= 1 || row <= 0 || row > ListBox_Ok.size())
        return;
    m_current = DeclarationPaths::of(ListBox_Ok[row - 1]);
    if (!gridText(row, 5).isEmpty()) {
        lbTranferUnSign->setEnabled(false);
        lbTranferSign->setEnabled(false);
        lb_inform->setText(SignedRowNotice(ListBox_Ok[row - 1]));
        lb_repair->setEnabled(true);
        lb_Eslahi->setEnabled(true);
    } else {
        lb_repair->setEnabled(false);
        lb_Eslahi->setEnabled(false);
        lbTranferUnSign->setEnabled(true);
        lbTranferSign->setEnabled(true);
        lb_inform->setText(t(MainTexts::kInformUnsent));
    }
}

void TfrmMain::lbEntryClick()
{
    editSelectedDeclaration(nullptr);
}

void TfrmMain::editSelectedDeclaration(const CheckLocation *where)
{
    SkipCount = 0;
    MainMode = 3;
    const int row = selectedGridRow();
    if (gridRowCount() <= 1 || row <= 0 || row > ListBox_Ok.size())
        return;

    TdmTaxreturn &dm = TdmTaxreturn::instance();
    SelectedGridRow = short(row);
    // The companions live beside the declaration they were listed with.
    const QString folder = QFileInfo(ListBox_Ok[row - 1]).absolutePath();
    const QString name = list_FileNameOk[row - 1];
    m_current = {ListBox_Ok[row - 1], DeclarationFiles::ownerFilePath(folder, name),
        DeclarationFiles::tempFilePath(folder, name)};

    dm.qEstate.close();
    dm.qOwnerInfo.close();
    if (!openDeclarationSet(m_current.estateFile))
        return;
    dm.qEstate.first();
    const qint64 nationality
        = dm.qEstate.isNull(u"TaxPayerNationality") ? -1 : dm.qEstate.asInteger(u"TaxPayerNationality");
    if (nationality != 0 && nationality != 1) {
        dm.qOwnerInfo.close();
        return;
    }
    dm.qOwnerInfo.first();

    const EntryHandBack handBack = openEntryForm(this, m_current, where);

    dm.qOwnerInfo.close();
    WriteBackEditedTexts(handBack);
}

bool TfrmMain::openDeclarationSet(const QString &headerPath)
{
    TdmTaxreturn &dm = TdmTaxreturn::instance();
    DeclarationSet set(headerPath);
    const auto read = set.load(&dm.qEstate, &dm.qOwnerInfo);
    if (read && dm.qEstate.active() && dm.qOwnerInfo.active()) {
        if (!set.notice().isEmpty())
            MessageDlgRtl(set.notice(), u"توجه"_s, mtWarning, mbOK);
        return true;
    }
    dm.qEstate.close();
    dm.qOwnerInfo.close();
    // Instead of only refusing: the last version of the declaration that can still be read.
    const auto entry = DeclarationHistory(headerPath).lastReadable();
    if (!entry) {
        MessageDlgRtl(read.error(), u"خطا"_s, mtError, mbOK);
        return false;
    }
    if (!EntryFilesPrompts::askRestore(read.error(), entry->time))
        return false;
    DeclarationLock lock(headerPath);
    Expected<> restored = Failure {lock.holderText()};
    if (lock.tryLock())
        restored = DeclarationHistory(headerPath).restore(entry->id);
    if (restored)
        restored = DeclarationSet(headerPath).load(&dm.qEstate, &dm.qOwnerInfo);
    if (restored)
        return true;
    MessageDlgRtl(restored.error(), u"خطا"_s, mtError, mbOK);
    dm.qEstate.close();
    dm.qOwnerInfo.close();
    return false;
}

void TfrmMain::WriteBackEditedTexts(const EntryHandBack &handBack)
{
    if (SelectedGridRow <= 0 || SelectedGridRow >= gridRowCount())
        return;
    if (!handBack.taxPayerName.isEmpty())
        setGridText(SelectedGridRow, 1, handBack.taxPayerName);
    if (!handBack.directorateName.isEmpty())
        setGridText(SelectedGridRow, 3, handBack.directorateName);
    if (!handBack.declarationType.isEmpty())
        setGridText(SelectedGridRow, 6, handBack.declarationType);
    fitGridColumns();
}
