#include "cli/CheckCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/RecomputeCommand.h"
#include "cli/SchemaCommand.h"
#include "cli/SendCommand.h"
#include "cli/ShowCommand.h"
#include "common/Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
