#pragma once

#include <QString>

// What the entry form hands back to the declaration list once it has closed: the texts of the
// list's columns as the user left them. Empty when nothing was handed back (a sent or unreadable
// declaration, a close the user cancelled).
struct EntryHandBack {
    QString taxPayerName;
    QString directorateName;
    QString declarationType;
};
