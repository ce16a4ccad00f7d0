#pragma once

#include <QString>

#include <functional>

// Names of new declarations: a run of random digits, then the first four characters of the
// taxpayer code and ".TST"; replacement and corrective declarations carry an "E" in front. The
// three files of one declaration are N, "MK" + N and "TM" + N in the taxpayer folder.
namespace DeclarationNaming {

// A fresh run of decimal digits: a random a, then a + b for a second random b.
QString DrawDigitRun();

// The source of digit runs in force; tests install a fixed one to force a name collision.
// An empty function restores DrawDigitRun.
using DigitRunSource = std::function<QString()>;
QString NextDigitRun();
DigitRunSource setDigitRunSource(DigitRunSource source);

// N for the digits and the taxpayer code (trimmed); empty when either is not all digits.
QString DeclarationName(const QString &digits, const QString &taxpayerCode, bool derived);

// True when any of the three files of N exists in folder, in any letter case (folders copied
// from other systems may carry any case).
bool InUse(const QString &folder, const QString &declarationName);

// A name not yet in use in folder: digit runs are drawn until one is free (a bounded number of
// times). Empty when the code is not all digits or no free name was found.
QString FreeDeclarationName(const QString &folder, const QString &taxpayerCode, bool derived);

} // namespace DeclarationNaming
