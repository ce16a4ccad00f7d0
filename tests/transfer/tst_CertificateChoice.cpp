/*
 * Tests certificate choice against a real SoftHSM token holding three identities made once in
 * initTestCase: one valid, one that ended three days ago and one ending in ten days. The tests
 * cover the validity rule at its boundaries, the list widget's columns, marks and colours, refusal
 * of an expired certificate, and the PIN warnings shown before a PIN is asked. In the signing
 * tests a ScriptedPrompter answers and records prompts, so they can check which secret requests
 * were made and with which labels.
 */
#include "common/Settings.h"
#include "common/SolarDateText.h"
#include "support/ScriptedPrompter.h"
#include "support/SoftHsmToken.h"
#include "support/TestEnvironment.h"
#include "transfer/CertificateValidity.h"
#include "transfer/DigitalSignTexts.h"
#include "transfer/DigitalSignature.h"
#include "transfer/ui/TFrm_DigitalSign.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace Texts = DigitalSignTexts;

namespace {
const QString kTaxpayer = u"0084575948"_s;
// One-byte ids; the fixture also uses them as certificate serials and file names, so kEndingId has
// serial 1F.
const QByteArray kValidId("\x01", 1);
const QByteArray kExpiredId("\x02", 1);
const QByteArray kEndingId("\x1f", 1);

QString subject(const QString &name)
{
    // The serialNumber attribute carries the taxpayer code, which the holder tooltip is expected
    // to show.
    return u"/CN="_s + name + u"/serialNumber="_s + kTaxpayer;
}
} // namespace

// Choosing a certificate: what the list tells of each one, and what a token's PIN state and a
// certificate's end do to signing, before any PIN is asked.
class tst_CertificateChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void validityBoundaries_data();
    void validityBoundaries();
    void listShowsHolderSerialIssuerExpiry_data();
    void listShowsHolderSerialIssuerExpiry();
    void expiredRefusedBeforeThePin();
    void pinStateToldBeforeThePin();

private:
    int rowOf(const TFrm_DigitalSign &w, const QByteArray &id) const;
    const CertificateEntry *entryOf(const QList<CertificateEntry> &entries, const QByteArray &id) const;

    // Declared before m_token so the settings file is in place before the token writes its
    // settings, and the token is destroyed first.
    TestEnvironment m_env;
    std::unique_ptr<SoftHsmToken> m_token;
};

void tst_CertificateChoice::initTestCase()
{
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY2(m_token->addIdentity(kValidId, subject(u"Valid Holder"_s)), qPrintable(m_token->error()));
    QVERIFY2(
        m_token->addIdentity(kExpiredId, subject(u"Expired Holder"_s), now.addDays(-3)), qPrintable(m_token->error()));
    QVERIFY2(
        m_token->addIdentity(kEndingId, subject(u"Ending Holder"_s), now.addDays(10)), qPrintable(m_token->error()));
    // Points the program at SoftHSM with a certificate folder that holds no files.
    m_token->useInSettings();
}

int tst_CertificateChoice::rowOf(const TFrm_DigitalSign &w, const QByteArray &id) const
{
    // Assumes the widget's certificates() order matches the rows of its list.
    for (int i = 0; i < w.certificates().size(); ++i) {
        if (w.certificates()[i].id == id)
            return i;
    }
    return -1;
}

