#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <utility>

class EntrySession;
struct EntryPageTools;
class FieldExits;
class QLineEdit;
class QWidget;
struct HeaderControls;

namespace Ui {
class PreparerPage;
} // namespace Ui

// The page of who prepared the declaration: the taxpayer in person or a representative with a
// permit, the finance manager and the auditor. Its edits show fields of qEstate through the
// form's binder and check the national codes and the permit's date when they are left; its two
// choices are its own.
class PreparerPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form.
    PreparerPage(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~PreparerPage() override;

    Ui::PreparerPage &ui() const { return *m_ui; }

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
    // The page's edits with the fields of qEstate they show.
    QList<std::pair<QLineEdit *, const char16_t *>> boundEdits() const;
    // What each of its edits accepts from the keyboard, and what leaving one checks.
    void installInputRules(const EntryPageTools &tools);
    // A national code left that is not one: the user is told and the focus stays.
    static void nationalCodeExit(QLineEdit *edit, FieldExits &exits);
    bool takesChoices() const;
    void setPermitOpen(bool open);

    EntrySession &m_session;
    std::unique_ptr<Ui::PreparerPage> m_ui;
    bool m_opened = false;
};
