/*
 * Moves a declaration's property rows to and from a spreadsheet. run checks each action's argument
 * shape and that the spreadsheet path is CSV or XLSX, then dispatches to import, export or writing
 * a template. openDeclaration is shared by import and export. Import takes the write lock, refuses
 * a sent declaration, applies the sheet through RowImport with the settings' tax years, and saves
 * only when no row is refused. Export reads without a lock and writes the rows ordered by RowIdns.
 */
#include "cli/RowsCommand.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "app/RowSheetFile.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "entry/EntryComputationState.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The same refusal text the recompute command gives for a declaration that was already sent.
const QString kSent = u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s;

// The declaration's set opened into dm; an exit code when it cannot be.
std::optional<int> openDeclaration(DeclarationSet &set, TdmTaxreturn &dm, const QString &path, QTextStream &err)
{
    // Returns no value when the set is open with the declaration on its first record, and an exit
    // code after reporting the reason otherwise.
    if (!QFileInfo(path).isFile()) {
        err << u"فايل اظهارنامه يافت نشد: "_s << path << Qt::endl;
        return ExitCode::Refused;
    }
    // All three data sets are loaded, the temporary owner data too, so a later save writes a
    // complete set.
    if (auto read = set.load(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo); !read) {
        err << read.error() << Qt::endl;
        return ExitCode::Refused;
    }
    if (!set.notice().isEmpty())
        err << set.notice() << Qt::endl;
    // A file with no declaration record is refused, since every caller reads that first record.
    if (dm.qEstate.isEmpty()) {
        err << u"فايل %1 اظهارنامه اي ندارد"_s.arg(path) << Qt::endl;
        return ExitCode::Refused;
    }
    dm.qEstate.first();
    return std::nullopt;
}

int importRows(const QString &declaration, const QString &file, QTextStream &out, QTextStream &err)
{
    // The spreadsheet is read and parsed before the declaration is locked, so an unreadable sheet
    // fails without touching the declaration.
    const auto sheet = RowSheetFile::read(file);
    if (!sheet) {
        err << sheet.error() << Qt::endl;
        return ExitCode::Refused;
    }
    const QString path = QFileInfo(declaration).absoluteFilePath();
    DeclarationLock lock(path);
    // The lock is taken only when the file exists. A missing file goes on to openDeclaration,
    // which reports it as not found.
    if (QFileInfo(path).isFile() && !lockForWriting(lock, path, err))
        return ExitCode::Locked;
    DeclarationSet set(path);
    TdmTaxreturn dm;
    if (const auto failed = openDeclaration(set, dm, path, err))
        return *failed;
    if (!dm.qEstate.asString(u"TraceCode").isEmpty()) {
        err << kSent << Qt::endl;
        return ExitCode::Refused;
    }
    dm.qEstate.edit();
    EntryComputationState state;
    state.taxYears = {
        Settings::instance().integer(SettingKey::TaxYearFirst), Settings::instance().integer(SettingKey::TaxYearLast)};
    // apply returns every refused row. Because the save comes later, any problem leaves all three
    // files as they were.
    const QList<RowProblem> problems = RowImport::apply(dm, *sheet, state);
    if (!problems.isEmpty()) {
        for (const RowProblem &p : problems)
            err << p.text() << u'\n';
        err << u"هيچ رديفي وارد نشد."_s << Qt::endl;
        return ExitCode::Refused;
    }
    if (auto saved = set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo); !saved) {
        err << saved.error() << Qt::endl;
        return ExitCode::Refused;
    }
    // Reports the row count of the owner data as imported.
    out << u"%1 رديف وارد شد."_s.arg(dm.qOwnerInfo.recordCount()) << Qt::endl;
    return ExitCode::Done;
}

int exportRows(const QString &declaration, const QString &file, QTextStream &err)
{
    const QString path = QFileInfo(declaration).absoluteFilePath();
    DeclarationSet set(path);
    TdmTaxreturn dm;
    if (const auto failed = openDeclaration(set, dm, path, err))
        return *failed;
    // Ordering by RowIdns makes the exported rows follow their row ids.
    dm.qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
    // An export carries no explanation text; only the template does.
    if (auto written = RowSheetFile::write(file, RowImport::exportRows(dm.qOwnerInfo), {}); !written) {
        err << written.error() << Qt::endl;
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}

} // namespace

CommandSyntax RowsCommand::syntax() const
{
    return {{QCommandLineOption({u"o"_s, u"output"_s}, QString(), u"FILE"_s)}, 1, 3};
}

int RowsCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const QStringList &positional = arguments.positional();
    const QString output = arguments.value(u"output"_s);
    const QString action = positional.value(0);
    // Import needs the declaration and the sheet and no -o. Export needs the declaration and -o.
    // Template needs -o only. Any other mix is wrong use.
    const bool fits = (action == u"import"_s && positional.size() == 3 && output.isEmpty())
        || (action == u"export"_s && positional.size() == 2 && !output.isEmpty())
        || (action == u"template"_s && positional.size() == 1 && !output.isEmpty());
    // The file checked for format is the sheet read on import and the -o path for the other two
    // actions.
    const QString written = action == u"import"_s ? positional.value(2) : output;
    if (!fits)
        return wrongUse(err);
    // A path that is neither CSV nor XLSX, such as "rows.txt", ends as wrong use before any file
    // is opened.
    if (!RowSheetFile::formatOf(written)) {
        err << u"فايل %1 بايد CSV يا XLSX باشد."_s.arg(written) << Qt::endl;
        return ExitCode::WrongUse;
    }
    if (action == u"import"_s)
        return importRows(positional[1], positional[2], out, err);
    if (action == u"export"_s)
        return exportRows(positional[1], output, err);
    // The template action writes the empty column headings together with the explanation of each
    // field.
    if (auto written = RowSheetFile::write(output, RowImport::templateSheet(), RowImport::explanation()); !written) {
        err << written.error() << Qt::endl;
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}
