/*
 * Drives the digital-sign dialog against a software token that holds the taxpayer's identity. The
 * second identity reaches the dialog only as a PKCS#12 file in the with-file directory. useSources
 * decides, test by test, which of these the settings point at. A ScriptedPrompter answers PIN
 * prompts from its secrets list and records each message shown. The window fills its certificate
 * list only when shown. A click on the sign button either signs, accepting and closing the dialog
 * with a signed message and signer certificate, or shows exactly one message and stays open.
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

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace Texts = DigitalSignTexts;

namespace {
// National codes carried in the certificates' serialNumber. The window checks the code given to
// setNationalCode against them.
const QString kTaxpayer = u"0084575948"_s;
const QString kOther = u"1284567893"_s;
// One-byte ids that tell the two identities apart on the token.
const QByteArray kTaxpayerId("\x01", 1);
const QByteArray kOtherId("\x02", 1);
} // namespace

class tst_DigitalSignWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void layoutAndRows();
    void click_data();
    void click();
    void closingWithoutSigning();
    void signerLivesWithTheWindow();
    void instructionNotCut();

private:
    void useSources(const QString &sources);

    TestEnvironment m_env;
    std::unique_ptr<SoftHsmToken> m_token;
    QString m_withFile;
    QString m_empty;
};

// Runs once for the class: every test shares the token, its two identities and the exported file,
// and only switches sources.
void tst_DigitalSignWindow::initTestCase()
{
    m_token = std::make_unique<SoftHsmToken>();
    QVERIFY2(m_token->isValid(), qPrintable(m_token->error()));
    QVERIFY2(
        m_token->addIdentity(kTaxpayerId, u"/CN=Ali Ahmadi/serialNumber="_s + kTaxpayer), qPrintable(m_token->error()));
    QVERIFY2(
        m_token->makeIdentity(kOtherId, u"/OU=Other Person/serialNumber="_s + kOther), qPrintable(m_token->error()));
    m_withFile = m_env.path(u"with-file"_s);
    m_empty = m_env.path(u"empty"_s);
    QDir().mkpath(m_withFile);
    QDir().mkpath(m_empty);
    QVERIFY(m_token->exportPkcs12(kOtherId, m_withFile + u"/other.pfx"_s, QString()));
}

// "token", "token+file" or "none".
void tst_DigitalSignWindow::useSources(const QString &sources)
{
    // Only the with-file directory holds other.pfx. "none" also empties the module list, so the
    // token is not read either.
    m_token->useInSettings(sources == u"token+file"_s ? m_withFile : m_empty);
    if (sources == u"none"_s)
        Settings::instance().setValue(SettingKey::Pkcs11Modules, QStringList());
}

void tst_DigitalSignWindow::layoutAndRows()
{
    useSources(u"token+file"_s);
    TFrm_DigitalSign w;
    QCOMPARE(w.windowTitle(), Texts::Caption.toString());
    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
    auto *list = w.findChild<QTreeWidget *>(u"lvCertificates"_s);
    QVERIFY(list);
    // Rows are listed only on show, so the count is checked both before and after.
    QCOMPARE(list->topLevelItemCount(), 0); // nothing is listed before the window is shown
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(list->columnCount(), 4);
    QCOMPARE(list->headerItem()->text(0), Texts::ColumnIssuedTo.toString());
    QCOMPARE(list->headerItem()->text(1), Texts::ColumnSerial.toString());
    QCOMPARE(list->headerItem()->text(2), Texts::ColumnIssuer.toString());
    QCOMPARE(list->headerItem()->text(3), Texts::ColumnValidity.toString());
    QCOMPARE(list->topLevelItemCount(), 2);

    QTreeWidgetItem *token = list->topLevelItem(0);
    QCOMPARE(token->text(0), u"Ali Ahmadi"_s);
    QCOMPARE(token->text(1), u"01"_s);
    QCOMPARE(token->text(2), m_token->caName());
    QCOMPARE(token->text(3), SolarDateText(w.certificates()[0].notAfter()));
    // Row 0 is the token certificate and row 1 the file. With no CN in its subject, the OU is
    // shown.
    QCOMPARE(list->topLevelItem(1)->text(0), u"Other Person"_s); // no CN: the OU
    QCOMPARE(w.findChild<QPushButton *>(u"BitBtn1"_s)->text(), Texts::SignButton.toString());
}

void tst_DigitalSignWindow::click_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<int>("select");
    QTest::addColumn<QString>("nationalCode");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("signedAndClosed");
    // select -1 leaves no row selected. secretsLeft is how many scripted PINs remain unused after
    // the click, which tells whether a PIN prompt came.
    QTest::addColumn<int>("secretsLeft");

    const QString attention = Texts::AttentionTitle.toString();
    const QString error = Texts::ErrorTitle.toString();
    const QStringList pin {u"1234"_s};
    QTest::newRow("the only certificate, none selected")
        << u"token"_s << -1 << kTaxpayer << pin << Texts::Signed.toString() << attention << true << 0;
    QTest::newRow("certificate of another national code")
        << u"token"_s << -1 << kOther << pin << Texts::WrongPerson.toString() << attention << false << 1;
    // A wrong PIN uses up the scripted answer and shows the error title, not the attention one.
    QTest::newRow("wrong PIN") << u"token"_s << -1 << kTaxpayer << QStringList {u"4321"_s} << Texts::WrongPin.toString()
                               << error << false << 0;
    QTest::newRow("PIN not given") << u"token"_s << -1 << kTaxpayer << QStringList()
                                   << Texts::SigningCancelled.toString() << error << false << 0;
    QTest::newRow("several, none selected")
        << u"token+file"_s << -1 << kTaxpayer << pin << Texts::NoneChosen.toString() << attention << false << 1;
    // Selecting the file row signs without using the scripted PIN, so it is still there
    // afterwards.
    QTest::newRow("several, the file selected")
        << u"token+file"_s << 1 << kOther << pin << Texts::Signed.toString() << attention << true << 1;
    QTest::newRow("no certificate at all")
        << u"none"_s << -1 << kTaxpayer << pin << Texts::NoCertificates.toString() << attention << false << 1;
}

void tst_DigitalSignWindow::click()
{
    QFETCH(QString, sources);
    QFETCH(int, select);
    QFETCH(QString, nationalCode);
    QFETCH(QStringList, secrets);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(bool, signedAndClosed);
    QFETCH(int, secretsLeft);

    useSources(sources);
    ScriptedPrompter prompter;
    for (const QString &s : secrets)
        prompter.secrets.append(s);
    TFrm_DigitalSign w;
    w.setNationalCode(nationalCode);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *list = w.findChild<QTreeWidget *>(u"lvCertificates"_s);
    if (select >= 0)
        list->topLevelItem(select)->setSelected(true);

    QTest::mouseClick(w.findChild<QPushButton *>(u"BitBtn1"_s), Qt::LeftButton);

    // Exactly one message per click, whatever the outcome.
    QCOMPARE(prompter.texts(), QStringList {message});
    QCOMPARE(prompter.messages[0].title, title);
    QCOMPARE(prompter.secrets.size(), secretsLeft);
    QCOMPARE(w.isVisible(), !signedAndClosed);
    QCOMPARE(w.result() == QDialog::Accepted, signedAndClosed);
    QCOMPARE(!w.SignedMessage().isEmpty(), signedAndClosed);
    QCOMPARE(w.SignerCertificate().has_value(), signedAndClosed);
}

void tst_DigitalSignWindow::closingWithoutSigning()
{
    useSources(u"token"_s);
    ScriptedPrompter prompter;
    TFrm_DigitalSign w;
    w.setNationalCode(kTaxpayer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Closing without a click rejects the dialog, leaves no signature or certificate and shows no
    // message.
    w.close();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(w.SignedMessage().isEmpty());
    QVERIFY(!w.SignerCertificate());
    QVERIFY(prompter.messages.isEmpty());
}

void tst_DigitalSignWindow::signerLivesWithTheWindow()
{
    useSources(u"token"_s);
    ScriptedPrompter prompter;
    prompter.secrets = {m_token->pin()};
    auto w = std::make_unique<TFrm_DigitalSign>();
    w->setNationalCode(kTaxpayer);
    // Runs the creation and click handlers directly, without showing the window.
    w->FormCreate();
    w->BitBtn1Click();
    QVERIFY(!w->SignedMessage().isEmpty());
    // The send signs the payload with the window's certificate once more, still on the token.
    QString error;
    QVERIFY2(!DigitalSignature::signText(u"payload"_s, *w->SignerCertificate(), &error).isEmpty(), qPrintable(error));
}

void tst_DigitalSignWindow::instructionNotCut()
{
    useSources(u"token+file"_s);
    TFrm_DigitalSign w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The instruction wraps: every line of it has room, none is cut in half.
    auto *text = w.findChild<QLabel *>(u"lblDescription"_s);
    QVERIFY(text);
    // The label must be at least as tall as its wrapped text needs at its current width.
    QVERIFY2(text->height() >= text->heightForWidth(text->width()),
        qPrintable(u"%1 < %2"_s.arg(text->height()).arg(text->heightForWidth(text->width()))));
}

QTEST_MAIN(tst_DigitalSignWindow)
#include "tst_DigitalSignWindow.moc"
