// The search panel: taxpayer code and residence postal code, then the listing.
#include "app/DataFolder.h"
#include "app/VersionMarker.h"
#include "app/ui/PostalHalves.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/Cp1256.h"
#include "common/Identifiers.h"
#include "common/ui/EditValidators.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Same conversion as in the panels file: a zero-terminated UTF-16 constant becomes a QString.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Every message shown through this helper is an information box with only OK, titled with
// kAttention.
void attention(const char16_t *text)
{
    MessageDlgRtl(t(text), t(MainTexts::kAttention), mtInformation, mbOK);
}

} // namespace

// The search panel is brought forward and the new-declaration panel is hidden. The trace-code edit
// is hidden here too, since the new-declaration command may have shown it.
void TfrmMain::lbSearchClick()
{
    MainMode = 2;
    // The new-declaration command may have left its own heading here.
    LbInfo->setText(t(MainTexts::kSearchHeading));
    edt_MainTrace->hide();
    Grp_Search->show();
    Btn_TransferOk->setEnabled(true);
    Grp_NewTaxreturn->hide();
}

// Only indexes 0 and 1 change the caption. Any other index, such as -1, leaves the caption and
// btn_help as they were.
void TfrmMain::cmb_TaxpeyarNationalityChange()
{
    if (cmb_TaxpeyarNationality->currentIndex() == 1) {
        lbl_TaxPayerNationality->setText(t(MainTexts::kForeignCodeLabel));
        btn_help->show();
    } else if (cmb_TaxpeyarNationality->currentIndex() == 0) {
        lbl_TaxPayerNationality->setText(t(MainTexts::kNationalCodeLabel));
        btn_help->hide();
    }
}

// The entered text is normalised first, so the validity checks see the digits that will be stored.
// An empty code is not checked here; only an unchosen nationality warns. After a failed check,
// focus goes back to the field.
void TfrmMain::Edt_NationalCodeExit()
{
    const int nationality = cmb_TaxpeyarNationality->currentIndex();
    // Pasted Persian digits are the same code: store them as the digits the code page holds.
    const QString code = Cp1256::normalizeDigits(Edt_NationalCode->text());
    if (code != Edt_NationalCode->text())
        Edt_NationalCode->setText(code);
    if (nationality < 0) {
        attention(MainTexts::kChooseNationality);
    } else if (nationality == 0 && !code.isEmpty() && !CheckNationalCode(code)) {
        attention(MainTexts::kInvalidNationalCode);
        Edt_NationalCode->setFocus(Qt::OtherFocusReason);
    } else if (nationality == 1 && !code.isEmpty() && !CheckForeignNationalCode(code)) {
        attention(MainTexts::kInvalidForeignCode);
        Edt_NationalCode->setFocus(Qt::OtherFocusReason);
    }
}

// Enter or Return moves focus like Tab, and with Shift held it moves backwards. Returning true
// consumes the key. Every other key goes to PostalHalves, along with the order first half, second
// half, then the search button.
bool TfrmMain::postalKeyPress(QLineEdit *half, QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
        return true;
    }
    return PostalHalves::keyPress({Edt_codePosti1, Edt_codePosti2, btn_infoTaxreturn}, half, e);
}

void TfrmMain::Edt_codePosti1Exit()
{
    CheckPostalCodeEdit(Edt_codePosti1);
}

// Leaving the second half checks both halves together, while leaving the first half checks only
// that half.
void TfrmMain::Edt_codePosti2Exit()
{
    CheckPostalCodeEdits(Edt_codePosti1, Edt_codePosti2);
}

// The caller's string is replaced by its normalised form, so btn_infoTaxreturnClick lists the same
// code that was checked. An empty folder path from DataFolder means the code is rejected.
bool TfrmMain::checkSearchCode(QString &code)
{
    // The code names a folder: anything but digits could lead outside the data folder.
    code = Cp1256::normalizeDigits(code);
    if (!DataFolder::taxpayerDir(code).isEmpty())
        return true;
    attention(cmb_TaxpeyarNationality->currentIndex() == 1 ? MainTexts::kInvalidForeignCode
                                                           : MainTexts::kInvalidNationalCode);
    Edt_NationalCode->setFocus(Qt::OtherFocusReason);
    return false;
}

// The checks run in order: a missing code, then a missing postal half, then the folder check. Each
// stops at the first failure and puts focus on the field to fix.
void TfrmMain::btn_infoTaxreturnClick()
{
    SkipCount = 0;
    grp_hlpCodeAtba->hide();
    QString code = Edt_NationalCode->text().trimmed();
    if (code.isEmpty()) {
        attention(MainTexts::kEnterNationalCode);
        Edt_NationalCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Edt_codePosti1->text().trimmed().isEmpty() || Edt_codePosti2->text().trimmed().isEmpty()) {
        attention(MainTexts::kEnterPostalCode);
        Edt_codePosti1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!checkSearchCode(code))
        return;
    // Both halves are joined after normalising, for example "12345" and "67890" give "1234567890".
    // This is the postal code the listing is matched against.
    m_searchPostalCode = Cp1256::normalizeDigits(Edt_codePosti1->text().trimmed())
        + Cp1256::normalizeDigits(Edt_codePosti2->text().trimmed());

    ListDeclarations(DataFolder::taxpayerDir(code), ListCaller::Search);

    Grp_NewTaxreturn->hide();
    Grp_Search->hide();

    // After the listing is built, the version marker is refreshed and qVersion is closed.
    TdmTaxreturn &dm = TdmTaxreturn::instance();
    VersionMarker::refresh(dm, TClientEncryptDecrypt::instance());
    dm.qVersion.close();
}

// Splits a postal code into its halves: the first five characters and the next five. A shorter
// code leaves the second half short or empty, and characters past the tenth are dropped.
void TfrmMain::fillSearchPanel(int nationality, const QString &code, const QString &postalCode)
{
    cmb_TaxpeyarNationality->setCurrentIndex(nationality);
    Edt_NationalCode->setText(code);
    Edt_codePosti1->setText(postalCode.left(5));
    Edt_codePosti2->setText(postalCode.mid(5, 5));
}

// Cancel only hides the panel; the fields keep what was typed.
void TfrmMain::Btn_CancelClick()
{
    Grp_Search->hide();
}
