/*
 * Checks the new-declaration panel's input and builds a new declaration in the data module's
 * datasets and on disk. The static checks, UserNameExitMessage and CheckRequest, return the first
 * message that stops the user. Create then reads the registration, forms the taxpayer folder,
 * draws a free name, loads the three files into the datasets, fills the record and the first
 * property row, optionally carries over last year's rows, takes the declaration lock and saves.
 * Every early return leaves result.created false with a message. The steps that can fail without
 * leaving traces run before anything is saved. ListedRow maps the created file back to its grid
 * row.
 */
#include "app/NewDeclarationFlow.h"

#include "app/DataFolder.h"
#include "app/DeclarationLock.h"
#include "app/DeclarationNaming.h"
#include "app/DeclarationSet.h"
#include "app/LastYearDeclaration.h"
#include "app/RegistrationText.h"
#include "common/Identifiers.h"
#include "common/PrivateFiles.h"
#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"
#include "entry/WorkingCopy.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>

using namespace Qt::StringLiterals;

NewDeclarationFlow::NewDeclarationFlow(TdmTaxreturn &dm, const TClientEncryptDecrypt &client)
    : m_dm(dm)
    , m_client(client)
{
}

namespace {

const QString kAttention = u"توجه"_s;
const QString kAttentionMark = u"توجه!"_s;

// Called with no focus when the user leaves the user-name field, and with the nationality combo as
// focus on confirmation.
FlowMessage chooseNationality(const QString &focus = {})
{
    return FlowMessage::info(u"لطفا نوع تابعيت را انتخاب نمائيد!"_s, kAttention, focus);
}

FlowMessage invalidNationalCode()
{
    return FlowMessage::plain(u"شماره ملي نامعتبر است!"_s, u"Edt_username"_s);
}

FlowMessage invalidForeignCode()
{
    return FlowMessage::plain(u"کد فراگير اتباع وارد شده نامعتبر است!"_s, u"Edt_username"_s);
}

} // namespace

// A blank code passes here; only CheckRequest refuses it, on confirmation. Any nationality value
// other than the two known ones, including NoNationality (-1), asks for a nationality first.
std::optional<FlowMessage> NewDeclarationFlow::UserNameExitMessage(int nationality, const QString &userName)
{
    const QString code = userName.trimmed();
    switch (nationality) {
    case NewDeclarationRequest::Iranian:
        if (!code.isEmpty() && !CheckNationalCode(code))
            return invalidNationalCode();
        return std::nullopt;
    case NewDeclarationRequest::Foreign:
        if (!code.isEmpty() && !CheckForeignNationalCode(code))
            return invalidForeignCode();
        return std::nullopt;
    default: return chooseNationality();
    }
}

// The order of the checks decides the message the user sees: nationality, presence of the code,
// password (Iranian only), declaration type, trace code, and the code's validity last. So a
// missing field is always reported before an invalid code.
std::optional<FlowMessage> NewDeclarationFlow::CheckRequest(const NewDeclarationRequest &request)
{
    const bool foreign = request.nationality == NewDeclarationRequest::Foreign;
    if (!foreign && request.nationality != NewDeclarationRequest::Iranian)
        return chooseNationality(u"cmb_Tabeiat"_s);

    const QString code = request.userName.trimmed();
    if (foreign && code.isEmpty())
        return FlowMessage::info(u"کد فراگير اتباع را وارد نماييد"_s, kAttentionMark, u"Edt_username"_s);
    if (!foreign && code.isEmpty())
        return FlowMessage::info(u"نام کاربري را وارد نماييد"_s, kAttentionMark, u"Edt_username"_s);
    if (!foreign && request.password.trimmed().isEmpty())
        return FlowMessage::info(u"رمز عبور را وارد نماييد"_s, kAttentionMark, u"edt_PswIns"_s);

    // Replacement and corrective declarations follow an earlier sent declaration, so they need its
    // trace code.
    const bool derived
        = request.type == NewDeclarationRequest::Replacement || request.type == NewDeclarationRequest::Corrective;
    if (!derived && request.type != NewDeclarationRequest::Original)
        return FlowMessage::info(u"نوع اظهارنامه را وارد نماييد!"_s, kAttention, u"Cmb_TaxReturnType"_s);
    if (derived && request.mainTrace.trimmed().isEmpty())
        return FlowMessage::plain(u"کدرهگيري آخرين اظهارنامه ارسال شده را وارد نماييد"_s, u"edt_MainTrace"_s);

    if (foreign && !CheckForeignNationalCode(code))
        return invalidForeignCode();
    if (!foreign && !CheckNationalCode(code))
        return invalidNationalCode();
    return std::nullopt;
}

