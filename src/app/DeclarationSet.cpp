/*
 * Reads and writes the header, rows and working packet files of one declaration as a single set,
 * all stamped with one save generation. load reads all three and accepts them only when their
 * generations agree; otherwise it takes the first complete set from the declaration's history. It
 * also records each file's inode, modification time and size. save and savePart compare against
 * that held set and stamp and refuse when another writer changed the files. writeSet then writes
 * synced temporaries, keeps the old set in the history, renames rows, working and header into
 * place and syncs the folder; a process-wide hook lets tests halt a save between these steps.
 */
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

// Process-wide test hook; while it is empty, every save point counts as reached.
DeclarationSet::SaveHook g_hook;

// A save's temporary beside the file it replaces.
QString temporaryOf(const QString &file)
{
    // The ".new" suffix is one of the two patterns that removeLeftovers deletes after an
    // interrupted save.
    return file + u".new"_s;
}

// The generation is not taken from the dataset; writeSet stamps it just before the packet is
// written.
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

// Opens the directory itself and fsyncs it so the renames inside it reach the disk; returns false
// when the folder cannot be opened or synced.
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
Expected<> writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Each step runs only when the previous one succeeded, and the file mode is set before any
    // bytes are written.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.setPermissions(PrivateFiles::kFileMode) && file.write(bytes) == bytes.size() && file.flush()
        && ::fsync(file.handle()) == 0;
    if (written)
        return {};
    const QString detail = file.errorString();
    file.close();
    // A partly written temporary is removed, and the message names the likely cause from the path
    // and the number of bytes that were to be written.
    QFile::remove(path);
    return Failure {SaveFailure::text(SaveFailure::diagnose(path, bytes.size()), path, detail)};
}

// A save a test stopped at a point, as a kill there would.
const Failure StoppedByTest {};

} // namespace

void DeclarationSet::setSaveHook(SaveHook hook)
{
    g_hook = std::move(hook);
}

// Example: "/d/123.TST" gives folder "/d", name "123.TST" and the header at "/d/123.TST";
// DeclarationFiles builds the rows and working paths from that folder and name.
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

// Only the folder changes; each of the three files keeps its file name.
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

// Tells a missing file (success holding nullopt) apart from an unreadable one (failure carrying
// the client's last error).
Expected<std::optional<PacketContents>> DeclarationSet::readPart(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::optional<PacketContents>();
    const auto &client = TClientEncryptDecrypt::instance();
    auto contents = client.ReadPacketFile(path);
    if (!contents)
        return Failure {client.lastError()};
    return contents;
}

// Example: generations 5, none, 5 are complete; 5, 4, 5 are not, because the second generation
// present differs from the first.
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

Expected<> DeclarationSet::readSet(const Paths &paths, std::array<std::optional<PacketContents>, PartCount> &parts)
{
    for (int i = 0; i < PartCount; ++i) {
        auto part = readPart(paths.files[i]);
        parts[i] = part ? std::move(*part) : std::nullopt;
        // The working copy is rebuilt from the rows whenever the form opens: a damaged one
        // does not make the declaration unreadable, the next save replaces it.
        if (!part && i != Working)
            return Failure {part.error()};
    }
    return {};
}

// A file that cannot be stat'ed keeps zeros, so inode 0 means the file is absent. The time joins
// seconds and nanoseconds: 10 s and 5 ns give 10000000005.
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
    // Before any load or save, nothing counts as changed.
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

