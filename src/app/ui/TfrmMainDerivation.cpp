// Replacement and corrective declarations derived from a sent one. DeclarationDerivation makes
// the copy; the window takes the selected row and lists the taxpayer's declarations again.
#include "app/DeclarationDerivation.h"
#include "app/ui/TfrmMain.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"

void TfrmMain::lb_repairClick()
{
    deriveDeclaration(DeclarationDerivation::Replacement);
}

void TfrmMain::lb_EslahiClick()
{
    deriveDeclaration(DeclarationDerivation::Corrective);
}

void TfrmMain::deriveDeclaration(int printType)
{
    MainMode = 10;
    const int row = selectedGridRow();
    if (gridRowCount() <= 1 || row <= 0 || row > ListBox_Ok.size())
        return;

    DeclarationDerivation derivation(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(ListBox_Ok[row - 1], DeclarationDerivation::Kind(printType));
    if (result.message)
        showFlowMessage(*result.message);
    // A source naming no taxpayer, or a drawn name already in use, changes nothing visible.
    if (result.status != DeclarationDerivation::Result::Created)
        return;
    m_current = result.paths;
    ListDeclarations(result.folder, ListCaller::Derivation);
}
