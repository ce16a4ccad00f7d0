#include "app/DeclarationSet.h"

#include "app/DeclarationFiles.h"
#include "app/DeclarationHistory.h"
#include "app/DeclarationLock.h"
#include "common/PrivateFiles.h"
#include "common/Settings.h"
#include "data/TClientDataSet.h"
#include "transfer/SaveFailure.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

DeclarationSet::SaveHook g_hook;

// A save's temporary beside the file it replaces.
QString temporaryOf(const QString &file)
{
    return file + u".new"_s;
}

PacketContents contentsOf(const TClientDataSet &ds)
{
    PacketContents c;
    c.fields = ds.fieldDefs();
    c.records = ds.records();
    c.nextAutoInc = ds.nextAutoInc();
    return c;
}

bool reached(DeclarationSet::SavePoint point)
{
    return !g_hook || g_hook(point);
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes bytes to path, readable by its owner alone, and syncs them to the disk before anything
// is renamed over them.
bool writeSynced(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.setPermissions(PrivateFiles::kFileMode) && file.write(bytes) == bytes.size() && file.flush()
        && ::fsync(file.handle()) == 0;
    if (written)
        return true;
    const QString detail = file.errorString();
    file.close();
    QFile::remove(path);
    *error = SaveFailure::text(SaveFailure::diagnose(path, bytes.size()), path, detail);
    return false;
}

} // namespace

void DeclarationSet::setSaveHook(SaveHook hook)
{
    g_hook = std::move(hook);
}

DeclarationSet::Paths DeclarationSet::Paths::of(const QString &headerPath)
{
    Paths p;
    const QFileInfo info(headerPath);
    p.folder = info.absolutePath();
    p.name = info.fileName();
    p.files[Header] = QDir(p.folder).filePath(p.name);
    p.files[Rows] = DeclarationFiles::ownerFilePath(p.folder, p.name);
    p.files[Working] = DeclarationFiles::tempFilePath(p.folder, p.name);
    return p;
}

DeclarationSet::Paths DeclarationSet::Paths::in(const QString &otherFolder) const
{
    Paths p = *this;
    p.folder = otherFolder;
    for (QString &file : p.files)
        file = QDir(otherFolder).filePath(QFileInfo(file).fileName());
    return p;
}

quint64 DeclarationSet::generationOf(const PacketContents &contents)
{
    return contents.generation;
}

DeclarationSet::DeclarationSet(const QString &headerPath)
    : m_paths(Paths::of(headerPath))
{
}

std::optional<PacketContents> DeclarationSet::readPart(const QString &path, QString *error)
{
    error->clear();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto &client = TClientEncryptDecrypt::instance();
    auto contents = client.ReadPacketFile(path);
    if (!contents)
        *error = client.lastError();
    return contents;
}

bool DeclarationSet::isComplete(const std::array<std::optional<PacketContents>, PartCount> &parts)
{
    std::optional<quint64> generation;
    for (const auto &part : parts) {
        if (!part)
            continue;
        if (generation && *generation != generationOf(*part))
            return false;
        generation = generationOf(*part);
    }
    return true;
}

bool DeclarationSet::readSet(const Paths &paths, std::array<std::optional<PacketContents>, PartCount> &parts)
{
    for (int i = 0; i < PartCount; ++i) {
        QString error;
        parts[i] = readPart(paths.files[i], &error);
        // The working copy is rebuilt from the rows whenever the form opens: a damaged one
        // does not make the declaration unreadable, the next save replaces it.
        if (!error.isEmpty() && i == Working)
            continue;
        if (!error.isEmpty()) {
            m_error = error;
            return false;
        }
    }
    return true;
}

DeclarationSet::Stamp DeclarationSet::stampOnDisk() const
{
    Stamp s;
    for (int i = 0; i < PartCount; ++i) {
        struct stat st {
        };
        if (::stat(nativePath(m_paths.files[i]).constData(), &st) != 0)
            continue;
        s.inode[i] = qint64(st.st_ino);
        s.mtimeNs[i] = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.size[i] = qint64(st.st_size);
    }
    return s;
}

bool DeclarationSet::changedOnDisk() const
{
    if (!m_known)
        return false;
    // A file that is gone (a folder removed and made again) is written anew by the next save;
    // a file that is there but not the one last seen was written by someone else.
    const Stamp now = stampOnDisk();
    for (int i = 0; i < PartCount; ++i) {
        if (now.inode[i] != 0
            && (now.inode[i] != m_stamp.inode[i] || now.mtimeNs[i] != m_stamp.mtimeNs[i]
                || now.size[i] != m_stamp.size[i]))
            return true;
    }
    return false;
}

