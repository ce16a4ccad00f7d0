/*
 * Keeps the declaration-kind combo box in step with qEstate and shows the trace-code edit only for
 * the two kinds that follow an earlier declaration (indices 1 and 2). load() sets the kind from
 * the stored fields when the form opens. User choices run cmb_EzhTypeChange only after setOpened()
 * and only while the declaration is not sent.
 */
#include "entry/ui/DeclarationKindChoice.h"

#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/EntrySession.h"
#include "entry/ui/EntryPageTools.h"
#include "entry/ui/TDataBinder.h"
#include "entry/ui/TEntryInputFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

DeclarationKindChoice::DeclarationKindChoice(EntrySession &session, QComboBox *kind, QLabel *traceLabel,
    QLineEdit *traceCode, const EntryPageTools &tools, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_kind(kind)
    , m_traceLabel(traceLabel)
    , m_traceCode(traceCode)
{
    // The trace code is bound to ResField5 and accepts only numbers.
    tools.binder.bind(traceCode, &session.dm().qEstate, u"ResField5"_s);
    tools.input.install({traceCode}, KeyRule::Number);
    // The user's choice runs its rule; a choice set by code does not.
    connect(kind, &QComboBox::activated, this, [this] {
        if (m_opened && !m_session.isSent())
            cmb_EzhTypeChange();
    });
}

int DeclarationKindChoice::kind() const
{
    return m_kind->currentIndex();
}

bool DeclarationKindChoice::showTraceCode()
{
    const int k = kind();
    // Any other index, including -1 for no selection, hides and disables the trace code.
    const bool followCode = k == 1 || k == 2;
    m_traceLabel->setVisible(followCode);
    m_traceCode->setVisible(followCode);
    m_traceCode->setEnabled(followCode);
    return followCode;
}

void DeclarationKindChoice::load()
{
    TClientDataSet &estate = m_session.dm().qEstate;
    m_kind->setCurrentIndex(declarationKindOnOpening(estate.asString(u"ResField5"), estate.isNull(u"ResField5"),
        int(estate.asInteger(u"PrintType")), estate.isNull(u"PrintType")));
    // A following kind, or a sent declaration, leaves the stored fields as they are.
    if (showTraceCode() || m_session.isSent())
        return;
    // For an initial kind the trace code is emptied and PrintType and ResField8 are set to 1. The
    // record is posted and then put back into edit.
    estate.edit();
    m_traceCode->clear();
    estate.setValue(u"ResField5", QString());
    estate.setValue(u"PrintType", 1);
    estate.setValue(u"ResField8", u"1"_s);
    estate.post();
    estate.edit();
}

void DeclarationKindChoice::setSent(bool sent)
{
    m_kind->setEnabled(!sent);
    // The follow code stays off for an initial declaration.
    m_traceCode->setEnabled(!sent && !m_traceCode->isHidden());
}

void DeclarationKindChoice::cmb_EzhTypeChange()
{
    TClientDataSet &e = m_session.dm().qEstate;
    e.edit();
    // A following kind only starts editing; an initial one also clears the code and posts.
    if (!showTraceCode()) {
        m_traceCode->clear();
        e.post();
        e.edit();
    }
}
