#pragma once

#include "entry/EntryInputRules.h"
#include "entry/ui/EntryPageTools.h"

#include <QObject>
#include <QString>

#include <memory>

class EntrySession;
class QLineEdit;
class QWidget;
struct HeaderControls;

namespace Ui {
class TaxpayerPage;
} // namespace Ui

// Page "1": the taxpayer's identity, the period of the declaration, the workplace's address,
// postal code and phones, and the tax office. Its edits show fields of qEstate through the
// form's binder; the postal-code halves, the phone prefixes, the mobile number and the choices
// are its own and are saved into the header.
class TaxpayerPage : public QObject
{
    Q_OBJECT

public:
    // Lays the page's controls out on `page`, a tab of the form, binds its edits, gives them
    // their key rules and watches them being left.
    TaxpayerPage(EntrySession &session, QWidget *page, const EntryPageTools &tools);
    ~TaxpayerPage() override;

    Ui::TaxpayerPage &ui() const { return *m_ui; }

    // The form has opened: from now on the user's choices and keys run their rules.
    void setOpened() { m_opened = true; }

    // The lists of countries, provinces and tax offices, nothing chosen.
    void fillReferenceLists();
    // What the declaration stores outside the bound edits: which identity fields may be typed,
    // the postal code, phones, choices and place.
    void load();
    // The page's own controls into the header's controls, for saving.
    void saveInto(HeaderControls &c) const;
    // The tax office's code as the header stored it, shown once an office is chosen.
    void showDirectorateCode(const QString &code);

    // What closing the form requires of the page, and the field each requirement points at.
    EntryInputRules::CloseIdentity closeIdentity() const;
    QString closeFieldName(EntryInputRules::CloseField field) const;
    // The taxpayer's names as typed, and the chosen tax office (empty when none).
    QString taxpayerName() const;
    QString directorateName() const;

    void Page1Show();
    void Page1Exit();
    void Edt_FromDateExit();
    void Edt_ToDateExit();
    void Edt_codePosti1Exit();
    void Edt_codePosti2Exit();
    void cmb_OrgirChange();

Q_SIGNALS:
    // The page is to be shown (a field of it is refused and gets the focus back).
    void showRequested();
    void saveDue();
    // The form's caption, after the taxpayer's names were left.
    void captionDue(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindEdits();
    void installInputRules();
    void watchExits();
    void setIdentityEditable(bool editable);
    void loadUnboundHeader();
    void loadHeaderPlace();
    void periodDateExit(bool start);
    void phonePrefixExit(QLineEdit *edit, bool fax);
    void phoneNumberExit(QLineEdit *edit);
    void mobileExit();
    void refuse(const EntryMessage &message, QWidget *field);

    EntrySession &m_session;
    EntryPageTools m_tools;
    std::unique_ptr<Ui::TaxpayerPage> m_ui;
    bool m_opened = false;
};
