#pragma once

#include <QString>

// What the entry form hands back to the list it was opened from once it has closed: the
// texts of the grid row that a save changed (empty when that column did not change).
struct EntryHandBack {
    QString taxPayerName;
    QString directorateName;
    QString declarationType;
};
