// The taxpayer's own postal code and directorate on page "1".
#include "entry/ui/TfrmEstate.h"

#include "common/ReferenceTables.h"
#include "common/ui/EditValidators.h"
#include "entry/ui/FieldExits.h"

#include "ui_EstatePage1.h"

#include <QKeyEvent>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Hands the events of page 1's postal-code halves to the form.
class PostalCodeEvents : public QObject
{
public:
    PostalCodeEvents(QObject *parent, std::function<bool(QObject *, QEvent *)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

} // namespace

void TfrmEstate::connectOwnerRows()
{
    const auto onUser = [this](QComboBox *combo, void (TfrmEstate::*handler)()) {
        connect(combo, &QComboBox::activated, this, [this, handler] {
            if (m_opened && !isSent())
                (this->*handler)();
        });
    };
    onUser(p1->cmb_Orgir, &TfrmEstate::cmb_OrgirChange);

    auto *events = new PostalCodeEvents(this, [this](QObject *w, QEvent *e) { return postalCodeEvent(w, e); });
    for (QWidget *w : {p1->Edt_codePosti1, p1->Edt_codePosti2})
        w->installEventFilter(events);
}

bool TfrmEstate::postalCodeEvent(QObject *watched, QEvent *event)
{
    // The dialog hides itself after the pages are gone; their widgets still send events.
    if (m_destroying)
        return false;
    switch (event->type()) {
    case QEvent::KeyRelease: {
        // A completed half moves the focus on.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!m_opened || key->text().isEmpty() || !key->text().front().isDigit())
            break;
        if (watched == p1->Edt_codePosti1 && p1->Edt_codePosti1->text().trimmed().size() == 5)
            p1->Edt_codePosti2->setFocus(Qt::TabFocusReason);
        else if (watched == p1->Edt_codePosti2 && p1->Edt_codePosti2->text().trimmed().size() == 5)
            p1->Edt_PreTel->setFocus(Qt::TabFocusReason);
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!m_opened || m_exits->checking() || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason)
            break;
        if (watched == p1->Edt_codePosti1)
            Edt_codePosti1Exit();
        else if (watched == p1->Edt_codePosti2)
            Edt_codePosti2Exit();
        break;
    }
    default: break;
    }
    return false;
}

// ---- Page "1" ------------------------------------------------------------------------------

void TfrmEstate::Edt_codePosti1Exit()
{
    if (!isSent())
        CheckPostalCodeEdit(p1->Edt_codePosti1);
}

void TfrmEstate::Edt_codePosti2Exit()
{
    if (!isSent())
        CheckPostalCodeEdits(p1->Edt_codePosti1, p1->Edt_codePosti2);
}

void TfrmEstate::cmb_OrgirChange()
{
    const int index = p1->cmb_Orgir->currentIndex();
    p1->Edt_Edare->setText(index >= 0 ? EdareKolIndexToCode(index) : QString());
}
