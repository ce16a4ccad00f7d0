// Figures that explain themselves: each computed line of table 3, each column total and each
// computed figure of tables 1 and 4 and section B says, on hover and on F1, how it was reached
// with the declaration's own numbers (the computing steps' record of themselves).
#include "entry/ui/TfrmEstate.h"

#include "data/TdmTaxreturn.h"
#include "entry/FigureExplanation.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TFigureTips.h"

#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

void TfrmEstate::setUpExplanations()
{
    auto *tips = new TFigureTips(this, [this](const QString &field) { return m_chain->estate().explanation(field); });
    const QStringList figures = DeclarationFigureFields();
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (m_binder->dataSetOf(edit) == &m_dm.qEstate && figures.contains(m_binder->fieldOf(edit)))
            tips->addEdit(edit, m_binder->fieldOf(edit));
    }
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(u"sc_ExplainLine"_s);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this, tips] {
        if (!m_table3->explainFocusedLine())
            tips->show(focusWidget());
    });
}

void TfrmEstate::showExplanations()
{
    m_table3->showExplanations();
    // The declaration's figures as they are now, explained by their steps run once more.
    m_chain->explainDeclaration();
    if (auto *tips = findChild<TFigureTips *>(u"FigureTips"_s, Qt::FindDirectChildrenOnly))
        tips->refresh();
}
