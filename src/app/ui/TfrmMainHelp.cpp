// The main window's help boxes, the clicks that show and hide them, and the users' guide.
#include "app/ui/TFrm_Help_Haghighi.h"
#include "app/ui/THelpBox.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/Settings.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Turns a null-terminated UTF-16 text from MainTexts into a QString.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Places a box of the given width at a point of the window, as tall as its text needs.
void place(THelpBox *box, int x, int y, int width)
{
    // The width is fixed first, so adjustSize works out the height of the word-wrapped labels at
    // that width instead of sizing the box to unwrapped text.
    box->setFixedWidth(width);
    box->adjustSize();
    box->move(x, y);
}

} // namespace

// The three buttons connected at the end must already exist from the earlier build steps. The
// replacement and corrective boxes have no button here: eventFilter opens them on presses on
// img_Asli and img_eslahi.
void TfrmMain::buildHelpBoxes()
{
    const QString helpTitle = t(MainTexts::kHelpTitle);

    grp_hlpCodeAtba = new THelpBox(u"grp_hlpCodeAtba"_s, helpTitle, this);
    grp_hlpCodeAtba->addText(u"lbl_hlpCodeAtba"_s, t(MainTexts::kHelpForeignCode));
    grp_hlpCodeAtba->addText(
        u"lbl_hlpCodeAtbaAddress"_s, Settings::instance().text(SettingKey::HelpForeignCodeAddress), true);
    place(grp_hlpCodeAtba, 16, 150, 300);

    grp_HlpRegister = new THelpBox(u"grp_HlpRegister"_s, helpTitle, this);
    grp_HlpRegister->addText(u"lbl_HlpRegister"_s, t(MainTexts::kHelpRegister));
    grp_HlpRegister->addText(
        u"lbl_HlpRegisterAddress"_s, Settings::instance().text(SettingKey::HelpRegistrationAddress), true);
    place(grp_HlpRegister, 16, 150, 300);

    // Built once and shared by Grp_HelpRepair and Grp_helpEslahi, so both boxes show the same
    // corrective text.
    const QString correctiveText = t(MainTexts::kHelpCorrectiveStart) + t(MainTexts::kHelpCorrectiveRest);

    // No box title; the two bold paragraphs below serve as headings for the two kinds of
    // declaration.
    Grp_HelpRepair = new THelpBox(u"Grp_HelpRepair"_s, QString(), this);
    auto boldTitle = [](QLabel *label) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    };
    boldTitle(Grp_HelpRepair->addText(u"lbl_HelpRepairTitle1"_s, t(MainTexts::kHelpReplacementTitle)));
    Grp_HelpRepair->addText(u"lbl_HelpRepairText1"_s, t(MainTexts::kHelpReplacementText));
    boldTitle(Grp_HelpRepair->addText(u"lbl_HelpRepairTitle2"_s, t(MainTexts::kHelpCorrectiveTitle)));
    Grp_HelpRepair->addText(u"lbl_HelpRepairText2"_s, correctiveText);
    place(Grp_HelpRepair, 8, 128, 400);

    Grp_helpAsli = new THelpBox(u"Grp_helpAsli"_s, t(MainTexts::kHelpReplacementTitle), this);
    Grp_helpAsli->addText(u"lbl_helpAsli"_s, t(MainTexts::kHelpReplacementText));
    // Just above the command group, side by side, so both can be open without covering each other.
    place(Grp_helpAsli, 12, 200, 355);
    // The y of 200 given to place is only provisional. Once adjustSize has set the height, the box
    // moves up so its bottom edge sits at 343: a box 120 pixels tall lands at y 223.
    Grp_helpAsli->move(12, 343 - Grp_helpAsli->height());

    Grp_helpEslahi = new THelpBox(u"Grp_helpEslahi"_s, t(MainTexts::kHelpCorrectiveTitle), this);
    Grp_helpEslahi->addText(u"lbl_helpEslahi"_s, correctiveText);
    // 376 is 12 plus 355 plus a 9-pixel gap, so this box sits beside Grp_helpAsli.
    place(Grp_helpEslahi, 376, 200, 355);
    Grp_helpEslahi->move(376, 343 - Grp_helpEslahi->height());

    connect(btn_help, &QToolButton::clicked, grp_hlpCodeAtba, &THelpBox::popUp);
    connect(btn_helpRegister, &QToolButton::clicked, grp_HlpRegister, &THelpBox::popUp);
    connect(BTN_Repair, &QToolButton::clicked, Grp_HelpRepair, &THelpBox::popUp);
}

