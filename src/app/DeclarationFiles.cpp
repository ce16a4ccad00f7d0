/*
 * Maps a declaration file name to its "MK" and "TM" companions and tells declaration files apart
 * from companions. companionPath tries the exact name, then a case-insensitive match among the
 * folder's files, then falls back to the exact name. The owner and temp helpers and
 * DeclarationPaths::of resolve existing files through it, while DeclarationPaths::created only
 * joins strings and never looks at the disk.
 */
#include "app/DeclarationFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DeclarationFiles {

bool isDeclarationFileName(const QString &fileName)
{
    if (!fileName.endsWith(u".tst"_s, Qt::CaseInsensitive))
        return false;
    // For example "mk12.TST" and "Tm12.tst" are rejected while "12.tst" is accepted.
    return !fileName.startsWith(QStringView(kOwnerPrefix), Qt::CaseInsensitive)
        && !fileName.startsWith(QStringView(kTempPrefix), Qt::CaseInsensitive);
}

QString companionPath(const QString &folder, const QString &prefix, const QString &declarationName)
{
    const QDir dir(folder);
    const QString wanted = prefix + declarationName;
    // The exact spelling is tried first, so the common case needs no folder listing.
    if (QFileInfo::exists(dir.filePath(wanted)))
        return dir.filePath(wanted);
    // Compared by hand: a name filter would read "[" or "*" in a file name as a pattern.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    // With no match, the path keeps the program's own spelling and may not exist yet.
    return dir.filePath(wanted);
}

QString ownerFilePath(const QString &folder, const QString &declarationName)
{
    return companionPath(folder, QString::fromUtf16(kOwnerPrefix), declarationName);
}

QString tempFilePath(const QString &folder, const QString &declarationName)
{
    return companionPath(folder, QString::fromUtf16(kTempPrefix), declarationName);
}

} // namespace DeclarationFiles

DeclarationPaths DeclarationPaths::of(const QString &estateFile)
{
    const QFileInfo info(estateFile);
    // Taking the absolute path resolves the companions in the file's own folder even when
    // estateFile is relative.
    const QString folder = info.absolutePath();
    return {estateFile, DeclarationFiles::ownerFilePath(folder, info.fileName()),
        DeclarationFiles::tempFilePath(folder, info.fileName())};
}

DeclarationPaths DeclarationPaths::created(const QString &folder, const QString &declarationName)
{
    // Joined as given: callers pass the folder with its closing separator, as listed.
    return {folder + declarationName, folder + QString::fromUtf16(DeclarationFiles::kOwnerPrefix) + declarationName,
        folder + QString::fromUtf16(DeclarationFiles::kTempPrefix) + declarationName};
}
