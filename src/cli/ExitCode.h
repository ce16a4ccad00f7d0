#pragma once

// Exit codes of every kelvora-cli command, so a script can tell "refused" from "try later"
// from "we do not know whether the administration holds it".
namespace ExitCode {

inline constexpr int Done = 0;           // done (a send: accepted, trace code printed)
inline constexpr int Refused = 1;        // refused by the service, not sendable, or not readable
inline constexpr int WrongUse = 2;       // wrong arguments or options
inline constexpr int TryLater = 3;       // the service is busy: try again later
inline constexpr int OutcomeUnknown = 4; // a request left but its outcome is not known
inline constexpr int Locked = 5;         // another program holds the declaration's lock

} // namespace ExitCode
