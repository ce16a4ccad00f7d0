#include "cli/ImportCommand.h"

#include "cli/DeclarationJson.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

int ImportCommand::run(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    QString input, output;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if ((arguments[i] == u"-o"_s || arguments[i] == u"--output"_s) && i + 1 < arguments.size())
            output = arguments[++i];
        else if (input.isEmpty())
            input = arguments[i];
        else
            input.clear(), output.clear(), i = arguments.size();
    }
    if (input.isEmpty() || output.isEmpty()) {
        err << u"کاربرد: kelvora-cli "_s << usage() << Qt::endl;
        return 2;
    }
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"فايل %1 خوانده نشد"_s.arg(input) << Qt::endl;
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QString expected = u"فايل بايد يک شيء JSON با «fields» و «records» باشد"_s;
    if (parseError.error != QJsonParseError::NoError) {
        err << u"فايل %1 JSON معتبر نيست (%2). %3"_s.arg(input, parseError.errorString(), expected) << Qt::endl;
        return 1;
    }
    if (!doc.isObject()) {
        err << u"فايل %1 يک آرايه يا مقدار تنهاست. %2"_s.arg(input, expected) << Qt::endl;
        return 1;
    }
    QString error;
    const auto contents = DeclarationJson::contentsFromJson(doc.object(), &error);
    if (!contents) {
        err << error << Qt::endl;
        return 1;
    }
    const auto packet = DataPacket::write(*contents, &error);
    auto &client = TClientEncryptDecrypt::instance();
    if (!packet || !client.WriteEncryptedFile(*packet, output)) {
        err << (packet ? client.lastError() : error) << Qt::endl;
        return 1;
    }
    return 0;
}
