#pragma once

#include <functional>

class QWidget;

// Opens the entry form modally over owner for the declaration named by the shared state
// (CurrentEstateFile, CurrentOwnerFile, CurrentTempFile) and returns when it has closed.
// The one place where the main window's flows reach the entry form.
void openEntryForm(QWidget *owner);

// Tests put a stand-in for the form here; an empty function restores the real form.
void setEntryFormOpener(std::function<void(QWidget *)> opener);
