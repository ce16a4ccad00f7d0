// The check navigator of the main window: the completeness check of the chosen declaration,
// its lines in the missing-items panel (also when a send stops on them), and from a line into
// the entry form at its page, row and field.
#include "app/CompletenessCheck.h"
#include "app/ui/EntryFormLauncher.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "data/TdmTaxreturn.h"
#include "entry/ui/TCheckNavigator.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Keeps one widget enabled exactly while another is: the check is there whenever editing is.
class EnabledFollower : public QObject
{
public:
    EnabledFollower(QWidget *leader, QWidget *follower)
        : QObject(follower)
        , m_follower(follower)
    {
        leader->installEventFilter(this);
        follower->setEnabled(leader->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::EnabledChange)
            m_follower->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return false;
    }

private:
    QWidget *m_follower;
};

} // namespace

void TfrmMain::connectCheckNavigator()
{
    new EnabledFollower(lbEntry, lbCheck);
    connect(lbCheck, &TCommandLabel::clicked, this, &TfrmMain::lbCheckClick);
    connect(m_checkNavigator, &TCheckNavigator::lineActivated, this, &TfrmMain::openCheckLine);
}

void TfrmMain::lbCheckClick()
{
    if (SendInProgress || gridRowCount() <= 1 || selectedGridRow() < 1 || !loadDeclarationForSending())
        return;
    TdmTaxreturn &dm = TdmTaxreturn::instance();
    showMissingItems(CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo));
}

void TfrmMain::openCheckLine(const CheckLocation &where)
{
    editSelectedDeclaration(&where);
    // What the user corrected leaves the list; what is still missing stays.
    if (Pn_ControlFields->isVisible() && loadDeclarationForSending()) {
        TdmTaxreturn &dm = TdmTaxreturn::instance();
        showMissingItems(CompletenessCheck::procControl(dm.qEstate, dm.qOwnerInfo));
    }
}

void TfrmMain::showMissingItems(const CompletenessResult &check)
{
    grp_SendOk->hide();
    Mo_NullField->setPlainText(check.lines.join(u'\n'));
    m_checkNavigator->setResult(check);
    Pn_ControlFields->show();
    Pn_ControlFields->raise();
    m_checkNavigator->list()->setFocus(Qt::OtherFocusReason);
}
