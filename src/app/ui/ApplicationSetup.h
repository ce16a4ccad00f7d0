#pragma once

#include <QLockFile>

#include <memory>

class QApplication;

namespace ApplicationSetup {

// Right-to-left layout and the Persian font for every window.
void applyLookAndFeel(QApplication &app);
// Loads Qt's Persian translation of its own texts; false when the system has none installed.
bool installQtTranslations(QApplication &app);
// One running copy per data folder, so two copies never write the same declaration.
// nullptr when another copy holds the folder.
std::unique_ptr<QLockFile> lockDataFolder();

} // namespace ApplicationSetup