Expected<> DeclarationSet::load(TClientDataSet *header, TClientDataSet *rows, TClientDataSet *working)
{
    m_notice.clear();
    m_known = false;
    // The stamp is taken before the reads, so a write that lands during them shows up as a change
    // at the next save instead of passing unseen.
    const Stamp stamp = stampOnDisk();
    std::array<std::optional<PacketContents>, PartCount> parts;
    if (auto read = readSet(m_paths, parts); !read)
        return read;
    // Highest generation among the files actually on disk, mixed or not; it is kept to number the
    // next save.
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
            // Entries are tried in the order the history gives them; the first complete entry that
            // has a header wins.
            if (readSet(history.pathsOf(entry), earlier) && isComplete(earlier) && earlier[Header]) {
                parts = std::move(earlier);
                found = true;
                m_notice
                    = u"فايل هاي اظهارنامه %1 با هم نمي خوانند (ذخيره قبلي نيمه کاره مانده است)؛ آخرين نسخه کامل آن "
                      u"(ذخيره شده در %2) باز شد."_s.arg(m_paths.name, entry.time.toString(u"yyyy-MM-dd HH:mm:ss"_s));
                break;
            }
        }
        if (!found)
            return Failure {
                u"فايل هاي اظهارنامه %1 با هم نمي خوانند و نسخه کاملي از آن در سابقه نيست."_s.arg(m_paths.name)};
    }
    TClientDataSet *targets[PartCount] = {header, rows, working};
    for (int i = 0; i < PartCount; ++i) {
        TClientDataSet *ds = targets[i];
        if (!ds)
            continue;
        // A part with no file leaves an already open dataset as it was and opens a closed one
        // empty.
        if (!parts[i]) {
            if (!ds->active())
                ds->open();
            continue;
        }
        // A rejected structure fails before m_known is set, even though datasets earlier in the
        // loop are already loaded.
        if (!ds->loadContents(parts[i]->fields, parts[i]->records, parts[i]->nextAutoInc))
            return Failure {u"ساختار فايل %1 با اظهارنامه سازگار نيست"_s.arg(m_paths.files[i])};
    }
    m_parts = std::move(parts);
    // Example: disk holds header 6 and rows 7, and the history gives a set at 6; m_generation
    // becomes 7, so the next save writes 8, above every file present.
    m_generation = std::max(highest, m_parts[Header] ? generationOf(*m_parts[Header]) : 0);
    m_stamp = stamp;
    m_known = true;
    return {};
}

