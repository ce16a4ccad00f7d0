#pragma once

#include "app/CompletenessCheck.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

// The lines of the completeness check as a list the user can act on: each line says on which
// page, property row and field its cause lies, and a double-click or Enter on it asks for that
// place (lineActivated). Shown by the main window and by the entry form.
class TCheckNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit TCheckNavigator(QWidget *parent = nullptr);

    // Names a field for the user (its label on the form). Without it, or where it gives no
    // name, the field's caption from FieldCaption; the field's own name when neither has one.
    void setFieldCaptions(std::function<QString(const CheckLocation &)> caption);
    // Shows the lines of a check; a complete declaration shows that nothing is left.
    void setResult(const CompletenessResult &result);
    const CompletenessResult &result() const { return m_result; }
    // The list itself (focus goes there when the panel is shown).
    QListWidget *list() const { return m_list; }

    // "صفحه 4، رديف 2، کدپستي 1234567890، فيلد ..." for a line's place; empty when it has none.
    QString placeText(const CheckLocation &where) const;

Q_SIGNALS:
    void lineActivated(const CheckLocation &where);

private:
    QLabel *m_caption = nullptr;
    QListWidget *m_list = nullptr;
    CompletenessResult m_result;
    std::function<QString(const CheckLocation &)> m_fieldCaption;
};
