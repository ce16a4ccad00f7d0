#pragma once

#include <QString>

// The program's version as the build gives it, "major.minor.release.build"; empty when the
// build gives none.
QString programVersion();
