#include "common/ui/MessageDlgRtl.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

int MessageDlgRtl(const QString &text, const QString &title, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    return prompter().message(PromptMessage{text, title, kind, buttons});
}

int showMessageDialog(const PromptMessage &msg)
{
    QMessageBox box(QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(msg.title);
    box.setText(msg.text);
    switch (msg.kind) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button { TMsgDlgBtn bit; const char16_t *caption; int result; QMessageBox::ButtonRole role; };
    static const Button buttons[] = {
        {mbYes, u"بله", mrYes, QMessageBox::YesRole},       {mbNo, u"خير", mrNo, QMessageBox::NoRole},
        {mbOK, u"تاييد", mrOk, QMessageBox::AcceptRole},    {mbCancel, u"انصراف", mrCancel, QMessageBox::RejectRole},
        {mbAbort, u"خاتمه", mrAbort, QMessageBox::RejectRole}, {mbRetry, u"دوباره", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, u"ناديده", mrIgnore, QMessageBox::AcceptRole}, {mbAll, u"همه", mrAll, QMessageBox::AcceptRole},
        {mbNoToAll, u"همگي خير", mrNoToAll, QMessageBox::NoRole},
        {mbYesToAll, u"همگي بله", mrYesToAll, QMessageBox::YesRole},
    };
    QHash<QAbstractButton *, int> results;
    for (const Button &b : buttons) {
        if (msg.buttons & b.bit)
            results.insert(box.addButton(QString::fromUtf16(b.caption), b.role), b.result);
    }
    if (results.isEmpty())
        results.insert(box.addButton(u"تاييد"_s, QMessageBox::AcceptRole), mrOk);
    box.exec();
    return results.value(box.clickedButton(), mrCancel);
}
