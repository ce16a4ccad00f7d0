// What a reader gets back from the printed PDF: the words as they were typed, searchable and
// copyable, where the layout put them, and a file that grows only by what changes per page.
#include "PageRecording.h"
#include "PdfProbe.h"
#include "ReportFixture.h"

#include "data/TdmTaxreturn.h"
#include "report/DeclarationReport.h"
#include "report/DeclarationSnapshot.h"

#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using ReportFixture::Options;

namespace {

void setName(TdmTaxreturn &dm, const QString &first, const QString &last)
{
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TaxPayerFirstName", first);
    dm.qEstate.setValue(u"TaxPayerLastName", last);
    dm.qEstate.post();
}

// Arabic presentation forms: what a PDF gives back when it keeps only the shapes of letters.
bool hasPresentationForms(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
    });
}

constexpr qreal kMarginPt = 10 * 72 / 25.4;

// A device that takes so many bytes and then refuses, like a disk that fills up.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        if (len > m_room)
            return -1;
        m_room -= len;
        return len;
    }

private:
    qint64 m_room;
};

} // namespace

class tst_PdfText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameAsTyped_data();
    void nameAsTyped();
    void textWhereTheLayoutPutIt();
    void propertyPagesKeepTheirOwnValues();
    void propertyPageCostsLittle();
    void refusedWriteIsAnError_data();
    void refusedWriteIsAnError();
};

void tst_PdfText::nameAsTyped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("joined letters") << u"محمدرضا"_s << u"فرهمند"_s;
    QTest::newRow("lam-alef ligature and Persian yeh") << u"علی"_s << u"سلامی"_s;
    QTest::newRow("kaf, gaf and Arabic yeh") << u"گلناز"_s << u"کرمانيان"_s;
    QTest::newRow("brackets keep their side") << u"احمدي"_s << u"(تهران)"_s;
    QTest::newRow("Persian digits in a name") << u"رضا"_s << u"احمدي ۱۲۳"_s;
    QTest::newRow("Latin letters") << u"Sara"_s << u"Miller"_s;
}

// A search for the taxpayer's name as typed finds it: letters, not the shapes they take.
void tst_PdfText::nameAsTyped()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::sent(u"1"_s));
    setName(dm, first, last);
    QTemporaryDir dir;
    const QString pdf = printPdf(dir, dm);
    QVERIFY(!pdf.isEmpty());
    const QString cover = PdfProbe(pdf).pageTextAsWritten(1);
    QVERIFY2(cover.contains(first + u' ' + last), qPrintable(cover));
    QVERIFY2(!hasPresentationForms(cover), qPrintable(cover));
}

// The PDF shapes its text anew; each word still lies where the page layout placed it.
void tst_PdfText::textWhereTheLayoutPutIt()
{
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::sent(u"1"_s));
    QTemporaryDir dir;
    const QString pdf = printPdf(dir, dm);
    QVERIFY(!pdf.isEmpty());
    const auto page = recordPage(DeclarationSnapshot::take(dm), 1);
    const qreal ptPerDot = 72.0 / (page->dotsPerMm() * 25.4);
    const auto words = PdfProbe(pdf).pageWords(1);
    for (const QString &word : {u"محمدرضا"_s, u"فرهمند"_s, u"0012345679"_s, u"139712345678"_s}) {
        QRectF laid;
        for (const auto &run : page->texts) {
            if (run.text.split(u' ').contains(word))
                laid = run.ink;
        }
        QVERIFY2(laid.isValid(), qPrintable(word));
        const QRectF expected(kMarginPt + laid.x() * ptPerDot, kMarginPt + laid.y() * ptPerDot, laid.width() * ptPerDot,
            laid.height() * ptPerDot);
        const auto found = std::find_if(words.begin(), words.end(), [&](const auto &w) { return w.first == word; });
        QVERIFY2(found != words.end(), qPrintable(word));
        // Within a third of a millimetre across, inside the line's height up and down.
        const QRectF got = found->second;
        QVERIFY2(got.left() >= expected.left() - 1 && got.right() <= expected.right() + 1,
            qPrintable(u"%1: %2..%3 in %4..%5"_s.arg(word)
                           .arg(got.left())
                           .arg(got.right())
                           .arg(expected.left())
                           .arg(expected.right())));
        QVERIFY2(qAbs(got.center().y() - expected.center().y()) < expected.height(), qPrintable(word));
    }
}

// The property pages share their frames and captions; each still shows its own row.
void tst_PdfText::propertyPagesKeepTheirOwnValues()
{
    TdmTaxreturn dm;
    Options o = ReportFixture::sent(u"1"_s);
    o.rows = 12;
    ReportFixture::fill(dm, o);
    QTemporaryDir dir;
    const PdfProbe pdf(printPdf(dir, dm));
    QCOMPARE(pdf.pageCount(), 18);
    for (int row : {1, 2, 7, 12}) {
        const int page = row + 4;
        const QString text = PdfProbe::unspaced(pdf.pageText(page));
        QVERIFY2(text.contains(u"ملکرديف%1"_s.arg(row)), qPrintable(u"page %1: %2"_s.arg(page).arg(text)));
        QVERIFY2(text.contains(u"صفحه%1از18"_s.arg(page)), qPrintable(u"page %1"_s.arg(page)));
        QVERIFY2(text.contains(u"درآمداجارهناخالص"_s), qPrintable(u"page %1"_s.arg(page)));
        QVERIFY2(text.contains(u"مستاجرشماره%1"_s.arg(row)), qPrintable(u"page %1: %2"_s.arg(page).arg(text)));
    }
}

// A long declaration grows by the values of each property page, not by its whole form.
void tst_PdfText::propertyPageCostsLittle()
{
    QTemporaryDir dir;
    qint64 size[2] = {};
    for (int i = 0; i < 2; ++i) {
        TdmTaxreturn dm;
        Options o = ReportFixture::sent(u"1"_s);
        o.rows = 10 + 30 * i;
        ReportFixture::fill(dm, o);
        size[i] = QFileInfo(printPdf(dir, dm, u"%1.pdf"_s.arg(i))).size();
        QVERIFY(size[i] > 0);
    }
    const qint64 perPage = (size[1] - size[0]) / 30;
    QVERIFY2(perPage < 3000, qPrintable(u"%1 bytes a property page"_s.arg(perPage)));
}

void tst_PdfText::refusedWriteIsAnError_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("nothing written") << qint64(0);
    QTest::newRow("full after the first pages") << qint64(20000);
}

// A PDF cut short is never reported as printed.
void tst_PdfText::refusedWriteIsAnError()
{
    QFETCH(qint64, room);
    TdmTaxreturn dm;
    ReportFixture::fill(dm, ReportFixture::sent(u"1"_s));
    FillingDevice out(room);
    QString error;
    QVERIFY(!DeclarationReport::printToPdf(DeclarationSnapshot::take(dm), &out, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(tst_PdfText)
#include "tst_PdfText.moc"
