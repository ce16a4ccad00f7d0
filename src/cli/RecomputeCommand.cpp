#include "cli/RecomputeCommand.h"

#include "app/DeclarationLock.h"
#include "app/DeclarationSet.h"
#include "cli/CommandLock.h"
#include "cli/ExitCode.h"

#include "common/Settings.h"
#include "data/TdmTaxreturn.h"
#include "entry/Table3Chain.h"
#include "entry/WorkingCopy.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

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
    return dir.filePath(wanted);
}

int choice(const TClientDataSet &ds, QStringView field)
{
    const QVariant v = ds.value(field);
    return v.isValid() ? int(v.toLongLong()) : -1;
}

// The area exemptions the working copy holds for a row, as showing it would bring them back.
bool exemptionsUpToDate(TdmTaxreturn &dm)
{
    WorkingRecords copy(dm.qTempOwnerInfo);
    TClientDataSet &rows = dm.qOwnerInfo;
    for (int i = 1; i <= rows.recordCount(); ++i) {
        rows.setRecNo(i);
        const int at = copy.findRowIdns(rows.asInteger(u"RowIdns"));
        for (QStringView f : {u"IRentExemption150m", u"IRentExemption300m"}) {
            QString inCopy = at >= 0 ? copy.value(size_t(at), dm.qTempOwnerInfo.field(f)).toString() : QString();
            if (inCopy.isEmpty())
                inCopy = u"0"_s;
            if (!rows.isNull(u"RowIdns") && rows.asString(f) != inCopy)
                return false;
        }
    }
    return true;
}

} // namespace

void RecomputeCommand::recomputeRows(TdmTaxreturn &dm, Table3Chain &chain)
{
    TClientDataSet &rows = dm.qOwnerInfo;
    for (int i = 1; i <= rows.recordCount(); ++i) {
        rows.setRecNo(i);
        rows.edit();
        chain.showRow();
        if (rows.asBoolean(u"FlagPostNumber")) {
            // A second row of one postal code carries only its own deposit.
            chain.emptyDuplicateRowAmounts();
            chain.rerun(Table3Line::IMortgagePrice);
            continue;
        }
        chain.Controlcmb(choice(rows, u"QLastYearIncome"), choice(rows, u"QCurrentYearIncome"), false);
        // The heritage exemption belongs only to a first-hand row whose answer is yes.
        if (!(chain.rentType() == 0 && choice(rows, u"FieldTempInt3") == 1))
            chain.setInput(Table3Line::IExemptionNationalRelic, QString());
        chain.recomputeRow();
    }
}

QString RecomputeCommand::rowsFileOf(const QString &mainFile)
{
    return siblingOf(mainFile, u"MK"_s);
}

QString RecomputeCommand::workingFileOf(const QString &mainFile)
{
    return siblingOf(mainFile, u"TM"_s);
}

int RecomputeCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return ExitCode::WrongUse;
    }
    const QString mainFile = arguments[0];
    if (!QFileInfo(mainFile).isFile()) {
        err << u"فايل %1 وجود ندارد"_s.arg(mainFile) << Qt::endl;
        return 1;
    }
    DeclarationLock lock(mainFile);
    if (!lockForWriting(lock, mainFile, err))
        return ExitCode::Locked;
    DeclarationSet set(mainFile);
    TdmTaxreturn dm;
    if (!set.load(&dm.qEstate, &dm.qOwnerInfo)) {
        err << set.lastError() << Qt::endl;
        return ExitCode::Refused;
    }
    if (!set.notice().isEmpty())
        err << set.notice() << Qt::endl;
    if (dm.qEstate.isEmpty()) {
        err << u"فايل %1 اظهارنامه اي ندارد"_s.arg(mainFile) << Qt::endl;
        return 1;
    }
    dm.qEstate.first();
    if (!dm.qEstate.asString(u"TraceCode").isEmpty()) {
        err << u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s << Qt::endl;
        return 1;
    }
    dm.qEstate.edit();
    dm.qOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
    ProcLoadTemp(dm.qOwnerInfo, dm.qTempOwnerInfo);

    EntryComputationState state;
    state.taxYears = {
        Settings::instance().integer(SettingKey::TaxYearFirst), Settings::instance().integer(SettingKey::TaxYearLast)};
    Table3Chain chain(dm, state);
    recomputeRows(dm, chain);
    // A row shown early may have shared the area exemption with rents that later rows changed.
    if (!exemptionsUpToDate(dm))
        recomputeRows(dm, chain);
    if (!dm.qOwnerInfo.isEmpty())
        dm.qOwnerInfo.first();
    chain.SumRemainingByRentType();
    chain.estate().refreshAll();
    dm.qOwnerInfo.post();
    dm.qTempOwnerInfo.post();
    dm.qEstate.post();

    if (!set.save(&dm.qEstate, &dm.qOwnerInfo, &dm.qTempOwnerInfo)) {
        err << set.lastError() << Qt::endl;
        return ExitCode::Refused;
    }

    QJsonObject totals;
    auto put = [&](QStringView field) {
        const QVariant v = dm.qEstate.value(field);
        totals.insert(field.toString(), v.isValid() ? QJsonValue(v.toString()) : QJsonValue());
    };
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        if (!info.totalField.isEmpty())
            put(info.totalField);
    }
    for (QStringView f : {u"ExemptSum", u"HelpPriceS", u"HelpAcceptableS", u"CExemption", u"CTaxableIncome", u"CTax",
             u"CPaidTax", u"CRemainingPayableTaxFirstHand", u"CRemainingPayableTaxSecondHand", u"CRemainingPayableTax"})
        put(f);
    QJsonObject result;
    result.insert(u"file"_s, QFileInfo(mainFile).fileName());
    result.insert(u"rows"_s, dm.qOwnerInfo.recordCount());
    result.insert(u"totals"_s, totals);
    out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    return 0;
}
