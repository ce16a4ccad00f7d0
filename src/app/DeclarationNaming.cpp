/*
 * Builds names for new declaration files and picks one that no file in the taxpayer folder uses
 * yet. FreeDeclarationName draws digit runs through NextDigitRun, which calls the installed source
 * or else DrawDigitRun. It turns each run into a name with DeclarationName and checks that name
 * with InUse.
 */
#include "app/DeclarationNaming.h"

#include "app/DeclarationFiles.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <utility>

using namespace Qt::StringLiterals;

namespace DeclarationNaming {

namespace {

// Function-local static that holds the installed source; it stays empty until setDigitRunSource
// gives one.
DigitRunSource &source()
{
    static DigitRunSource s;
    return s;
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Tries before giving up on finding a free name; with six-digit draws a clash is already rare.
constexpr int FreeNameAttempts = 100;

} // namespace

QString DrawDigitRun()
{
    // The system generator is seeded by the operating system, so two draws in the same
    // clock tick still differ.
    auto *g = QRandomGenerator::system();
    const quint64 a = g->bounded(1000000u);
    const quint64 b = g->bounded(1000000u);
    // Example: a = 123456 and b = 7 give "123456" + "123463"; the numbers have no leading zeros,
    // so the length of the run varies.
    return QString::number(a) + QString::number(a + b);
}

QString NextDigitRun()
{
    return source() ? source()() : DrawDigitRun();
}

DigitRunSource setDigitRunSource(DigitRunSource s)
{
    // Returns the previous source, so a test can put it back.
    return std::exchange(source(), std::move(s));
}

QString DeclarationName(const QString &digits, const QString &taxpayerCode, bool derived)
{
    const QString code = taxpayerCode.trimmed();
    if (!allDigits(digits) || !allDigits(code))
        return {};
    // Example: digits "42", code " 0012345678 " and derived give "E420012.TST".
    return (derived ? u"E"_s : QString()) + digits + code.left(4).trimmed() + u".TST"_s;
}

bool InUse(const QString &folder, const QString &declarationName)
{
    for (const QString &prefix : {QString(), QString::fromUtf16(DeclarationFiles::kOwnerPrefix),
             QString::fromUtf16(DeclarationFiles::kTempPrefix)}) {
        if (QFileInfo::exists(DeclarationFiles::companionPath(folder, prefix, declarationName)))
            return true;
    }
    return false;
}

QString FreeDeclarationName(const QString &folder, const QString &taxpayerCode, bool derived)
{
    for (int attempt = 0; attempt < FreeNameAttempts; ++attempt) {
        const QString name = DeclarationName(NextDigitRun(), taxpayerCode, derived);
        // An unusable code fails on the first draw, so no retries are spent on it.
        if (name.isEmpty())
            return {};
        if (!InUse(folder, name))
            return name;
    }
    return {};
}

} // namespace DeclarationNaming
