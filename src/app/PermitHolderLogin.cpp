#include "app/PermitHolderLogin.h"

using namespace Qt::StringLiterals;

PermitHolderCredentials::PermitHolderCredentials(QString userName, QString password)
    : m_userName(std::move(userName))
    , m_password(std::move(password))
{
}

PermitHolderCredentials::~PermitHolderCredentials()
{
    clear();
}

void PermitHolderCredentials::clear()
{
    // Overwritten before release so the password does not linger in freed memory (a copy
    // shares the buffer until one of them changes, so only the last holder overwrites it).
    if (!m_password.isDetached())
        m_password = QString();
    m_password.fill(QChar(u'\0'));
    m_password.clear();
    m_userName.clear();
}

std::optional<FlowMessage> PermitHolderLogin::CheckInput(const QString &userName, const QString &password)
{
    if (userName.trimmed().isEmpty())
        return FlowMessage::info(u"نام کاربري را وارد نماييد"_s, u"توجه"_s, u"edt_UserLogin"_s);
    if (password.trimmed().isEmpty())
        return FlowMessage::info(u"رمز عبور را وارد نماييد"_s, u"توجه"_s, u"edt_UserLoginPass"_s);
    return std::nullopt;
}

PermitHolderLogin::Outcome PermitHolderLogin::Apply(
    qint64 n, const QString &userName, const QString &password, const QString &errorText)
{
    if (n > 0) {
        m_credentials.clear();
        m_credentials = PermitHolderCredentials(userName.trimmed(), password.trimmed());
        return {true, FlowMessage::info(u"اطلاعات کاربري شما تاييد گرديد"_s, u"توجه"_s)};
    }
    // The service client has no text for a result of 0 or more; the user still learns that
    // the login was refused.
    const QString text = errorText.isEmpty() ? u"خطاي طبقه بندي نشده."_s : errorText;
    return {false, {{text, u" خطاي شماره "_s + QString::number(n), mtInformation, mbOK}, {}}};
}
