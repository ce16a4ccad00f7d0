#pragma once

#include <functional>

class QWidget;
struct CheckLocation;

// Opens the entry form modally over owner for the declaration named by the shared state
// (CurrentEstateFile, CurrentOwnerFile, CurrentTempFile) and returns when it has closed.
// The one place where the main window's flows reach the entry form. With a line of the
// completeness check, the form opens at its page, row and field.
void openEntryForm(QWidget *owner, const CheckLocation *where = nullptr);

// Tests put a stand-in for the form here; an empty function restores the real form.
void setEntryFormOpener(std::function<void(QWidget *)> opener);
