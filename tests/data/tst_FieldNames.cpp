#include "data/DeclarationLayouts.h"
#include "data/TdmTaxreturn.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Set in the child run of unknownFieldEndsTheProgram.
constexpr char kChildVariable[] = "KELVORA_LOOK_UP_UNKNOWN_FIELD";

QSet<QString> layoutNames()
{
    QSet<QString> names;
    for (const FieldDefs *defs : {&DeclarationLayouts::estateFields(), &DeclarationLayouts::ownerFields(),
             &DeclarationLayouts::exemptCalculateFields(), &DeclarationLayouts::versionFields()}) {
        for (const FieldDef &def : *defs)
            names.insert(def.name);
    }
    return names;
}

} // namespace

// Field names are looked up by text; these tests make a misspelt one fail.
class tst_FieldNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyLiteralNamesAField();
    void unknownFieldEndsTheProgram();
};

// Every literal name handed to a dataset accessor in the sources names a field of a layout.
// Files that read JSON or XML are left out: their value(u"...") calls name keys and attributes; so are the
// options of a command line (arguments.value(u"...")). A name built by
// concatenation ("HelpPrice"_s + k) is checked when it is looked up.
void tst_FieldNames::everyLiteralNamesAField()
{
    const QSet<QString> known = layoutNames();
    static const QRegularExpression call(
        uR"re((?<!arguments\.)\b(?:value|setValue|isNull|setNull|field|fieldIndex|asString|asInt|asInt64|asDouble|asBool|locate)\(u"([A-Za-z_][A-Za-z0-9_]*)"(_s)?(\s*\+)?)re"_s);
    QStringList unknown;
    int literals = 0;
    QDirIterator it(
        QStringLiteral(KELVORA_SOURCE_DIR "/src"), {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(u"QJson"_s) || text.contains(u"QXmlStream"_s))
            continue;
        for (const QRegularExpressionMatch &m : call.globalMatch(text)) {
            if (m.capturedLength(3) > 0)
                continue;
            ++literals;
            if (!known.contains(m.captured(1)))
                unknown << QDir(QStringLiteral(KELVORA_SOURCE_DIR)).relativeFilePath(file.fileName()) + u": "_s
                        + m.captured(1);
        }
    }
    QVERIFY2(literals > 200, "the scan found almost no field names: has the accessor pattern changed?");
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
}

void tst_FieldNames::unknownFieldEndsTheProgram()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), u"1"_s);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(child.readAllStandardError().contains("has no field \"TaxPayerFristName\""), "no message names the field");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        TdmTaxreturn dm;
        dm.qEstate.open();
        return dm.qEstate.value(u"TaxPayerFristName").isValid() ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    tst_FieldNames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FieldNames.moc"
