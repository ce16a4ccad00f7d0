#pragma once

#include "common/Expected.h"
#include "data/DataPacket.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class TClientDataSet;

// The three files of one declaration, saved and opened as one set: the declaration N.TST, its
// property rows MKN.TST and the entry form's working copy TMN.TST. Every packet of a set
// carries the set's save generation. A save writes the whole new set to temporary files,
// syncs them, keeps the previous set in the history, renames the rows, the working copy and
// last the declaration into place and syncs the folder. Opening checks that the generations
// agree; a mix (a save cut short between its renames) opens as the last complete set of the
// history instead.
//
// Writers hold the declaration's lock (DeclarationLock) around load and save.
class DeclarationSet
{
public:
    enum Part { Header = 0, Rows = 1, Working = 2 };
    static constexpr int PartCount = 3;

    // The points of a save after which a kill leaves something on disk worth checking.
    enum class SavePoint {
        TemporariesSynced, // all three temporaries written and synced, nothing renamed
        HistoryKept, // the previous set linked into the history
        RowsRenamed,
        WorkingRenamed,
        HeaderRenamed,
        FolderSynced,
    };
    // Tests stop a save at a point: the hook returns false and the save ends there, leaving
    // the disk as a kill at that point would.
    using SaveHook = std::function<bool(SavePoint)>;
    static void setSaveHook(SaveHook hook);

    struct Paths {
        QString folder;
        QString name; // file name of the declaration
        std::array<QString, PartCount> files;
        static Paths of(const QString &headerPath);
        // The same names in another folder (a history entry).
        Paths in(const QString &otherFolder) const;
    };

    explicit DeclarationSet(const QString &headerPath);

    const Paths &paths() const { return m_paths; }
    QString headerPath() const { return m_paths.files[Header]; }

    // Opens the newest complete set into the datasets given (nullptr: not wanted). A missing
    // rows or working file opens empty, as a missing file always has. Fails when a file of
    // the set cannot be read. notice() is not empty when
    // the files on disk were a mix and the last complete set of the history was opened.
    Expected<> load(TClientDataSet *header, TClientDataSet *rows = nullptr, TClientDataSet *working = nullptr);

    // A part as the set holds it (as last opened or saved), without reading the disk again.
    // False when the set is not known yet or the dataset does not take it.
    bool loadPart(Part part, TClientDataSet &dataSet) const;

    // Saves a new set: the parts given replace theirs, the others keep what the set holds
    // (as last opened or saved by this object, else as on disk). Nothing is written when the
    // parts given hold what the set holds already. Fails when nothing was changed on disk, or,
    // with lastSaveRefusedAsChanged() true, when the files are no longer the ones this object
    // last opened or saved (someone else wrote them).
    Expected<> save(
        const TClientDataSet *header, const TClientDataSet *rows = nullptr, const TClientDataSet *working = nullptr);
    // One part replaced from outside (an import), the others kept.
    Expected<> savePart(Part part, PacketContents contents);
    // A whole set (a restore): a part without contents has no file in the new set.
    Expected<> saveContents(std::array<std::optional<PacketContents>, PartCount> parts);

    // True when the files on disk are not the ones this object last opened or saved.
    bool changedOnDisk() const;
    // True when a file this object last saw is no longer on disk.
    bool partGoneFromDisk() const;
    bool lastSaveRefusedAsChanged() const { return m_refusedAsChanged; }

    quint64 generation() const { return m_generation; }
    QString notice() const { return m_notice; }

    // Reads one packet file; fails when it cannot be read. A missing file reads as nullopt.
    static Expected<std::optional<PacketContents>> readPart(const QString &path);
    // The packet's save generation (0 in files of the first version, which have none).
    static quint64 generationOf(const PacketContents &contents);
    // The generations of a set's files agree (a missing file agrees with any).
    static bool isComplete(const std::array<std::optional<PacketContents>, PartCount> &parts);

    // Removes the temporaries an interrupted save left in folder (QSaveFile's "*.TST.XXXXXX"
    // and the set's own "*.TST.new"), of each declaration whose lock can be taken.
    static int removeLeftovers(const QString &folder);

private:
    struct Stamp {
        std::array<qint64, PartCount> inode {};
        std::array<qint64, PartCount> mtimeNs {};
        std::array<qint64, PartCount> size {};
    };
    Stamp stampOnDisk() const;
    Expected<> knowCurrent(bool replacingAll);
    Expected<> readSet(const Paths &paths, std::array<std::optional<PacketContents>, PartCount> &parts);
    Expected<> writeSet(std::array<std::optional<PacketContents>, PartCount> &parts, quint64 generation);
    quint64 highestGenerationOnDisk() const;

    Paths m_paths;
    std::array<std::optional<PacketContents>, PartCount> m_parts;
    bool m_known = false; // m_parts and m_stamp describe the files
    Stamp m_stamp;
    quint64 m_generation = 0;
    bool m_refusedAsChanged = false;
    QString m_notice;
};
