#include "cli/CheckCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/PrintCommand.h"
#include "cli/RecomputeCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/SchemaCommand.h"
#include "cli/SendCommand.h"
#include "cli/ShowCommand.h"
#include "common/Settings.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler previousHandler = nullptr;

// A headless session often has no runtime folder; Qt's notice about it is noise on the error
// stream of a command, which scripts read for the command's own messages.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing draws with fonts, which needs a GUI application; the CLI never opens a window,
    // so it runs on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kelvora-cli"_s);
    QString configFile;
    QStringList args = Settings::takeConfigOption(QCoreApplication::arguments().mid(1), &configFile);
    Settings::useFile(configFile);

    QTextStream out(stdout);
    QTextStream err(stderr);
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<SchemaCommand>());
    commands.push_back(std::make_unique<ShowCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<ListCommand>());
    commands.push_back(std::make_unique<RecomputeCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<SendCommand>());
    commands.push_back(std::make_unique<PrintCommand>());
    commands.push_back(std::make_unique<HistoryCommand>());
    commands.push_back(std::make_unique<RestoreCommand>());

    if (!args.isEmpty()) {
        const QString name = args.takeFirst();
        for (const auto &c : commands) {
            if (c->name() == name)
                return c->run(args, out, err);
        }
    }
    err << u"کاربرد: kelvora-cli [--config FILE] COMMAND ..."_s << Qt::endl;
    for (const auto &c : commands)
        err << u"  "_s << c->usage() << Qt::endl;
    return 2;
}