// Grp_helpAsli is not hidden here; only presses on grpCommands hide it.
void TfrmMain::hidePanelHelpBoxes()
{
    grp_hlpCodeAtba->hide();
    grp_HlpRegister->hide();
    Grp_helpEslahi->hide();
    Grp_HelpRepair->hide();
}

void TfrmMain::lbHelpClick()
{
    // A modal dialog on the stack: exec blocks until the guide is closed, and the dialog is
    // destroyed on return.
    TFrm_Help_Haghighi help(this);
    help.exec();
}

// Only the first matching branch runs. Branches that return true consume the event; every other
// case falls through to QWidget::eventFilter, so the watched widget still receives the event.
bool TfrmMain::eventFilter(QObject *watched, QEvent *e)
{
    const QEvent::Type type = e->type();
    const bool press = type == QEvent::MouseButtonPress;

    if (type == QEvent::Hide && watched == Grp_NewTaxreturn) {
        // Its help boxes float above the window; they go with their panel.
        grp_hlpCodeAtba->hide();
        grp_HlpRegister->hide();
        Grp_HelpRepair->hide();
    } else if (type == QEvent::Show
        && (watched == Grp_Search || watched == Grp_NewTaxreturn || watched == grp_UserLogin
            || watched == Pn_ControlFields || watched == grp_SendOk)) {
        // Raising the panel on show puts it in front of the grid and the other panels that share
        // the middle area.
        static_cast<QWidget *>(watched)->raise();
    } else if (press && (watched == Grp_NewTaxreturn || watched == Grp_Search || watched == grp_UserLogin)) {
        // The press is not consumed, so the panel still handles it after its help boxes are
        // hidden.
        hidePanelHelpBoxes();
    } else if (press && watched == grpCommands) {
        Grp_helpAsli->hide();
        Grp_helpEslahi->hide();
    } else if (press && watched == lb_inform) {
        Grp_helpEslahi->hide();
    } else if (press && watched == img_Asli) {
        // Consumed, so the press opens only the help box and goes no further.
        Grp_helpAsli->popUp();
        return true;
    } else if (press && watched == img_eslahi) {
        Grp_helpEslahi->popUp();
        return true;
    } else if (watched == ma && (type == QEvent::Enter || type == QEvent::Leave)) {
        QPalette pal = ma->palette();
        // Red while the pointer is over ma, yellow after it leaves.
        pal.setColor(QPalette::WindowText, type == QEvent::Enter ? QColor(Qt::red) : QColor(Qt::yellow));
        ma->setPalette(pal);
    } else if (press && watched == ma) {
        maClick();
        return true;
    } else if (type == QEvent::KeyPress && watched == Edt_NationalCode) {
        auto *key = static_cast<QKeyEvent *>(e);
        // Enter moves to the next control like Tab, and Shift+Enter moves back.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    } else if (type == QEvent::KeyPress && (watched == Edt_codePosti1 || watched == Edt_codePosti2)) {
        // postalKeyPress alone decides whether the key reaches the field.
        return postalKeyPress(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(e));
    } else if (type == QEvent::KeyRelease && watched == Edt_codePosti1) {
        // Checked on key release, when the typed character is already in the text, so the fifth
        // digit moves the focus to the second half.
        if (Edt_codePosti1->text().size() == 5)
            Edt_codePosti2->setFocus(Qt::TabFocusReason);
    } else if (type == QEvent::FocusOut) {
        // Only a move to another control of this window counts as leaving a field; a message
        // box or another window taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The filter runs before the field gets its own focus-out, so each exit handler runs while
        // the field is still being left.
        if (watched == Edt_NationalCode)
            Edt_NationalCodeExit();
        else if (watched == Edt_codePosti1)
            Edt_codePosti1Exit();
        else if (watched == Edt_codePosti2)
            Edt_codePosti2Exit();
    }
    // Events not consumed above, including focus-outs caused by activation or popups, go on to
    // their target unchanged.
    return QWidget::eventFilter(watched, e);
}
