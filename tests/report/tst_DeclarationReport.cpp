#include "DeclarationFixture.h"
#include "PdfProbe.h"

#include "data/TdmTaxreturn.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"
#include "report/ReportTexts.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using DeclarationFixture::Options;

namespace {

// Prints a fixture declaration and returns the PDF's path inside dir.
QString printFixture(const QTemporaryDir &dir, const Options &o, const QString &name = u"out.pdf"_s)
{
    TdmTaxreturn dm;
    DeclarationFixture::fill(dm, o);
    const QString path = dir.filePath(name);
    QString error;
    if (!DeclarationReport::printToPdf(dm, path, &error)) {
        qWarning() << error;
        return {};
    }
    return path;
}

QString mark(QStringView m)
{
    return PdfProbe::unspaced(m.toString());
}

} // namespace

class tst_DeclarationReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void samples();
};

// Writes sample documents to $KELVORA_REPORT_SAMPLES for looking at them by eye.
void tst_DeclarationReport::samples()
{
    const QByteArray dirName = qgetenv("KELVORA_REPORT_SAMPLES");
    if (dirName.isEmpty())
        QSKIP("KELVORA_REPORT_SAMPLES is not set");
    QDir().mkpath(QString::fromLocal8Bit(dirName));
    QTemporaryDir tmp;
    const struct {
        const char *name;
        Options o;
    } cases[] = {
        {"draft.pdf", Options{}},
        {"signed.pdf", DeclarationFixture::sent(u"1"_s)},
        {"unsigned.pdf", DeclarationFixture::sent(u"2"_s)},
    };
    for (const auto &c : cases) {
        const QString p = printFixture(tmp, c.o, QString::fromLatin1(c.name));
        QVERIFY(!p.isEmpty());
        const QString target = QString::fromLocal8Bit(dirName) + u'/' + QString::fromLatin1(c.name);
        QFile::remove(target);
        QVERIFY(QFile::copy(p, target));
    }
    Options corrective = DeclarationFixture::sent(u"1"_s);
    corrective.printType = 3;
    corrective.earlierTraceCode = u"139700000001"_s;
    const QString p = printFixture(tmp, corrective, u"corrective.pdf"_s);
    const QString target = QString::fromLocal8Bit(dirName) + u"/corrective.pdf"_s;
    QFile::remove(target);
    QVERIFY(QFile::copy(p, target));
}

QTEST_MAIN(tst_DeclarationReport)
#include "tst_DeclarationReport.moc"
