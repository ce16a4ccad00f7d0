#include "common/ui/MessageDlgRtl.h"

#include "common/ButtonCaptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *kResultProperty = "modalResult";

struct StandardButton {
    TMsgDlgBtn bit;
    QStringView caption; // the English caption, translated on the way to the screen
    int result;
};

constexpr StandardButton kButtons[] = {
    {mbYes, u"&Yes", mrYes}, {mbNo, u"&No", mrNo}, {mbOK, u"OK", mrOk}, {mbCancel, u"Cancel", mrCancel},
    {mbAbort, u"&Abort", mrAbort}, {mbRetry, u"&Retry", mrRetry}, {mbIgnore, u"&Ignore", mrIgnore},
    {mbAll, u"&All", mrAll}, {mbNoToAll, u"N&o to All", mrNoToAll}, {mbYesToAll, u"Yes to &All", mrYesToAll},
    {mbHelp, u"&Help", mrNone}, // there is no help system: the box just closes
};

QMessageBox::Icon iconOf(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int MessageDlgRtl(const QString &text, const QString &title, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    return prompter().message(PromptMessage {text, title, kind, buttons});
}

std::unique_ptr<QMessageBox> CreateMessageDialog(const PromptMessage &msg, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setWindowTitle(msg.title);
    box->setText(msg.text);
    box->setIcon(iconOf(msg.kind));

    TMsgDlgButtons set = msg.buttons;
    if (!(set & ~mbHelp))
        set |= mbOK; // a box must be closable by a button of its own
    QHash<int, QPushButton *> byBit;
    for (const StandardButton &b : kButtons) {
        if (!(set & b.bit))
            continue;
        // One role for all keeps the buttons in the standard order, mirrored by the layout.
        QPushButton *button = box->addButton(TranslateButtonCaption(b.caption.toString()), QMessageBox::ActionRole);
        button->setProperty(kResultProperty, b.result);
        byBit.insert(b.bit, button);
    }
    // Enter chooses OK, else Yes, else Retry; Escape and the close box choose Cancel, else No,
    // else OK.
    for (TMsgDlgBtn bit : {mbOK, mbYes, mbRetry}) {
        if (QPushButton *b = byBit.value(bit)) {
            box->setDefaultButton(b);
            break;
        }
    }
    if (QPushButton *b = byBit.value(msg.defaultButton))
        box->setDefaultButton(b);
    for (TMsgDlgBtn bit : {mbCancel, mbNo, mbOK}) {
        if (QPushButton *b = byBit.value(bit)) {
            box->setEscapeButton(b);
            break;
        }
    }
    return box;
}

int MessageDialogResult(const QMessageBox &box)
{
    const QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return mrCancel;
    const QVariant result = clicked->property(kResultProperty);
    return result.isValid() ? result.toInt() : mrCancel;
}

int showMessageDialog(const PromptMessage &msg)
{
    const auto box = CreateMessageDialog(msg, QApplication::activeWindow());
    box->exec();
    return MessageDialogResult(*box);
}