FlowMessage NewDeclarationFlow::NotFoundMessage()
{
    return FlowMessage::info(u"کاربر گرامي با مشخصات وارد شده اطلاعات ثبتنام شما يافت نشد"_s, kAttention);
}

FlowMessage NewDeclarationFlow::ServiceUnreachableMessage()
{
    return FlowMessage::info(
        u"ارتباط با سرويس احراز هويت سازمان برقرار نشد. لطفا اتصال اينترنت را بررسي و دوباره تلاش نماييد."_s,
        kAttention);
}

NewDeclarationFlow::Result NewDeclarationFlow::Create(
    const NewDeclarationRequest &request, const QString &registrationText, bool withWorkingCopy)
{
    Result result;
    const bool foreign = request.nationality == NewDeclarationRequest::Foreign;
    const bool derived
        = request.type == NewDeclarationRequest::Replacement || request.type == NewDeclarationRequest::Corrective;
    const QString code = request.userName.trimmed();

    // The registration is read before anything is touched: an answer that is no registration
    // (an error code, a short list) leaves the datasets and the disk as they were.
    QStringList elements;
    // A foreign national has no registration text; their identity comes from the request alone.
    if (!foreign) {
        elements = RegistrationText::Elements(registrationText);
        // For example, an answer that splits into 21 elements gets the not-found message before
        // any record field is written.
        if (elements.size() < RegistrationText::RequiredElements) {
            result.message = NotFoundMessage();
            return result;
        }
    }

    // The code names the folder, so only a code of digits may form it.
    result.folder = DataFolder::taxpayerDir(code);
    // An empty folder means the code could not form one, so nothing identifies the taxpayer and
    // the not-found message is shown.
    if (result.folder.isEmpty()) {
        result.message = NotFoundMessage();
        return result;
    }
    PrivateFiles::makeFolder(result.folder);

    // Last year's rows are read before anything is written: an unreadable declaration leaves
    // nothing behind.
    TClientDataSet lastYearRows(u"qRepairOwnerInfo"_s, DeclarationLayouts::ownerFields());
    // A derived declaration never carries rows over, even when carryOverFrom is set.
    const bool carrying = !request.carryOverFrom.isEmpty() && !derived;
    if (carrying) {
        // A failure here returns before a name is drawn or any dataset is loaded.
        if (auto read = LastYearDeclaration::readRows(request.carryOverFrom, lastYearRows); !read) {
            result.message = FlowMessage::error(read.error());
            return result;
        }
    }

    // A drawn name that is already taken is drawn again: loading the existing files would put
    // the new taxpayer's data over a declaration that may already have been sent.
    const QString name = DeclarationNaming::FreeDeclarationName(result.folder, code, derived);
    // An empty name means no free name could be drawn, which is reported as not found.
    if (name.isEmpty()) {
        result.message = NotFoundMessage();
        return result;
    }
    result.paths = DeclarationPaths::created(result.folder, name);
    const DeclarationPaths &paths = result.paths;

    // Returns a copy of result with the client's last error, so the folder and paths drawn so far
    // still reach the caller.
    const auto fileError = [&] {
        result.message = FlowMessage::error(m_client.lastError());
        return result;
    };

    TClientDataSet &estate = m_dm.qEstate;
    estate.close();
    if (!m_client.LoadDataSetFromFile(paths.estateFile, estate))
        return fileError();
    estate.open();
    estate.edit(); // appends the record with its defaults
    m_dm.qTempOwnerInfo.close();
    if (!m_client.LoadDataSetFromFile(paths.tempFile, m_dm.qTempOwnerInfo))
        return fileError();
    m_dm.qTempOwnerInfo.open();

    // The period is the whole new-declaration year: with 1397 it runs from 1397/01/01 to
    // 1397/12/29.
    const QString year = QString::number(LastYearDeclaration::kNewDeclarationYear);
    estate.setValue(u"FromDate", year + u"/01/01"_s);
    estate.setValue(u"ToDate", year + u"/12/29"_s);

    if (foreign) {
        // The two postal fields are joined, so "12345" and "67890" give "1234567890". The same
        // value becomes the search postal code.
        const QString postalCode = request.postal1.trimmed() + request.postal2.trimmed();
        estate.setValue(u"OtherNationalityCode", code);
        estate.setValue(u"WorkPlacePostCode1", postalCode);
        estate.setValue(u"TaxPayerNationality", 1);
        result.searchPostalCode = postalCode;
    } else {
        QString postalCode;
        // FillEstate also reports the postal code the record received. Its false return can be
        // ignored because the element count was already checked above.
        RegistrationText::FillEstate(elements, estate, postalCode);
        result.searchPostalCode = postalCode;
    }

    switch (request.type) {
    case NewDeclarationRequest::Replacement:
    case NewDeclarationRequest::Corrective: {
        // PrintType and ResField8 record the kind in the same way: 2 for replacement, 3 for
        // corrective, 1 for original. ResField5 holds the followed trace code and is cleared for
        // an original.
        const int printType = request.type == NewDeclarationRequest::Replacement ? 2 : 3;
        estate.setValue(u"PrintType", printType);
        estate.setValue(u"ResField8", QString::number(printType));
        estate.setValue(u"ResField5", request.mainTrace.trimmed());
        break;
    }
    default:
        estate.setValue(u"PrintType", 1);
        estate.setValue(u"ResField8", u"1"_s);
        estate.setValue(u"ResField5", u""_s);
        break;
    }

    // The filled record is posted and the dataset is left in edit mode, as the header promises for
    // qEstate.
    estate.edit();
    estate.post();
    estate.edit();

    TClientDataSet &owner = m_dm.qOwnerInfo;
    owner.close();
    if (!m_client.LoadDataSetFromFile(paths.ownerFile, owner))
        return fileError();
    owner.open();
    owner.edit(); // appends the first property row with its defaults
    // The first property row gets FId 1. It is posted and reopened for editing in the same way as
    // the record.
    owner.setValue(u"FId", 1);
    owner.post();
    owner.edit();
    // Runs only after last year's rows were read successfully above. It replaces the blank first
    // row and recomputes the declaration.
    if (carrying)
        result.carriedRows = LastYearDeclaration::carryOver(m_dm, lastYearRows);
    // The lock is taken just before saving. A held lock returns its holder's text; nothing is
    // saved, although the datasets already hold the new declaration.
    DeclarationLock lock(paths.estateFile);
    if (!lock.tryLock()) {
        result.message = FlowMessage::error(lock.holderText());
        return result;
    }
    DeclarationSet set(paths.estateFile);
    // The working copy is filled from the owner rows only for a caller that opens no entry form.
    // Otherwise save receives nullptr for it.
    if (withWorkingCopy)
        ProcLoadTemp(owner, m_dm.qTempOwnerInfo);
    // A save failure returns its text with created still false.
    if (auto saved = set.save(&estate, &owner, withWorkingCopy ? &m_dm.qTempOwnerInfo : nullptr); !saved) {
        result.message = FlowMessage::error(saved.error());
        return result;
    }

    result.created = true;
    return result;
}

// Paths are compared after cleanPath, so "dir/./x" matches "dir/x". The first match wins, and rows
// count from 1 so that 0 can mean the declaration is not shown.
int NewDeclarationFlow::ListedRow(const QStringList &shownPaths, const QString &estateFile)
{
    const QString wanted = QDir::cleanPath(estateFile);
    for (qsizetype i = 0; i < shownPaths.size(); ++i) {
        if (QDir::cleanPath(shownPaths[i]) == wanted)
            return int(i) + 1;
    }
    return 0;
}
