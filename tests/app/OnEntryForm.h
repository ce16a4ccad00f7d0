#pragma once

// The entry form the main window opens modally, caught once it is on the screen.

#include "entry/ui/TfrmEstate.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

// Runs action on the entry form once the main window has opened it modally; the form is closed
// afterwards as the user closes it. Stops looking when it goes out of scope.
class OnEntryForm
{
public:
    explicit OnEntryForm(std::function<void(TfrmEstate &)> action)
        : m_state(std::make_shared<State>())
    {
        m_state->action = std::move(action);
        poll(m_state);
    }
    ~OnEntryForm() { m_state->done = true; }
    bool came() const { return m_state->came; }
    bool closed() const { return m_state->closed; }

private:
    struct State {
        std::function<void(TfrmEstate &)> action;
        bool came = false;
        bool closed = false;
        bool done = false;
    };
    static void poll(const std::shared_ptr<State> &state)
    {
        QTimer::singleShot(10, [state] {
            if (state->done)
                return;
            auto *form = qobject_cast<TfrmEstate *>(QApplication::activeModalWidget());
            if (!form) {
                poll(state);
                return;
            }
            state->came = true;
            state->done = true;
            state->action(*form);
            state->closed = form->close();
            if (form->isVisible())
                form->reject(); // never leave the test waiting on a refused close
        });
    }
    std::shared_ptr<State> m_state;
};