bool DeclarationSet::load(TClientDataSet *header, TClientDataSet *rows, TClientDataSet *working)
{
    m_error.clear();
    m_notice.clear();
    m_known = false;
    const Stamp stamp = stampOnDisk();
    std::array<std::optional<PacketContents>, PartCount> parts;
    if (!readSet(m_paths, parts))
        return false;
    quint64 highest = 0;
    for (const auto &part : parts)
        highest = part ? std::max(highest, generationOf(*part)) : highest;
    if (!isComplete(parts)) {
        // A save was cut short between its renames: the set it replaced is the newest entry
        // of the history that is complete.
        const DeclarationHistory history(m_paths.files[Header]);
        bool found = false;
        for (const DeclarationHistory::Entry &entry : history.entries()) {
            std::array<std::optional<PacketContents>, PartCount> earlier;
            if (readSet(history.pathsOf(entry), earlier) && isComplete(earlier) && earlier[Header]) {
                parts = std::move(earlier);
                found = true;
                m_notice
                    = u"فايل هاي اظهارنامه %1 با هم نمي خوانند (ذخيره قبلي نيمه کاره مانده است)؛ آخرين نسخه کامل آن "
                      u"(ذخيره شده در %2) باز شد."_s.arg(m_paths.name, entry.time.toString(u"yyyy-MM-dd HH:mm:ss"_s));
                break;
            }
        }
        m_error.clear();
        if (!found) {
            m_error = u"فايل هاي اظهارنامه %1 با هم نمي خوانند و نسخه کاملي از آن در سابقه نيست."_s.arg(m_paths.name);
            return false;
        }
    }
    TClientDataSet *targets[PartCount] = {header, rows, working};
    for (int i = 0; i < PartCount; ++i) {
        TClientDataSet *ds = targets[i];
        if (!ds)
            continue;
        if (!parts[i]) {
            if (!ds->active())
                ds->open();
            continue;
        }
        if (!ds->loadContents(parts[i]->fields, parts[i]->records, parts[i]->nextAutoInc)) {
            m_error = u"ساختار فايل %1 با اظهارنامه سازگار نيست"_s.arg(m_paths.files[i]);
            return false;
        }
    }
    m_parts = std::move(parts);
    m_generation = std::max(highest, m_parts[Header] ? generationOf(*m_parts[Header]) : 0);
    m_stamp = stamp;
    m_known = true;
    return true;
}

bool DeclarationSet::knowCurrent(bool replacingAll)
{
    if (m_known || load(nullptr))
        return true;
    // A declaration whose files cannot be read is only replaced whole.
    if (!replacingAll)
        return false;
    m_error.clear();
    return true;
}

bool DeclarationSet::loadPart(Part part, TClientDataSet &dataSet) const
{
    if (!m_known)
        return false;
    const auto &contents = m_parts[part];
    if (!contents) {
        if (!dataSet.active())
            dataSet.open();
        return true;
    }
    return dataSet.loadContents(contents->fields, contents->records, contents->nextAutoInc);
}

bool DeclarationSet::save(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working)
{
    m_refusedAsChanged = false;
    if (!knowCurrent(header && rows && working))
        return false;
    std::array<std::optional<PacketContents>, PartCount> parts = m_parts;
    const TClientDataSet *given[PartCount] = {header, rows, working};
    bool changed = false;
    for (int i = 0; i < PartCount; ++i) {
        if (!given[i])
            continue;
        PacketContents now = contentsOf(*given[i]);
        // The entry form saves at every page change: only a change makes a new set (and a
        // new entry of the history).
        if (parts[i] && parts[i]->fields == now.fields && parts[i]->records == now.records
            && parts[i]->nextAutoInc == now.nextAutoInc)
            continue;
        parts[i] = std::move(now);
        changed = true;
    }
    if (!changed && m_known && !changedOnDisk() && !partGoneFromDisk())
        return true;
    return saveContents(std::move(parts));
}

bool DeclarationSet::partGoneFromDisk() const
{
    // A part that was on disk and is gone (its folder removed) is written again, or the
    // failure to write it is told, even when nothing in it changed.
    const Stamp now = stampOnDisk();
    for (int i = 0; i < PartCount; ++i) {
        if (m_stamp.inode[i] != 0 && now.inode[i] == 0)
            return true;
    }
    return false;
}

bool DeclarationSet::savePart(Part part, PacketContents contents)
{
    m_refusedAsChanged = false;
    if (!knowCurrent(false))
        return false;
    std::array<std::optional<PacketContents>, PartCount> parts = m_parts;
    parts[part] = std::move(contents);
    return saveContents(std::move(parts));
}

