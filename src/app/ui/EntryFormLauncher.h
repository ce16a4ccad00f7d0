#pragma once

#include "app/DeclarationFiles.h"
#include "entry/EntryHandBack.h"

#include <functional>

class QWidget;
struct CheckLocation;

// Opens the entry form modally over owner on the declaration's files and returns, once it has
// closed, the texts of the list that its saves changed. The one place where the main window's
// flows reach the entry form. With a line of the completeness check, the form opens at its
// page, row and field.
EntryHandBack openEntryForm(QWidget *owner, const DeclarationPaths &paths, const CheckLocation *where = nullptr);

// Tests put a stand-in for the form here; an empty function restores the real form.
using EntryFormOpener = std::function<EntryHandBack(QWidget *owner, const DeclarationPaths &paths)>;
void setEntryFormOpener(EntryFormOpener opener);
