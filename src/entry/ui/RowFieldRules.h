#pragma once

#include "entry/ui/EntryPageTools.h"

#include <QObject>

#include <functional>

namespace Ui {
class PropertyRowsPage;
} // namespace Ui

// What the fields of a property row's detail take from the keyboard and check when the user
// leaves them. What the row makes of a field left (saving it, sharing out the exemptions) is
// said by the signals, for the page to do.
class RowFieldRules : public QObject
{
    Q_OBJECT

public:
    // `takesInput` says whether the user's acts are taken (the form has opened, not sent).
    RowFieldRules(Ui::PropertyRowsPage &ui, EntryPageTools tools, std::function<bool()> takesInput, QObject *parent);

Q_SIGNALS:
    // A field was left, or the contract number entered: the row is saved as the fields are.
    void rowToSave();
    // The share was left: it is checked against its type.
    void shareLeft();
    // The area was left (marked when it is zero).
    void areaLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installInputRules();
    void watchExits();
    void ownerNationalCodeExit();
    void contractDateExit();
    void contractTimeExit();
    void areaExit();
    void addressExit();

    Ui::PropertyRowsPage &m_ui;
    EntryPageTools m_tools;
    std::function<bool()> m_takesInput;
};
