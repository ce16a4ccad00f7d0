/*
 * parse turns --row and --line into Options. run then loads the declaration set, recomputes every
 * row through a Table3Chain in memory, and prints the chain's explanations for the chosen rows and
 * lines. The declaration's figures follow when no row or table-3 line narrows the request. Each
 * refusal returns before anything is printed to out.
 */
#include "cli/ExplainCommand.h"

#include "app/DeclarationSet.h"
#include "cli/ExitCode.h"
#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "entry/DeclarationRecompute.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingCopy.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// rows() and declaration() pick the two output sections. --line ExemptSum sets figure with row 0
// and no line, so only that figure prints; --row 2 --line q prints row 2's line q and no
// declaration section; no option prints both in full.
struct Options {
    QString file;
    int row = 0; // 0: every row
    std::optional<Table3Line> line;
    QString figure; // a computed field of the declaration record
    bool rows() const { return figure.isEmpty(); }
    bool declaration() const { return row == 0 && !line; }
};

// A --line value is tried as a table-3 letter first, then as a declaration figure name. Anything
// else, a --row that is not a positive integer, or a row given together with a figure, gives
// nullopt.
std::optional<Options> parse(const CommandArguments &arguments)
{
    Options o;
    o.file = arguments.positional().constFirst();
    if (arguments.isSet(u"row"_s)) {
        bool ok = false;
        o.row = arguments.value(u"row"_s).toInt(&ok);
        if (!ok || o.row < 1)
            return std::nullopt;
    }
    if (arguments.isSet(u"line"_s)) {
        const QString name = arguments.value(u"line"_s);
        o.line = table3LineByLetter(name);
        if (!o.line && DeclarationFigureFields().contains(name))
            o.figure = name;
        else if (!o.line)
            return std::nullopt;
    }
    // A figure of the declaration belongs to no row.
    if (o.row && !o.figure.isEmpty())
        return std::nullopt;
    return o;
}

} // namespace

CommandSyntax ExplainCommand::syntax() const
{
    return {{QCommandLineOption(u"row"_s, QString(), u"N"_s), QCommandLineOption(u"line"_s, QString(), u"L"_s)}, 1, 1};
}

int ExplainCommand::run(const CommandArguments &arguments, QTextStream &out, QTextStream &err)
{
    const auto options = parse(arguments);
    if (!options)
        return wrongUse(err);
    if (!QFileInfo(options->file).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(options->file) << Qt::endl;
        return ExitCode::Refused;
    }
    DeclarationSet set(options->file);
    TdmTaxreturn dm;
    const auto read = set.load(&dm.qEstate, &dm.qOwnerInfo);
    if (!read || dm.qEstate.isEmpty()) {
        err << (read ? u"فايل %1 اظهارنامه اي ندارد"_s.arg(options->file) : read.error()) << Qt::endl;
        return ExitCode::Refused;
    }
    TClientDataSet &rows = dm.qOwnerInfo;
    // Rows count from 1, so with 3 rows --row 4 is refused here; parse already refused 0 and
    // negatives.
    if (options->row > rows.recordCount()) {
        err << u"اظهارنامه رديف %1 ندارد"_s.arg(options->row) << Qt::endl;
        return ExitCode::Refused;
    }
    dm.qEstate.first();
    dm.qEstate.edit();
    rows.setIndexFieldNames({u"RowIdns"_s});
    ProcLoadTemp(rows, dm.qTempOwnerInfo);
    EntryComputationState state;
    state.taxYears = {
        Settings::instance().integer(SettingKey::TaxYearFirst), Settings::instance().integer(SettingKey::TaxYearLast)};
    Table3Chain chain(dm, state);
    RecomputeRows(dm, chain);

    // Each row once more, now that every row's share of the area exemption is settled: the
    // explanations are the steps of this last computation.
    for (int r = 1; options->rows() && r <= rows.recordCount(); ++r) {
        if (options->row && r != options->row)
            continue;
        rows.setRecNo(r);
        rows.edit();
        chain.showRow();
        // A row flagged FlagPostNumber is not recomputed, and nothing of it is printed, not even
        // its heading.
        if (rows.asBoolean(u"FlagPostNumber"))
            continue;
        chain.recomputeRow();
        out << u"رديف "_s << r << u" - کدپستي "_s << rows.asString(u"OwnerPostNumber") << u'\n';
        for (int i = 0; i < Table3LineCount; ++i) {
            const Table3Line line = table3LineAt(i);
            // Lines with an empty explanation are left out, so a row may print its heading alone.
            if ((options->line && line != *options->line) || chain.explanation(line).isEmpty())
                continue;
            out << u"  "_s << chain.explanation(line) << u'\n';
        }
    }
    if (options->declaration()) {
        // The totals, tables 1 and 4 and section B, computed as recompute does, each explained
        // by the step that computes it.
        chain.SumRemainingByRentType();
        chain.estate().refreshAll();
        chain.explainDeclaration();
        out << u"اظهارنامه"_s << u'\n';
        for (const QString &field : DeclarationFigureFields()) {
            const QString text = chain.estate().explanation(field);
            // With a figure given, only that field prints; fields whose explanation is empty never
            // print.
            if ((options->figure.isEmpty() || field == options->figure) && !text.isEmpty())
                out << u"  "_s << field << u": "_s << text << u'\n';
        }
    }
    out.flush();
    // Done even when the requested row was skipped for its FlagPostNumber.
    return ExitCode::Done;
}
