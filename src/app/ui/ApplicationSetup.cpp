#include "app/ui/ApplicationSetup.h"

#include "app/DataFolder.h"
#include "app/ui/UnfocusedWheelFilter.h"

#include <QApplication>
#include <QDir>
#include <QFont>

using namespace Qt::StringLiterals;

namespace ApplicationSetup {

void applyLookAndFeel(QApplication &app)
{
    app.setLayoutDirection(Qt::RightToLeft);
    // fontconfig would pick DejaVu Sans for Persian here; name the font explicitly.
    QFont font(u"Noto Sans Arabic"_s);
    font.setPointSize(10);
    QApplication::setFont(font);
    UnfocusedWheelFilter::install(app);
}

std::unique_ptr<QLockFile> lockDataFolder()
{
    const QString dir = DataFolder::exeDir();
    QDir().mkpath(dir);
    auto lock = std::make_unique<QLockFile>(dir + u".kelvora.lock"_s);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(100))
        return nullptr;
    return lock;
}

} // namespace ApplicationSetup
