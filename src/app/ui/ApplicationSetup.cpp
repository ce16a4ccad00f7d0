#include "app/ui/ApplicationSetup.h"

#include "app/DataFolder.h"
#include "app/ui/UnfocusedWheelFilter.h"
#include "common/PrivateFiles.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    installQtTranslations(app);
}

bool installQtTranslations(QApplication &app)
{
    // Qt's own texts (context menus, standard buttons, the print and file dialogs) in Persian,
    // from the system's translations of Qt.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

std::unique_ptr<QLockFile> lockDataFolder()
{
    const QString dir = DataFolder::exeDir();
    PrivateFiles::makeFolder(dir);
    auto lock = std::make_unique<QLockFile>(dir + u".kelvora.lock"_s);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(100))
        return nullptr;
    return lock;
}

} // namespace ApplicationSetup