const CertificateEntry *tst_CertificateChoice::entryOf(
    const QList<CertificateEntry> &entries, const QByteArray &id) const
{
    for (const CertificateEntry &e : entries) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

void tst_CertificateChoice::validityBoundaries_data()
{
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<int>("validity");

    const qint64 day = 86400;
    QTest::newRow("ended a second ago") << qint64(-1) << int(CertificateValidity::Expired);
    // An end equal to now already counts as expired; one second later it is expiring soon.
    QTest::newRow("ends this instant") << qint64(0) << int(CertificateValidity::Expired);
    QTest::newRow("ends in a second") << qint64(1) << int(CertificateValidity::ExpiresSoon);
    QTest::newRow("ends in exactly 30 days") << kExpiryWarningDays * day << int(CertificateValidity::ExpiresSoon);
    // The warning window includes its last second: exactly kExpiryWarningDays days is still soon,
    // one second more is valid.
    QTest::newRow("ends a second after 30 days") << kExpiryWarningDays * day + 1 << int(CertificateValidity::Valid);
}

void tst_CertificateChoice::validityBoundaries()
{
    QFETCH(qint64, secondsLeft);
    QFETCH(int, validity);
    // A fixed now keeps the boundaries exact whenever the test runs.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    QCOMPARE(int(certificateValidity(now.addSecs(secondsLeft), now)), validity);
    // An invalid end date gives Unknown whatever now is.
    QCOMPARE(int(certificateValidity(QDateTime(), now)), int(CertificateValidity::Unknown));
}

void tst_CertificateChoice::listShowsHolderSerialIssuerExpiry_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("mark"); // empty: no mark
    QTest::addColumn<bool>("coloured");

    QTest::newRow("valid") << kValidId << u"Valid Holder"_s << QString() << false;
    QTest::newRow("expired") << kExpiredId << u"Expired Holder"_s << Texts::ExpiredMark.toString() << true;
    QTest::newRow("ends within 30 days") << kEndingId << u"Ending Holder"_s << Texts::ExpiresSoonMark.toString()
                                         << true;
}

void tst_CertificateChoice::listShowsHolderSerialIssuerExpiry()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, holder);
    QFETCH(QString, mark);
    QFETCH(bool, coloured);

    TFrm_DigitalSign w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *list = w.findChild<QTreeWidget *>(u"lvCertificates"_s);
    QCOMPARE(list->columnCount(), int(TFrm_DigitalSign::ColumnCount));
    QCOMPARE(list->headerItem()->text(TFrm_DigitalSign::ColumnSerial), Texts::ColumnSerial.toString());
    // For looking at it by eye: $KELVORA_SCREENSHOT_DIR/signature-certificates.png.
    if (const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + u"/signature-certificates.png"_s);
    // The row is looked up by id since the order of the three identities in the list is not fixed
    // here.
    const int row = rowOf(w, id);
    QVERIFY(row >= 0);
    QTreeWidgetItem *item = list->topLevelItem(row);

    QCOMPARE(item->text(TFrm_DigitalSign::ColumnHolder), holder);
    QVERIFY(item->toolTip(TFrm_DigitalSign::ColumnHolder).contains(kTaxpayer));
    // The fixture issues each certificate with its id as the serial number.
    QCOMPARE(item->text(TFrm_DigitalSign::ColumnSerial), QString::fromLatin1(id.toHex().toUpper()));
    QCOMPARE(item->text(TFrm_DigitalSign::ColumnIssuer), m_token->caName());
    const QString expiry = SolarDateText(w.certificates()[row].notAfter());
    QVERIFY(expiry.startsWith(u"14"_s)); // a solar year
    const QString shown = item->text(TFrm_DigitalSign::ColumnValidity);
    // The validity column shows the solar end date, followed by the mark in parentheses when there
    // is one.
    QCOMPARE(shown, mark.isEmpty() ? expiry : expiry + u" ("_s + mark + u')');
    // A certificate counts as coloured when its holder text differs from the palette's normal text
    // colour.
    QCOMPARE(
        item->foreground(TFrm_DigitalSign::ColumnHolder).color() != list->palette().color(QPalette::Text), coloured);
    if (coloured)
        QVERIFY(item->toolTip(TFrm_DigitalSign::ColumnValidity).contains(expiry));
}

