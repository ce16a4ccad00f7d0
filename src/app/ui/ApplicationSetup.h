#pragma once

#include <QLockFile>

#include <memory>

class QApplication;

namespace ApplicationSetup {

// Right-to-left layout and the Persian font for every window; the wheel leaves unfocused
// choice and spin boxes alone.
void applyLookAndFeel(QApplication &app);
// Qt's own texts (file and print dialogs, standard buttons) in Persian, from Qt's translations;
// false when the system has none installed. applyLookAndFeel loads them too.
bool installQtTranslations(QApplication &app);
// One running copy per data folder, so two copies never write the same declaration.
// nullptr when another copy holds the folder.
std::unique_ptr<QLockFile> lockDataFolder();

} // namespace ApplicationSetup
