/*
 * Recomputes a declaration without a screen. run checks that the file exists, takes the write lock
 * and loads the set. It refuses an empty or already sent declaration, runs RecomputeDeclaration
 * with the tax-year range from the settings and saves the estate, owner and temporary-owner data
 * back through the same DeclarationSet. It then prints the file name, the row count and the totals
 * as JSON. siblingOf backs the static rowsFileOf and workingFileOf, which find a main file's
 * companion files by prefix.
 */
#include "cli/RecomputeCommand.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"

#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "entry/DeclarationRecompute.h"
#include "entry/EntryComputationState.h"
#include "entry/Table3Lines.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Builds the companion name and finds it in the main file's folder. "11234.TST" with "MK" becomes
// "MK11234.TST". A leading e or E is kept as an upper-case E, so "e1234.TST" becomes
// "MKE1234.TST".
QString siblingOf(const QString &mainFile, const QString &prefix)
{
    const QFileInfo info(mainFile);
    const QString name = info.fileName();
    const QString wanted = name.startsWith(u'E', Qt::CaseInsensitive) ? prefix + u'E' + name.mid(1) : prefix + name;
    const QDir dir = info.absoluteDir();
    if (dir.exists(wanted))
        return dir.filePath(wanted);
    // Files copied from elsewhere may carry another letter case ("Mk...").
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries) {
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    // When no file matches in any case, the path with the canonical name is returned, so a caller
    // can create it there.
    return dir.filePath(wanted);
}

} // namespace

QString RecomputeCommand::rowsFileOf(const QString &mainFile)
{
    return siblingOf(mainFile, u"MK"_s);
}

QString RecomputeCommand::workingFileOf(const QString &mainFile)
{
    return siblingOf(mainFile, u"TM"_s);
}

CommandSyntax RecomputeCommand::syntax() const
{
    return {{}, 1, 1};
}

int RecomputeCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QString mainFile = arguments.positional().constFirst();
    if (!QFileInfo(mainFile).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(mainFile) << Qt::endl;
        // A missing file ends with exit 1 before any lock is taken.
        return 1;
    }
    DeclarationLock lock(mainFile);
    if (!lockForWriting(lock, mainFile, err))
        return ExitCode::Locked;
    DeclarationSet set(mainFile);
    TdmTaxreturn dm;
    if (auto read = set.load(&dm.qEstate, &dm.qOwnerInfo); !read) {
        err << read.error() << Qt::endl;
        return ExitCode::Refused;
    }
    // A notice from loading is only reported; the recompute goes on.
    if (!set.notice().isEmpty())
        err << set.notice() << Qt::endl;
    if (dm.qEstate.isEmpty()) {
        err << u"فايل %1 اظهارنامه اي ندارد"_s.arg(mainFile) << Qt::endl;
        return 1;
    }
    dm.qEstate.first();
    // A non-empty trace code means the declaration was sent, so it is refused before anything is
    // edited or saved.
    if (!dm.qEstate.asString(u"TraceCode").isEmpty()) {
        err << u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s << Qt::endl;
        return 1;
    }
    // Puts the declaration record into edit mode so the recompute can write its fields.
    dm.qEstate.edit();
    EntryComputationState state;
    // The first and last tax years from the settings form the range the computation works within.
    state.taxYears = {
        Settings::instance().integer(SettingKey::TaxYearFirst), Settings::instance().integer(SettingKey::TaxYearLast)};
    RecomputeDeclaration(dm, state);

    if (auto saved = set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo); !saved) {
        err << saved.error() << Qt::endl;
        return ExitCode::Refused;
    }

    QJsonObject totals;
    // Every total is written as a string, and a field with no valid value is written as JSON null.
    auto put = [&](QStringView field) {
        const QVariant v = dm.qEstate.value(field);
        totals.insert(field.toString(), v.isValid() ? QJsonValue(v.toString()) : QJsonValue());
    };
    // The totals of table 3's lines come first; a line with no total field is skipped.
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        if (!info.totalField.isEmpty())
            put(info.totalField);
    }
    // Then the declaration-wide sums, exemptions, tax and remaining payable tax fields are added,
    // in this order.
    for (QStringView f : {u"ExemptSum", u"HelpPriceS", u"HelpAcceptableS", u"CExemption", u"CTaxableIncome", u"CTax",
             u"CPaidTax", u"CRemainingPayableTaxFirstHand", u"CRemainingPayableTaxSecondHand", u"CRemainingPayableTax"})
        put(f);
    QJsonObject result;
    result.insert(u"file"_s, QFileInfo(mainFile).fileName());
    // The row count is taken after the save, from the owner data as recomputed.
    result.insert(u"rows"_s, dm.qOwnerInfo.recordCount());
    result.insert(u"totals"_s, totals);
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    return 0;
}
