#include "app/ProgramArguments.h"
#include "app/ui/AppWindows.h"
#include "app/ui/ApplicationSetup.h"
#include "app/ui/TfrmLogin.h"
#include "common/PrivateFiles.h"
#include "common/Settings.h"
#include "common/ui/DialogPrompter.h"
#include "common/ui/MessageDlgRtl.h"
#include "data/TdmTaxreturn.h"
#include "transfer/TClientEncryptDecrypt.h"
#include "transfer/ui/ServiceProgressWindow.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    PrivateFiles::usePrivateUmask();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString configFile;
    if (const auto answered = ProgramArguments::read(arguments, &configFile))
        return *answered;
    Settings::useFile(configFile);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(KELVORA_VERSION_STRING));
    // Lets a Wayland compositor find the desktop entry, and with it the icon.
    QApplication::setDesktopFileName(u"org.kelvora.Kelvora"_s);
    QApplication::setWindowIcon(QIcon::fromTheme(u"kelvora"_s));

    DialogPrompter dialogs;
    setPrompter(&dialogs);
    // While a service call runs, a window lets the user wait or cancel.
    ServiceProgressWindow::install();

    // The service client comes first; then the title, the data module and the windows.
    TClientEncryptDecrypt::instance();
    ApplicationSetup::applyLookAndFeel(app);
    QApplication::setApplicationName(u"DarvestaKelvora"_s);
    QApplication::setApplicationDisplayName(u"DarvestaKelvora"_s);

    auto lock = ApplicationSetup::lockDataFolder();
    if (!lock) {
        MessageDlgRtl(u"برنامه هم اکنون روي همين پوشه اطلاعات در حال اجراست. ابتدا آن را ببنديد."_s,
                      u"توجه"_s, mtWarning, mbOK);
        return 1;
    }

    TdmTaxreturn::instance();
    createApplicationWindows();
    frmLogin->show();
    const int rc = QApplication::exec();
    destroyApplicationWindows();
    return rc;
}