bool DeclarationSet::saveContents(std::array<std::optional<PacketContents>, PartCount> parts)
{
    m_error.clear();
    m_refusedAsChanged = false;
    if (changedOnDisk()) {
        m_refusedAsChanged = true;
        m_error = u"فايل هاي اظهارنامه %1 پس از باز شدن آن به وسيله برنامه ديگري تغيير کرده است؛ براي آن که آن تغييرات "
                  u"از بين نرود، روي آنها ذخيره نشد."_s.arg(m_paths.name);
        return false;
    }
    const quint64 generation = std::max(m_generation, highestGenerationOnDisk()) + 1;
    if (!writeSet(parts, generation))
        return false;
    m_parts = std::move(parts);
    m_generation = generation;
    m_stamp = stampOnDisk();
    m_known = true;
    return true;
}

quint64 DeclarationSet::highestGenerationOnDisk() const
{
    if (m_known)
        return m_generation;
    quint64 highest = 0;
    for (const QString &file : m_paths.files) {
        QString error;
        if (const auto part = readPart(file, &error))
            highest = std::max(highest, generationOf(*part));
    }
    return highest;
}

bool DeclarationSet::writeSet(std::array<std::optional<PacketContents>, PartCount> &parts, quint64 generation)
{
    const auto &client = TClientEncryptDecrypt::instance();
    const auto removeTemporaries = [&] {
        for (const QString &file : m_paths.files)
            QFile::remove(temporaryOf(file));
    };
    for (int i = 0; i < PartCount; ++i) {
        if (!parts[i])
            continue;
        parts[i]->generation = generation;
        QString error;
        const auto packet = DataPacket::write(*parts[i], &error);
        const QByteArray text = packet ? client.EncryptText(*packet) : QByteArray();
        if (!packet || text.isEmpty()) {
            m_error = packet ? u"رمزنگاري فايل انجام نشد"_s : error;
            removeTemporaries();
            return false;
        }
        if (!writeSynced(temporaryOf(m_paths.files[i]), text, &m_error)) {
            removeTemporaries();
            return false;
        }
    }
    if (!reached(SavePoint::TemporariesSynced))
        return false;

    DeclarationHistory history(m_paths.files[Header]);
    if (!history.keepCurrent(&m_error)) {
        removeTemporaries();
        return false;
    }
    if (!reached(SavePoint::HistoryKept))
        return false;

    // The declaration goes last: until it is renamed, the folder lists the old declaration.
    constexpr std::pair<Part, SavePoint> order[]
        = {{Rows, SavePoint::RowsRenamed}, {Working, SavePoint::WorkingRenamed}, {Header, SavePoint::HeaderRenamed}};
    for (const auto &[part, point] : order) {
        const QString &file = m_paths.files[part];
        const bool ok = parts[part]
            ? std::rename(nativePath(temporaryOf(file)).constData(), nativePath(file).constData()) == 0
            : (!QFileInfo::exists(file) || QFile::remove(file));
        if (!ok) {
            m_error = u"ذخيره فايل %1 انجام نشد: %2"_s.arg(file, systemError());
            removeTemporaries();
            return false;
        }
        if (!reached(point))
            return false;
    }
    if (!syncFolder(m_paths.folder)) {
        m_error = u"ذخيره پوشه %1 انجام نشد: %2"_s.arg(m_paths.folder, systemError());
        return false;
    }
    if (!reached(SavePoint::FolderSynced))
        return false;
    const Settings &settings = Settings::instance();
    history.prune(settings.integer(SettingKey::HistoryKeepSaves), settings.integer(SettingKey::HistoryKeepDays));
    return true;
}

int DeclarationSet::removeLeftovers(const QString &folder)
{
    static const QRegularExpression temporary(
        u"^(.+\\.tst)\\.(new|[A-Za-z0-9]{6})$"_s, QRegularExpression::CaseInsensitiveOption);
    QDir dir(folder);
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = temporary.match(name);
        if (!m.hasMatch())
            continue;
        QString declaration = m.captured(1);
        for (const char16_t *prefix : {DeclarationFiles::kOwnerPrefix, DeclarationFiles::kTempPrefix}) {
            if (declaration.startsWith(QStringView(prefix), Qt::CaseInsensitive))
                declaration = declaration.mid(2);
        }
        // A save running in another program holds the lock: its temporaries stay.
        DeclarationLock lock(dir.filePath(declaration));
        if (!lock.tryLock(0))
            continue;
        if (dir.remove(name))
            ++removed;
    }
    return removed;
}
