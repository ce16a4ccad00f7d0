#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <initializer_list>

class QWidget;

// The checks the entry form runs when the user leaves a field. A check runs only for a move to
// another field of the form (not a switch of window or a menu), while the form takes input (see
// setActive), and never inside another check: the focus a check moves back, or the message box it
// shows, is no exit of its own. Every page registers its fields here, so that guard is one.
class FieldExits : public QObject
{
    Q_OBJECT

public:
    explicit FieldExits(QObject *parent);

    // When checks run at all (the form has opened, is shown and its declaration can change).
    void setActive(std::function<bool()> active) { m_active = std::move(active); }

    // Leaving `field` runs `check`. One check per field: a later one replaces it.
    void watch(QWidget *field, std::function<void()> check);
    // Leaving any of `fields` runs `check` on the field left.
    void watch(std::initializer_list<QWidget *> fields, const std::function<void(QWidget *)> &check);

    // Runs `action` as a check: exits it causes run no checks.
    void runAsCheck(const std::function<void()> &action);
    // A check is running now.
    bool checking() const { return m_depth > 0; }
    // Gives `field` the focus back once the event that moved it away has been handled, with its
    // text selected; the field left then runs no check (no message ping-pong between two fields).
    void focusLater(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_active;
    QHash<QObject *, std::function<void()>> m_checks;
    int m_depth = 0;
};
