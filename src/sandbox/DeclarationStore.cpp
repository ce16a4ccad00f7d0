#include "DeclarationStore.h"

#include "common/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

bool DeclarationStore::open(const QString &dataDir, QString *error)
{
    m_dir = dataDir + u"/declarations"_s;
    if (!PrivateFiles::makeFolder(m_dir)) {
        *error = u"cannot create %1"_s.arg(m_dir);
        return false;
    }
    const QDir dir(m_dir);
    // Unreadable files and files without hashedData are skipped rather than failing the start.
    for (const QString &name : dir.entryList({u"*.json"_s}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        const QString hash = o.value(u"hashedData"_s).toString();
        if (!hash.isEmpty())
            m_accepted.insert(hash);
    }
    return true;
}

bool DeclarationStore::save(const QString &traceCode, const QJsonObject &declaration, QString *error)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves no partial file; a
    // repeated trace code overwrites the earlier file.
    QSaveFile out(m_dir + u'/' + traceCode + u".json"_s);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    out.setPermissions(PrivateFiles::kFileMode);
    out.write(QJsonDocument(declaration).toJson());
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    m_accepted.insert(declaration.value(u"hashedData"_s).toString());
    return true;
}

void DeclarationStore::keepPending(const QString &hashedData, const QJsonObject &declaration)
{
    // A second declaration with the same digest replaces the first one waiting.
    m_pending.insert(hashedData, declaration);
}

std::optional<QJsonObject> DeclarationStore::takePending(const QString &hashedData)
{
    const auto it = m_pending.find(hashedData);
    if (it == m_pending.end())
        return std::nullopt;
    QJsonObject o = it.value();
    m_pending.erase(it);
    return o;
}
