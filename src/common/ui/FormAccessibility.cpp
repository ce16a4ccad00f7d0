#include "common/ui/FormAccessibility.h"

#include "common/ui/CaptionBuddies.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

void prepareFormForKeyboardAndReaders(QWidget *root)
{
    for (QToolButton *b : root->findChildren<QToolButton *>()) {
        if (b->autoRaise())
            b->setFocusPolicy(Qt::NoFocus);
    }
    linkCaptionBuddies(root);
    // A paragraph would take its direction from its first letter: an address that starts with
    // a number or a Latin name would then stand at the left.
    for (QPlainTextEdit *memo : root->findChildren<QPlainTextEdit *>()) {
        if (memo->layoutDirection() != Qt::RightToLeft)
            continue;
        QTextOption option = memo->document()->defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        memo->document()->setDefaultTextOption(option);
    }
}
