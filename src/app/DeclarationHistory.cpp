#include "app/DeclarationHistory.h"

#include "common/PrivateFiles.h"
#include "data/DeclarationLayouts.h"
#include "data/TClientDataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t kHistoryFolder[] = u"History";

void syncFolder(const QString &folder)
{
    // The directory is opened only to fsync it, so new names in it reach the disk; a folder that
    // cannot be opened is skipped without error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isSent(const std::optional<PacketContents> &header)
{
    // An absent or empty header counts as unsent; otherwise the trace code must be non-blank after
    // trimming.
    if (!header || header->records.empty())
        return false;
    // A private dataset with the declaration layout is used, so the data module's qEstate is left
    // untouched.
    TClientDataSet estate(u"qEstate"_s, DeclarationLayouts::estateFields());
    if (!estate.loadContents(header->fields, header->records, header->nextAutoInc))
        return false;
    estate.first();
    return !estate.isNull(u"TraceCode") && !estate.asString(u"TraceCode").trimmed().isEmpty();
}

} // namespace

DeclarationHistory::DeclarationHistory(const QString &headerPath)
    : m_headerPath(headerPath)
    , m_paths(DeclarationSet::Paths::of(headerPath))
    , m_folder(folderOf(headerPath))
{
}

QString DeclarationHistory::folderOf(const QString &headerPath)
{
    const QFileInfo info(headerPath);
    // For example "/d/12/45.tst" gives "/d/12/History/45.tst".
    return info.absoluteDir().filePath(QString::fromUtf16(kHistoryFolder) + u'/' + info.fileName());
}

QList<DeclarationHistory::Entry> DeclarationHistory::entries() const
{
    QList<Entry> list;
    const QDir dir(m_folder);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool number = false;
        const int id = name.toInt(&number);
        // Only folders named by a positive integer count as entries; others are ignored.
        if (!number || id <= 0)
            continue;
        Entry e;
        e.id = id;
        e.folder = dir.filePath(name);
        const QFileInfo header(pathsOf(e).files[DeclarationSet::Header]);
        // The time is the entry header's modification time, or the folder's when the header is
        // absent.
        e.time = header.exists() ? header.lastModified() : QFileInfo(e.folder).lastModified();
        list << e;
    }
    // Sorted newest first by id; keepCurrent and prune rely on this order.
    std::sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) { return a.id > b.id; });
    return list;
}

std::optional<DeclarationHistory::Entry> DeclarationHistory::entry(int id) const
{
    for (const Entry &e : entries()) {
        if (e.id == id)
            return e;
    }
    return std::nullopt;
}

DeclarationSet::Paths DeclarationHistory::pathsOf(const Entry &entry) const
{
    return m_paths.in(entry.folder);
}

Expected<> DeclarationHistory::keepCurrent()
{
    if (!QFileInfo::exists(m_paths.files[DeclarationSet::Header]))
        return {};
    const QList<Entry> existing = entries();
    // One above the highest id: entries 3 and 1 give 4, so gaps left by prune are never refilled.
    const int id = existing.isEmpty() ? 1 : existing.first().id + 1;
    const QString folder = QDir(m_folder).filePath(QString::number(id));
    if (!PrivateFiles::makeFolder(folder))
        return Failure {u"پوشه سابقه اظهارنامه (%1) ساخته نشد"_s.arg(folder)};
    const DeclarationSet::Paths target = m_paths.in(folder);
    for (int i = 0; i < DeclarationSet::PartCount; ++i) {
        const QString &source = m_paths.files[i];
        // Parts absent from the declaration are skipped, so an entry may hold fewer than PartCount
        // files.
        if (!QFileInfo::exists(source))
            continue;
        // A hard link keeps the old bytes, as the save renames a new file over the name.
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target.files[i]).constData()) != 0
            && !QFile::copy(source, target.files[i])) {
            const Failure failure {
                u"نسخه قبلي اظهارنامه در سابقه نگه داشته نشد: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)))};
            QDir(folder).removeRecursively();
            return failure;
        }
    }
    // Syncs both the entry folder and the History folder, so the new links and the new entry name
    // reach the disk.
    syncFolder(folder);
    syncFolder(m_folder);
    return {};
}

void DeclarationHistory::prune(int keepSaves, int keepDays, const QDateTime &now)
{
    const QList<Entry> list = entries();
    QSet<QDate> daysKept;
    // Entries from days after oldestDay keep their newest save per day, because the list is newest
    // first. With keepSaves 2, ids 6 and 5 today, 4 yesterday and 3..1 ten days ago with keepDays
    // 7, ids 6 to 4 stay and 3..1 go.
    const QDate oldestDay = now.date().addDays(-keepDays);
    for (int i = 0; i < list.size(); ++i) {
        const Entry &e = list[i];
        const QDate day = e.time.date();
        const bool dayKept = day > oldestDay && !daysKept.contains(day);
        if (day > oldestDay)
            daysKept.insert(day);
        if (i < keepSaves || dayKept)
            continue;
        QDir(e.folder).removeRecursively();
    }
}

std::optional<DeclarationHistory::Entry> DeclarationHistory::lastReadable() const
{
    for (const Entry &e : entries()) {
        const DeclarationSet::Paths paths = pathsOf(e);
        bool readable = QFileInfo::exists(paths.files[DeclarationSet::Header]);
        std::array<std::optional<PacketContents>, DeclarationSet::PartCount> parts;
        // The loop stops at the first part that fails to read; isComplete then judges the parts as
        // a whole.
        for (int i = 0; readable && i < DeclarationSet::PartCount; ++i) {
            auto part = DeclarationSet::readPart(paths.files[i]);
            readable = part.has_value();
            parts[i] = readable ? std::move(*part) : std::nullopt;
        }
        if (readable && DeclarationSet::isComplete(parts))
            return e;
    }
    return std::nullopt;
}

Expected<> DeclarationHistory::restore(int id)
{
    const std::optional<Entry> e = entry(id);
    if (!e)
        return Failure {u"نسخه %1 در سابقه اظهارنامه %2 نيست"_s.arg(id).arg(m_paths.name)};
    // What was filed stays as it was filed.
    if (const auto current = DeclarationSet::readPart(m_paths.files[DeclarationSet::Header]);
        current && isSent(*current))
        return Failure {
            u"اظهارنامه %1 به سازمان ارسال شده است؛ نسخه قبلي روي آن بازگردانده نمي شود."_s.arg(m_paths.name)};
    std::array<std::optional<PacketContents>, DeclarationSet::PartCount> parts;
    const DeclarationSet::Paths source = pathsOf(*e);
    // Every part of the entry must read, and any failure names the entry id.
    for (int i = 0; i < DeclarationSet::PartCount; ++i) {
        auto part = DeclarationSet::readPart(source.files[i]);
        if (!part)
            return Failure {u"نسخه %1 اظهارنامه خوانده نشد: %2"_s.arg(id).arg(part.error())};
        parts[i] = std::move(*part);
    }
    if (!parts[DeclarationSet::Header])
        return Failure {u"نسخه %1 اظهارنامه خوانده نشد"_s.arg(id)};
    // The entry's parts are written as the declaration's current set, and that save's result is
    // returned as is.
    return DeclarationSet(m_headerPath).saveContents(std::move(parts));
}
