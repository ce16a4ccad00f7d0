#include "entry/ui/FigureExplanations.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntrySession.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Chain.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TFigureTips.h"
#include "entry/ui/Table3Page.h"

#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

FigureExplanations::FigureExplanations(
    EntrySession &session, const TDataBinder &binder, Table3Page &table3, QWidget *form)
    : QObject(form)
    , m_session(session)
    , m_table3(table3)
{
    m_tips
        = new TFigureTips(form, [this](const QString &field) { return m_session.chain().estate().explanation(field); });
    const QStringList figures = DeclarationFigureFields();
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        if (binder.dataSetOf(edit) == &session.dm().qEstate && figures.contains(binder.fieldOf(edit)))
            m_tips->addEdit(edit, binder.fieldOf(edit));
    }
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), form);
    f1->setObjectName(u"sc_ExplainLine"_s);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this, form] {
        if (!m_table3.explainFocusedLine())
            m_tips->show(form->focusWidget());
    });
}

void FigureExplanations::refresh()
{
    m_table3.showExplanations();
    m_session.chain().explainDeclaration();
    m_tips->refresh();
}