void tst_CertificateChoice::expiredRefusedBeforeThePin()
{
    ScriptedPrompter prompter;
    // A PIN is scripted so that, if one were asked, the request would be answered and recorded in
    // secretLabels.
    prompter.secrets = {m_token->pin()};
    TFrm_DigitalSign w;
    w.setNationalCode(kTaxpayer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int row = rowOf(w, kExpiredId);
    QVERIFY(row >= 0);
    w.findChild<QTreeWidget *>(u"lvCertificates"_s)->topLevelItem(row)->setSelected(true);

    // Clicking BitBtn1 with the expired row selected must not lead to a PIN request.
    QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);

    // No PIN request and exactly one message, the expiry refusal naming the holder and end date;
    // the window stays open and nothing is signed.
    QVERIFY(prompter.secretLabels.isEmpty());
    QCOMPARE(prompter.texts(),
        QStringList {Texts::CertificateExpired.toString().arg(
            u"Expired Holder"_s, SolarDateText(w.certificates()[row].notAfter()))});
    QVERIFY(w.isVisible());
    QVERIFY(w.SignedMessage().isEmpty());
}

// The token's flags only grow here, so the steps run in this order: a wrong PIN (SoftHSM itself
// then reports a low count), a final try, a locked PIN.
void tst_CertificateChoice::pinStateToldBeforeThePin()
{
    // Lists the certificates again on each call so the entry carries the token's current PIN
    // state; a missing entry gives a default Result.
    const auto sign = [&] {
        const QList<CertificateEntry> entries = CertificateStore::list();
        const CertificateEntry *entry = entryOf(entries, kValidId);
        return entry ? DigitalSignature::signDeclaration(*entry, kTaxpayer) : DigitalSignature::Result {};
    };
    {
        // Each step has its own scope so its prompter is removed before the next one is installed.
        ScriptedPrompter prompter;
        prompter.secrets = {u"9999"_s};
        // A wrong PIN is refused; with no failed attempt before it, the prompt carries no
        // low-count warning.
        QCOMPARE(int(sign().status), int(DigitalSignature::Status::Refused));
        QCOMPARE(prompter.secretLabels.size(), 1);
        QVERIFY(!prompter.secretLabels[0].contains(Texts::PinCountLow.toString()));
    }
    {
        ScriptedPrompter prompter;
        prompter.secrets = {m_token->pin()};
        const QList<CertificateEntry> entries = CertificateStore::list();
        // After one wrong PIN SoftHSM itself reports the low count, seen in the freshly listed
        // entry.
        QVERIFY(entryOf(entries, kValidId)->pinState.countLow);
        // The right PIN still signs, and the PIN prompt opens with the low-count warning.
        QCOMPARE(int(sign().status), int(DigitalSignature::Status::Signed));
        QCOMPARE(prompter.secretLabels.size(), 1);
        QVERIFY2(
            prompter.secretLabels[0].startsWith(Texts::PinCountLow.toString()), qPrintable(prompter.secretLabels[0]));
    }
    {
        // Adds the final-try flag on top of the low count that SoftHSM set.
        QVERIFY(m_token->addUserPinFlags(SoftHsmToken::kPinFinalTry));
        ScriptedPrompter prompter;
        prompter.secrets = {m_token->pin()};
        QCOMPARE(int(sign().status), int(DigitalSignature::Status::Signed));
        QCOMPARE(prompter.secretLabels.size(), 1);
        QVERIFY2(
            prompter.secretLabels[0].startsWith(Texts::PinFinalTry.toString()), qPrintable(prompter.secretLabels[0]));
    }
    {
        // With the PIN locked, signing is refused before any PIN is asked, and the error names the
        // token label.
        QVERIFY(m_token->addUserPinFlags(SoftHsmToken::kPinLocked));
        ScriptedPrompter prompter;
        prompter.secrets = {m_token->pin()};
        const DigitalSignature::Result result = sign();
        QCOMPARE(int(result.status), int(DigitalSignature::Status::Refused));
        QCOMPARE(result.error, Texts::PinLockedRefusal.toString().arg(m_token->label()));
        QVERIFY(prompter.secretLabels.isEmpty());
    }
}

QTEST_MAIN(tst_CertificateChoice)
#include "tst_CertificateChoice.moc"
