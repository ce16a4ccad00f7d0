#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <utility>

class EntrySession;
class TEntryInputFilter;
class QLineEdit;
class QWidget;
struct HeaderControls;

namespace Ui {
class PreparerPage;
} // namespace Ui

// The page of who prepared the declaration: the taxpayer in person or a representative with a
// permit, the finance manager and the auditor. Its edits show fields of qEstate through the
// form's binder; its two choices are its own.
class PreparerPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form.
    PreparerPage(EntrySession &session, QWidget *page);
    ~PreparerPage() override;

    Ui::PreparerPage &ui() const { return *m_ui; }

    // The page's edits with the fields of qEstate they show.
    QList<std::pair<QLineEdit *, const char16_t *>> boundEdits() const;
    // What each of its edits accepts from the keyboard.
    void installInputRules(TEntryInputFilter &input) const;
    // The form has opened: from now on the user's choices run their rules.
    void setOpened() { m_opened = true; }

    // The two choices as the declaration stores them.
    void load();
    // The two choices into the header's controls, for saving.
    void saveChoices(HeaderControls &c) const;

    void cmb_IssuerTypeChange();
    // The taxpayer prepares the declaration in person: the agent is the taxpayer, without a
    // permit. Otherwise the agent's fields are emptied for the representative.
    void SetInfoForAgent(bool copyTaxpayer);
    void cmb_AuditorFlagChange();
    // The Delete key in the auditor's choice: the auditor's kind is "none".
    void cmb_AuditorFlagKeyUp();

private:
    bool takesChoices() const;
    void setPermitOpen(bool open);

    EntrySession &m_session;
    std::unique_ptr<Ui::PreparerPage> m_ui;
    bool m_opened = false;
};
