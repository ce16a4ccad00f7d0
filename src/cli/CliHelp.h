#pragma once

#include "cli/CliCommand.h"
#include "common/ProgramHelp.h"

#include <memory>
#include <vector>

// The help texts of kelvora-cli: the program's, listing every command, and one command's.
namespace CliHelp {

inline constexpr char16_t kProgram[] = u"kelvora-cli";

QList<HelpEntry> exitCodes();
ProgramHelp programHelp(const std::vector<std::unique_ptr<CliCommand>> &commands);
QString commandHelp(const CliCommand &command);

} // namespace CliHelp
