#include "common/Un_Global.h"

namespace Un_Global {

void clearAuthUser()
{
    // Overwrite before release so the password does not linger in freed memory.
    AuthUserPassword.fill(QChar(u'\0'));
    AuthUserPassword.clear();
    AuthUserName.clear();
}

} // namespace Un_Global
