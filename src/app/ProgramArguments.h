#pragma once

#include "common/ProgramHelp.h"

#include <optional>

// The command line of the program with windows. It is read before any window system is
// touched, so that --help and --version answer on a machine without a display.
namespace ProgramArguments {

ProgramHelp help();

// Takes --config FILE into *configFile. Returns the exit code when the call is answered here
// (help, version, wrong use) and nothing when the windows should open.
std::optional<int> read(const QStringList &arguments, QString *configFile);

} // namespace ProgramArguments