Expected<> DeclarationSet::knowCurrent(bool replacingAll)
{
    if (m_known)
        return {};
    // Loads into no dataset, only to learn the held parts, generation and stamp.
    auto loaded = load(nullptr);
    // A declaration whose files cannot be read is only replaced whole.
    if (loaded || replacingAll)
        return {};
    return loaded;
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

Expected<> DeclarationSet::save(const TClientDataSet *header, const TClientDataSet *rows, const TClientDataSet *working)
{
    m_refusedAsChanged = false;
    // Passing all three datasets counts as replacing the whole set, which lets a failed load
    // through with the set still unknown.
    if (auto known = knowCurrent(header && rows && working); !known)
        return known;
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
    // Even when nothing changed here, a foreign write or a vanished file sends the set on to
    // saveContents, which refuses the first case and rewrites the second.
    if (!changed && m_known && !changedOnDisk() && !partGoneFromDisk())
        return {};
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

// The given contents are not compared with the held part; they are always written over the parts
// held.
Expected<> DeclarationSet::savePart(Part part, PacketContents contents)
{
    m_refusedAsChanged = false;
    if (auto known = knowCurrent(false); !known)
        return known;
    std::array<std::optional<PacketContents>, PartCount> parts = m_parts;
    parts[part] = std::move(contents);
    return saveContents(std::move(parts));
}

Expected<> DeclarationSet::saveContents(std::array<std::optional<PacketContents>, PartCount> parts)
{
    m_refusedAsChanged = false;
    // Checked against the stamp from this object's last load or save; an object that never loaded
    // sees no change.
    if (changedOnDisk()) {
        m_refusedAsChanged = true;
        return Failure {u"فايل هاي اظهارنامه %1 پس از باز شدن آن به وسيله برنامه ديگري تغيير کرده است؛ براي آن که آن "
                        u"تغييرات از بين نرود، روي آنها ذخيره نشد."_s.arg(m_paths.name)};
    }
    // Example: held generation 4 and highest on disk 4 give 5; when the set is unknown, the files
    // are read to find the highest.
    const quint64 generation = std::max(m_generation, highestGenerationOnDisk()) + 1;
    if (auto written = writeSet(parts, generation); !written)
        return written;
    m_parts = std::move(parts);
    m_generation = generation;
    // The stamp is taken again after the renames, so this object's own save never counts as a
    // foreign change.
    m_stamp = stampOnDisk();
    m_known = true;
    return {};
}

// Returns the held generation without reading when the set is known; unreadable or missing files
// add nothing.
quint64 DeclarationSet::highestGenerationOnDisk() const
{
    if (m_known)
        return m_generation;
    quint64 highest = 0;
    for (const QString &file : m_paths.files) {
        if (const auto part = readPart(file); part && *part)
            highest = std::max(highest, generationOf(**part));
    }
    return highest;
}

Expected<> DeclarationSet::writeSet(std::array<std::optional<PacketContents>, PartCount> &parts, quint64 generation)
{
    const auto &client = TClientEncryptDecrypt::instance();
    const auto removeTemporaries = [&] {
        for (const QString &file : m_paths.files)
            QFile::remove(temporaryOf(file));
    };
    for (int i = 0; i < PartCount; ++i) {
        if (!parts[i])
            continue;
        // parts is changed in place, so the caller's array carries the new generation into
        // m_parts.
        parts[i]->generation = generation;
        QString error;
        const auto packet = DataPacket::write(*parts[i], &error);
        const QByteArray text = packet ? client.EncryptText(*packet) : QByteArray();
        // A failed packet build or an empty encryption result ends the save, removing every
        // temporary with nothing renamed.
        if (!packet || text.isEmpty()) {
            removeTemporaries();
            return Failure {packet ? u"رمزنگاري فايل انجام نشد"_s : error};
        }
        if (auto written = writeSynced(temporaryOf(m_paths.files[i]), text); !written) {
            removeTemporaries();
            return written;
        }
    }
    // A halted save leaves its synced temporaries on disk, as a kill would; removeLeftovers clears
    // them later.
    if (!reached(SavePoint::TemporariesSynced))
        return StoppedByTest;

    DeclarationHistory history(m_paths.files[Header]);
    // The old set goes into the history before anything is renamed, so load can look for it there
    // when a cut leaves the files mixed.
    if (auto kept = history.keepCurrent(); !kept) {
        removeTemporaries();
        return kept;
    }
    if (!reached(SavePoint::HistoryKept))
        return StoppedByTest;

    // The declaration goes last: until it is renamed, the folder lists the old declaration.
    constexpr std::pair<Part, SavePoint> order[]
        = {{Rows, SavePoint::RowsRenamed}, {Working, SavePoint::WorkingRenamed}, {Header, SavePoint::HeaderRenamed}};
    // A part without contents has its file removed, and an already missing file counts as done.
    // Example: if rows are renamed and working then fails, rows sit at the new generation and the
    // header at the old one, a mix that load resolves from the history.
    for (const auto &[part, point] : order) {
        const QString &file = m_paths.files[part];
        const bool ok = parts[part]
            ? std::rename(nativePath(temporaryOf(file)).constData(), nativePath(file).constData()) == 0
            : (!QFileInfo::exists(file) || QFile::remove(file));
        if (!ok) {
            const Failure failure {u"ذخيره فايل %1 انجام نشد: %2"_s.arg(file, systemError())};
            removeTemporaries();
            return failure;
        }
        if (!reached(point))
            return StoppedByTest;
    }
    // The files are already in place here; a failed folder sync still reports failure and leaves
    // the held set and stamp as they were.
    if (!syncFolder(m_paths.folder))
        return Failure {u"ذخيره پوشه %1 انجام نشد: %2"_s.arg(m_paths.folder, systemError())};
    if (!reached(SavePoint::FolderSynced))
        return StoppedByTest;
    const Settings &settings = Settings::instance();
    // Pruning runs only after a completed save, using the save count and the day count from the
    // settings.
    history.prune(settings.integer(SettingKey::HistoryKeepSaves), settings.integer(SettingKey::HistoryKeepDays));
    return {};
}

int DeclarationSet::removeLeftovers(const QString &folder)
{
    // Example: "MK123.TST.new" and "MK123.TST.a1B2c3" both match, with group 1 "MK123.TST"; the
    // loop below strips the prefix to "123.TST", whose lock is then tried.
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
        // With zero wait, a lock held elsewhere skips the file at once; the lock is released when
        // it goes out of scope at the end of the iteration.
        if (!lock.tryLock(0))
            continue;
        if (dir.remove(name))
            ++removed;
    }
    return removed;
}
