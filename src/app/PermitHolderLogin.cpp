#include "app/PermitHolderLogin.h"

#include "common/Un_Global.h"

using namespace Qt::StringLiterals;

namespace PermitHolderLogin {

std::optional<FlowMessage> CheckInput(const QString &userName, const QString &password)
{
    if (userName.trimmed().isEmpty())
        return FlowMessage::info(u"نام کاربري را وارد نماييد"_s, u"توجه"_s, u"edt_UserLogin"_s);
    if (password.trimmed().isEmpty())
        return FlowMessage::info(u"رمز عبور را وارد نماييد"_s, u"توجه"_s, u"edt_UserLoginPass"_s);
    return std::nullopt;
}

Outcome Apply(qint64 n, const QString &userName, const QString &password, const QString &errorText)
{
    if (n > 0) {
        Un_Global::clearAuthUser();
        Un_Global::AuthUserName = userName.trimmed();
        Un_Global::AuthUserPassword = password.trimmed();
        return {true, FlowMessage::info(u"اطلاعات کاربري شما تاييد گرديد"_s, u"توجه"_s)};
    }
    // The service client has no text for a result of 0 or more; the user still learns that
    // the login was refused.
    const QString text = errorText.isEmpty() ? u"خطاي طبقه بندي نشده."_s : errorText;
    return {false, {{text, u" خطاي شماره "_s + QString::number(n), mtInformation, mbOK}, {}}};
}

} // namespace PermitHolderLogin
