#pragma once

#include <QTextStream>

class DeclarationLock;

// A command that writes a declaration first removes what interrupted saves left in its folder
// and then takes the declaration's lock. False, with the holder named on err, when another
// program holds it: the command then exits with ExitCode::Locked.
bool lockForWriting(DeclarationLock &lock, const QString &headerPath, QTextStream &err);
