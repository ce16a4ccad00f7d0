// New declarations and the permit holder's login through the real main window, with the real
// training service answering the authentication and login calls over 127.0.0.1.
#include "app/DeclarationFixture.h"
#include "app/ListingTexts.h"
#include "app/NewDeclarationFlow.h"
#include "app/ui/EntryFormLauncher.h"
#include "app/ui/TCommandLabel.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmMainTexts.h"
#include "common/PersianKeyboard.h"
#include "data/TdmTaxreturn.h"
#include "entry/CarriedOverRows.h"
#include "entry/EntrySession.h"
#include "entry/ui/TfrmEstate.h"
#include "support/CompleteDeclaration.h"
#include "support/SandboxFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Turns the char16_t text constants from ListingTexts and MainTexts into QString so they can be
// compared with widget and grid text. With no size given, fromUtf16 reads up to the terminating
// zero, so each constant must end in one.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The training service's registered test taxpayer and permit holder.
const QString kUser = u"0012345679"_s;
// Typed into edt_PswIns only for nationality 0. The wrong-password row of registrationNotFound
// shows that any other password gets the not-found message instead of the entry form.
const QString kPassword = u"Kelvora#1397"_s;
// Expected in WorkPlacePostCode1 of a new registered declaration and in searchPostalCode()
// afterwards, unless the user changes it on the form.
const QString kRegisteredPostal = u"1314718361"_s;
// Used as the user name with nationality 1, which makes no authentication call, and as the name of
// that taxpayer's declaration folder.
const QString kForeignCode = u"1234567897"_s; // ten digits, Luhn check digit 7
// The single prompt expected whenever the registration lookup gives no usable answer: a wrong
// password, a short answer or an empty answer.
const QString kNotFound = u"کاربر گرامي با مشخصات وارد شده اطلاعات ثبتنام شما يافت نشد"_s;

// What the entry form showed while it was open on the new declaration.
struct EntryFormVisit {
    // Counts calls of the opener. It is 1 after a confirmed panel and 0 when the flow stops at a
    // message before the form.
    int opened = 0;
    // Copied from DeclarationPaths. iranianTaxpayer expects the owner and temp files to be the
    // estate file name prefixed with MK and TM, all in the taxpayer's folder.
    QString estateFile, ownerFile, tempFile;
    // Read as soon as the form is running and before any defaults are typed, so they hold what the
    // program itself filled in.
    QString lastName, nationalCode;
    QString handedBackName; // the taxpayer name the form handed back to the list
    // True only if close() actually hid the form. A form that ignores the close leaves it false,
    // which iranianTaxpayer checks.
    bool closed = false;
    // Runs after the default names are typed and just before close(), so it sees the form as the
    // user leaves it.
    std::function<void(TfrmEstate &)> beforeClose; // what the user changes before closing
};

// Each test function builds its own fixture: a started sandbox, its client settings, the
// entry-form hook and a shown main window. Members are destroyed in reverse order, so the window
// goes before the prompter, sandbox and environment it was built on.
struct WindowFixture {
    TestEnvironment env;
    SandboxFixture sandbox;
    ScriptedPrompter prompter;
    std::unique_ptr<TfrmMain> window;
    EntryFormVisit visit;

    // QVERIFY2 inside a constructor returns from the constructor on failure. The window is then
    // never created.
    WindowFixture()
    {
        QVERIFY2(sandbox.start(), qPrintable(sandbox.error()));
        sandbox.applyClientSettings();
        // The real entry form, opened modally as the program opens it; the test closes it as
        // the user does, after noting what it shows.
        setEntryFormOpener([this](QWidget *owner, const DeclarationPaths &paths) {
            ++visit.opened;
            visit.estateFile = paths.estateFile;
            visit.ownerFile = paths.ownerFile;
            visit.tempFile = paths.tempFile;
            // The session is built on the shared data module and encryptor singletons with the
            // paths the program chose. It opens the files the flow created rather than fresh ones.
            EntrySession session(TdmTaxreturn::instance(), TClientEncryptDecrypt::instance(), paths);
            TfrmEstate form(session, owner);
            // singleShot(0) queues the callback, so it runs only once form.exec() has shown the
            // form and started its event loop. Run before exec, it would find nothing shown, and
            // exec would then block with nothing to end it.
            QTimer::singleShot(0, &form, [this, &form] {
                auto *first = form.findChild<QLineEdit *>(u"Edt_TaxPayerFirstName"_s);
                auto *last = form.findChild<QLineEdit *>(u"Edt_TaxPayerLastName"_s);
                // A missing edit gives an empty name rather than a crash. The name is read before
                // the default below, so "Smith" never reaches visit.lastName.
                visit.lastName = last ? last->text() : QString();
                if (auto *code = form.findChild<QLineEdit *>(u"Edt_NationalCode"_s))
                    visit.nationalCode = code->text();
                // A foreign taxpayer types the name the service did not give.
                if (first && first->text().isEmpty())
                    first->setText(u"John"_s);
                if (last && last->text().isEmpty())
                    last->setText(u"Smith"_s);
                // Tests that need to read or change the form set beforeClose before calling
                // newDeclaration.
                if (visit.beforeClose)
                    visit.beforeClose(form);
                form.close();
                // Checked right after close() so that a refused close shows up as false.
                visit.closed = !form.isVisible();
                if (form.isVisible())
                    form.hide(); // never leave the test waiting on a refused close
            });
            // Blocks until the queued callback closes or hides the form. Hiding a QDialog also
            // ends exec.
            form.exec();
            // Read after exec, so it reflects what the form saved while closing. The program
            // receives the same hand-back as its return value.
            visit.handedBackName = session.handBack().taxPayerName;
            return session.handBack();
        });
        // Created only after the hook is set, so every entry form the window opens goes through
        // the lambda above.
        window = std::make_unique<TfrmMain>();
        window->show();
        // Visibility and focus checks in the tests need the window actually exposed, not just
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The hook captures this, so it is cleared before the fixture goes away and a later window
    // cannot call into a destroyed fixture.
    ~WindowFixture() { setEntryFormOpener({}); }

    // A missing control ends the whole run through qFatal with its name, instead of returning null
    // and crashing later with no clue.
    template <typename T> T *get(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // The declaration list. With one declaration rowCount is 2 and its data is in row 1, so
    // declarations start at row 1.
    QTableWidget *grid() const { return get<QTableWidget>(u"StrGridShow"_s); }
    // A missing item reads as empty, so an absent cell and a blank one compare alike.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    bool enabled(const QString &command) const { return get<TCommandLabel>(command)->isEnabled(); }
    bool visible(const QString &name) const { return get<QWidget>(name)->isVisible(); }
    QString folder(const QString &code = kUser) const { return env.dataDir() + code + u'/'; }

    void click(const QString &name) const { QTest::mouseClick(get<QWidget>(name), Qt::LeftButton); }
    // setCurrentIndex emits the change signals as a user pick would, without opening the popup.
    void choose(const QString &combo, int index) const { get<QComboBox>(combo)->setCurrentIndex(index); }
    // setText sends no key events, so per-key filters and focus moves do not run. userNameExit and
    // postalHalvesMoveOn use keyClicks where those matter.
    void type(const QString &edit, const QString &text) const { get<QLineEdit>(edit)->setText(text); }

    // The panel filled as the user fills it, then confirmed.
    void newDeclaration(int nationality, int type, const QString &user, const QString &password,
        const QString &trace = {}, const QString &postal = {}) const
    {
        click(u"lbNewAssertion"_s);
        choose(u"cmb_Tabeiat"_s, nationality);
        choose(u"Cmb_TaxReturnType"_s, type);
        this->type(u"Edt_username"_s, user);
        // The password goes in only for nationality 0; nationalitySwitchClears shows the field is
        // hidden for nationality 1.
        if (nationality == 0)
            this->type(u"edt_PswIns"_s, password);
        // The ten-digit postal code is split five and five, so "1136913511" becomes "11369" and
        // "13511". An empty code leaves both halves empty.
        this->type(u"edt_post1"_s, postal.left(5));
        this->type(u"edt_Post2"_s, postal.mid(5));
        this->type(u"edt_MainTrace"_s, trace);
        click(u"btn_RegOk"_s);
    }

    QStringList declarationFiles(const QString &code = kUser) const
    {
        // Lists files only, sorted by name. A folder that does not exist gives an empty list,
        // which the failure tests rely on.
        return QDir(folder(code)).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

// Qt Test runs each slot once, and once per row of the matching _data slot where there is one.
// Every run builds a new WindowFixture, so runs share nothing but the environment the sandbox
// starts from.
class tst_NewDeclarationWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iranianTaxpayer_data();
    void iranianTaxpayer();
    void handBackGoesToTheNewRow();
    void startsFromLastYear_data();
    void startsFromLastYear();
    void registrationWithoutNationalCode();
    void registrationNotFound_data();
    void registrationNotFound();
    void serviceUnreachable_data();
    void serviceUnreachable();
    void listedAfterPostalCodeCorrected();
    void foreignTaxpayerWithoutPostalCode();
    void nationalitySwitchClears();
    void traceCodeFieldFollowsType();
    void confirmationMessages_data();
    void confirmationMessages();
    void userNameExit();
    void postalHalvesMoveOn();
    void permitHolderLogin_data();
    void permitHolderLogin();
    void permitPasswordTypedWithoutPersianKeyboard();
};

// Types 0, 1 and 2 are original, replacement and corrective. The two later ones need a trace code,
// and their estate file name starts with E.
void tst_NewDeclarationWindow::iranianTaxpayer_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("kind");
    QTest::newRow("original") << 0 << QString() << QString() << t(ListingTexts::kKindOriginal);
    QTest::newRow("replacement typed by hand") << 1 << u"139712345678"_s << u"E"_s << t(ListingTexts::kKindReplacement);
    QTest::newRow("corrective typed by hand") << 2 << u"139712345678"_s << u"E"_s << t(ListingTexts::kKindCorrective);
}

void tst_NewDeclarationWindow::iranianTaxpayer()
{
    QFETCH(int, type);
    QFETCH(QString, trace);
    QFETCH(QString, prefix);
    QFETCH(QString, kind);

    WindowFixture f;
    f.newDeclaration(0, type, kUser, kPassword, trace);
    // An empty message list means no prompt was raised; on failure the joined prompt texts are
    // printed.
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u" | "_s)));

    // The service was asked with the user name as typed, trimmed.
    const QList<QJsonObject> calls = f.sandbox.requests(u"IsAuthenticatedSimple"_s);
    // Exactly one authentication call per confirmation; a retry or a second call would fail here.
    QCOMPARE(calls.size(), 1);
    const QJsonObject args = calls.first().value(u"arguments"_s).toObject();
    QCOMPARE(args.value(u"Username"_s).toString(), kUser);

    // The entry form was opened on the new declaration with its identity filled in.
    QCOMPARE(f.visit.opened, 1);
    QVERIFY(f.visit.closed);
    // The last name comes from the service's answer for kUser, not from anything typed into the
    // panel.
    QCOMPARE(f.visit.lastName, u"رضايي"_s);
    const QString name = QFileInfo(f.visit.estateFile).fileName();
    // The name must be the prefix, one or more digits, then a literal 0012.TST. For example,
    // E4210012.TST passes for a replacement and fails for an original, whose prefix is empty.
    QVERIFY2(QRegularExpression(u"^"_s + prefix + u"[0-9]+0012\\.TST$"_s).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(f.visit.estateFile, f.folder() + name);
    QCOMPARE(f.visit.ownerFile, f.folder() + u"MK"_s + name);
    QCOMPARE(f.visit.tempFile, f.folder() + u"TM"_s + name);
    // Sorted by name, digits and E come before M and T, so the order is the estate file, then MK,
    // then TM. Nothing else may be in the folder.
    QCOMPARE(f.declarationFiles(), (QStringList {name, u"MK"_s + name, u"TM"_s + name}));

    // A separate data module, so the values are read back from the encrypted file and not from the
    // singleton the form used.
    TdmTaxreturn saved;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.visit.estateFile, saved.qEstate));
    QCOMPARE(saved.qEstate.asString(u"NationalCode"), kUser);
    QCOMPARE(saved.qEstate.asString(u"TaxPayerFirstName"), u"علي"_s);
    QCOMPARE(saved.qEstate.asString(u"TaxPayerBirthDate"), u"1360/05/12"_s);
    QCOMPARE(saved.qEstate.asString(u"WorkPlacePostCode1"), kRegisteredPostal);
    QCOMPARE(saved.qEstate.asInteger(u"WorkPlaceProvince1"), 7); // directorate 36 lies in Tehran
    // The stored print type is the combo index plus one: original 0 gives 1 and corrective 2 gives
    // 3.
    QCOMPARE(saved.qEstate.asInteger(u"PrintType"), type + 1);
    // The trace code typed in the panel is kept in ResField5, and it is empty for an original.
    QCOMPARE(saved.qEstate.asString(u"ResField5"), trace);

    // Listed afterwards, with the commands on a listed declaration enabled and the panel gone.
    QCOMPARE(f.grid()->rowCount(), 2);
    // Column 1 shows the first and last names joined by one space.
    QCOMPARE(f.cell(1, 1), u"علي رضايي"_s);
    QCOMPARE(f.cell(1, 2), kUser);
    QCOMPARE(f.cell(1, 4), t(ListingTexts::kStatusNotSent));
    QCOMPARE(f.cell(1, 6), kind);
    QCOMPARE(f.cell(1, 7), u"1397/12/29"_s);
    for (const QString &c : {u"lbEntry"_s, u"lbTranferUnSign"_s, u"lbTranferSign"_s, u"lbPrint"_s})
        QVERIFY2(f.enabled(c), qPrintable(c));
    // A successful confirmation closes both the new-declaration panel and the search panel and
    // leaves the grid showing.
    QVERIFY(!f.visible(u"Grp_NewTaxreturn"_s));
    QVERIFY(!f.visible(u"Grp_Search"_s));
    QVERIFY(f.grid()->isVisible());
    QCOMPARE(f.window->searchPostalCode(), kRegisteredPostal);
}

void tst_NewDeclarationWindow::handBackGoesToTheNewRow()
{
    WindowFixture f;
    // Another declaration of the taxpayer, listed first, whose row an earlier edit selected.
    QVERIFY(writeDeclaration(f.folder(), {u"0.TST"_s, taxpayerFields(kUser, kRegisteredPostal), {}}));
    // Set to row 1 as an earlier edit would leave it. The test then shows the hand-back ignores
    // this stale row.
    f.window->SelectedGridRow = 1;
    f.newDeclaration(0, 0, kUser, kPassword);
    QCOMPARE(f.visit.opened, 1);
    QCOMPARE(f.grid()->rowCount(), 3);
    QCOMPARE(f.cell(1, 1), u"مريم کاظمي"_s);
    QCOMPARE(f.cell(2, 1), u"علي رضايي"_s);
    // The selection moves to the new declaration's row, and row 1 keeps the other declaration's
    // name.
    QCOMPARE(f.window->SelectedGridRow, short(2));
    QCOMPARE(f.visit.handedBackName, u"علي رضايي"_s);
}

void tst_NewDeclarationWindow::startsFromLastYear_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("column"); // table 2's first column in the opened form
    const QString unconfirmed = u"تاييد نشده"_s;
    // The answer is what the prompter gives to the carry-over question. Yes expects two
    // unconfirmed rows in the owner table and no expects one blank row.
    QTest::newRow("yes: the properties come along") << int(mrYes) << QStringList {unconfirmed, unconfirmed};
    QTest::newRow("no: one blank row") << int(mrNo) << QStringList {QString()};
}

void tst_NewDeclarationWindow::startsFromLastYear()
{
    QFETCH(int, answer);
    QFETCH(QStringList, column);

    WindowFixture f;
    TdmTaxreturn last;
    CompleteDeclaration::fill(last, 2);
    last.qEstate.setValue(u"NationalCode", kUser);
    // Dates of the year before, so the question that offers to start from it should mention 1396.
    last.qEstate.setValue(u"FromDate", u"1396/01/01"_s);
    last.qEstate.setValue(u"ToDate", u"1396/12/29"_s);
    // writeFiles gives an empty result when it fails to write.
    QVERIFY(!CompleteDeclaration::writeFiles(last, f.env, u"5.TST"_s).isEmpty());

    QStringList shown;
    f.visit.beforeClose = [&shown](TfrmEstate &form) {
        // Reads column 0 of every owner row the form shows, just before it closes.
        const QAbstractItemModel *m = form.findChild<QTableView *>(u"grdOwnerIdn"_s)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, 0).data().toString();
    };
    f.prompter.answers = {answer};
    f.newDeclaration(0, 0, kUser, kPassword);
    QVERIFY(!f.prompter.messages.isEmpty());
    // Only the first prompt is checked for the year.
    QVERIFY2(f.prompter.messages.first().text.contains(u"1396"_s), qPrintable(f.prompter.texts().join(u" | "_s)));
    QCOMPARE(f.visit.opened, 1);
    QCOMPARE(shown, column);

    TdmTaxreturn saved;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.visit.ownerFile, saved.qOwnerInfo));
    // The saved owner file has as many records as the form showed rows: 2 for yes and 1 for no.
    QCOMPARE(saved.qOwnerInfo.recordCount(), column.size());
    QCOMPARE(CarriedOverRows::unconfirmedCount(saved.qOwnerInfo), answer == mrYes ? 2 : 0);
    saved.qOwnerInfo.first();
    // The first carried row keeps the postal code of last year's first owner. The blank row has
    // none.
    QCOMPARE(saved.qOwnerInfo.asString(u"OwnerPostNumber"),
        answer == mrYes ? CompleteDeclaration::postalCode(0) : QString());
}

void tst_NewDeclarationWindow::registrationWithoutNationalCode()
{
    WindowFixture f;
    // A scripted answer whose first element is empty. The declaration is still created, with no
    // national code and the last name taken from the answer.
    f.sandbox.script(
        {u"IsAuthenticatedSimple text:'','09121234567','','','علي','کريمي','حسن','13600115','1234','','','',"
         u"'','','','False','','','','1136913511','تهران','36'"_s});
    f.newDeclaration(0, 0, kUser, kPassword);
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u" | "_s)));
    QCOMPARE(f.visit.opened, 1);
    TdmTaxreturn saved;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.visit.estateFile, saved.qEstate));
    QCOMPARE(saved.qEstate.asString(u"NationalCode"), QString());
    QCOMPARE(saved.qEstate.asString(u"TaxPayerLastName"), u"کريمي"_s);
    // The folder still carries the user name; the list shows the (empty) foreign code instead.
    QVERIFY(f.visit.estateFile.startsWith(f.folder()));
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.cell(1, 1), u"علي کريمي"_s);
    // Column 2, which otherwise shows the national code, is empty for this taxpayer.
    QCOMPARE(f.cell(1, 2), QString());
}

void tst_NewDeclarationWindow::registrationNotFound_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("script");
    QTest::newRow("wrong password") << u"wrong"_s << QString();
    // This answer has 21 elements, one fewer than the 22 accepted in
    // registrationWithoutNationalCode. The shorter answer is treated as no registration.
    QTest::newRow("twenty-one elements") << kPassword
                                         << u"IsAuthenticatedSimple text:'0012345679','0912','','','علي','کريمي','حسن',"
                                            u"'13600115','1','','','','','','','False','','','','1136913511','x'"_s;
    QTest::newRow("empty answer") << kPassword << u"IsAuthenticatedSimple text:"_s;
}

void tst_NewDeclarationWindow::registrationNotFound()
{
    QFETCH(QString, password);
    QFETCH(QString, script);
    WindowFixture f;
    // With no script the service answers as usual, so only the wrong password makes the lookup
    // fail.
    if (!script.isEmpty())
        f.sandbox.script({script});
    f.newDeclaration(0, 0, kUser, password);
    QCOMPARE(f.prompter.texts(), QStringList {kNotFound});
    QCOMPARE(f.prompter.messages.first().title, u"توجه"_s);
    QCOMPARE(f.visit.opened, 0);
    // Nothing is written when the lookup fails, not even the taxpayer's folder.
    QVERIFY(f.declarationFiles().isEmpty());
    // The panel stays open with what the user typed.
    QVERIFY(f.visible(u"Grp_NewTaxreturn"_s));
    QCOMPARE(f.get<QLineEdit>(u"Edt_username"_s)->text(), kUser);
}

void tst_NewDeclarationWindow::serviceUnreachable_data()
{
    QTest::addColumn<QString>("script");
    // Both rows fail at the transport level, a dropped connection and an HTTP 503, rather than
    // with an answer about the taxpayer.
    QTest::newRow("connection dropped") << u"IsAuthenticatedSimple drop"_s;
    QTest::newRow("service down") << u"IsAuthenticatedSimple http-503"_s;
}

void tst_NewDeclarationWindow::serviceUnreachable()
{
    QFETCH(QString, script);
    WindowFixture f;
    f.sandbox.script({script});
    f.newDeclaration(0, 0, kUser, kPassword);
    // Not "no registration found": the service said nothing about the taxpayer.
    QCOMPARE(f.prompter.texts(), QStringList {NewDeclarationFlow::ServiceUnreachableMessage().prompt.text});
    QCOMPARE(f.visit.opened, 0);
    QVERIFY(f.declarationFiles().isEmpty());
    QVERIFY(f.visible(u"Grp_NewTaxreturn"_s));
}

void tst_NewDeclarationWindow::listedAfterPostalCodeCorrected()
{
    WindowFixture f;
    // The user corrects the registered postal code on the identity page before closing.
    f.visit.beforeClose = [](TfrmEstate &form) {
        // The two halves 17138 and 64411 are saved joined as 1713864411.
        form.findChild<QLineEdit *>(u"Edt_codePosti1"_s)->setText(u"17138"_s);
        form.findChild<QLineEdit *>(u"Edt_codePosti2"_s)->setText(u"64411"_s);
    };
    f.newDeclaration(0, 0, kUser, kPassword);
    QCOMPARE(f.visit.opened, 1);
    TdmTaxreturn saved;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.visit.estateFile, saved.qEstate));
    QCOMPARE(saved.qEstate.asString(u"WorkPlacePostCode1"), u"1713864411"_s);
    // Listed on the code it was saved with, and a later search finds it with what the panel holds.
    QCOMPARE(f.window->searchPostalCode(), u"1713864411"_s);
    QCOMPARE(f.grid()->rowCount(), 2);
    // After listing, the search panel holds the national code and the corrected halves, so a later
    // search uses the saved code.
    QCOMPARE(f.get<QLineEdit>(u"Edt_NationalCode"_s)->text(), kUser);
    QCOMPARE(
        f.get<QLineEdit>(u"Edt_codePosti1"_s)->text() + f.get<QLineEdit>(u"Edt_codePosti2"_s)->text(), u"1713864411"_s);
}

void tst_NewDeclarationWindow::foreignTaxpayerWithoutPostalCode()
{
    WindowFixture f;
    // A declaration of the same taxpayer on a postal code: not shown with the new one.
    QVERIFY(writeDeclaration(f.folder(kForeignCode), {u"0.TST"_s, taxpayerFields({}, u"1136913511"_s), {}}));
    // Nationality 1 with no password and no postal code.
    f.newDeclaration(1, 0, kForeignCode, {});
    QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.texts().join(u" | "_s)));
    // A foreign taxpayer is not looked up, so the service sees no authentication call.
    QVERIFY(f.sandbox.requests(u"IsAuthenticatedSimple"_s).isEmpty());
    QCOMPARE(f.visit.opened, 1);
    QVERIFY(f.visit.estateFile.startsWith(f.folder(kForeignCode)));

    TdmTaxreturn saved;
    QVERIFY(TClientEncryptDecrypt::instance().LoadDataSetFromFile(f.visit.estateFile, saved.qEstate));
    QCOMPARE(saved.qEstate.asString(u"OtherNationalityCode"), kForeignCode);
    QCOMPARE(saved.qEstate.asString(u"WorkPlacePostCode1"), QString());
    QCOMPARE(saved.qEstate.asInteger(u"TaxPayerNationality"), 1);

    QCOMPARE(f.window->searchPostalCode(), QString());
    // Two rows mean only the new declaration is listed, and the one with a postal code is left
    // out.
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.cell(1, 2), kForeignCode);
    QCOMPARE(f.cell(1, 1), u"John Smith"_s);
}

void tst_NewDeclarationWindow::nationalitySwitchClears()
{
    WindowFixture f;
    f.click(u"lbNewAssertion"_s);
    QVERIFY(f.visible(u"Grp_NewTaxreturn"_s));
    f.choose(u"cmb_Tabeiat"_s, 0);
    f.type(u"edt_PswIns"_s, u"secret"_s);

    // Each switch empties the fields of the nationality left behind, so values typed for one never
    // reach a confirmation under the other.
    f.choose(u"cmb_Tabeiat"_s, 1);
    QCOMPARE(f.get<QLineEdit>(u"edt_PswIns"_s)->text(), QString());
    QVERIFY(!f.visible(u"edt_PswIns"_s));
    QVERIFY(f.visible(u"edt_post1"_s));
    QVERIFY(f.visible(u"edt_Post2"_s));
    QVERIFY(f.visible(u"btn_help"_s));
    QVERIFY(!f.visible(u"btn_helpRegister"_s));
    QCOMPARE(f.get<QLabel>(u"lbl_TabeiatType"_s)->text(), t(MainTexts::kForeignCodeLabel));
    QCOMPARE(f.get<QLabel>(u"lbl_Psw"_s)->text(), t(MainTexts::kPostalNumber));

    f.type(u"edt_post1"_s, u"11369"_s);
    f.type(u"edt_Post2"_s, u"13511"_s);
    f.choose(u"cmb_Tabeiat"_s, 0);
    QCOMPARE(f.get<QLineEdit>(u"edt_post1"_s)->text(), QString());
    QCOMPARE(f.get<QLineEdit>(u"edt_Post2"_s)->text(), QString());
    QVERIFY(!f.visible(u"edt_post1"_s));
    QVERIFY(!f.visible(u"edt_Post2"_s));
    // The container of the postal halves is hidden too, not just the two edits.
    QVERIFY(!f.get<QWidget>(u"edt_post1"_s)->parentWidget()->isVisible());
    QVERIFY(f.visible(u"edt_PswIns"_s));
    QVERIFY(!f.visible(u"btn_help"_s));
    QVERIFY(f.visible(u"btn_helpRegister"_s));
    QCOMPARE(f.get<QLabel>(u"lbl_TabeiatType"_s)->text(), t(MainTexts::kUserName));
    QCOMPARE(f.get<QLabel>(u"lbl_Psw"_s)->text(), t(MainTexts::kPassword));
}

void tst_NewDeclarationWindow::traceCodeFieldFollowsType()
{
    WindowFixture f;
    f.click(u"lbNewAssertion"_s);
    QVERIFY(!f.visible(u"edt_MainTrace"_s));
    f.choose(u"Cmb_TaxReturnType"_s, 1);
    QVERIFY(f.visible(u"edt_MainTrace"_s));
    QVERIFY(f.visible(u"lb_TraceCode"_s));
    f.type(u"edt_MainTrace"_s, u"1397"_s);
    // Cancel closes the panel without clearing the combo's choice.
    f.click(u"btn_CancelReg"_s);
    QVERIFY(!f.visible(u"Grp_NewTaxreturn"_s));

    // Reopened with the replacement type still chosen: the field is there again, empty.
    f.click(u"lbNewAssertion"_s);
    QCOMPARE(f.get<QComboBox>(u"Cmb_TaxReturnType"_s)->currentIndex(), 1);
    QVERIFY(f.visible(u"edt_MainTrace"_s));
    QVERIFY(f.visible(u"lb_TraceCode"_s));
    // On reopening the trace field is shown again for the replacement type, but the earlier 1397
    // is gone.
    QCOMPARE(f.get<QLineEdit>(u"edt_MainTrace"_s)->text(), QString());
    QCOMPARE(f.get<QLabel>(u"LbInfo"_s)->text(), t(MainTexts::kNewHeading));
    QCOMPARE(f.window->MainMode, short(1));

    f.type(u"edt_MainTrace"_s, u"1397"_s);
    // Switching back to the original type hides the trace field and empties it.
    f.choose(u"Cmb_TaxReturnType"_s, 0);
    QVERIFY(!f.visible(u"edt_MainTrace"_s));
    QVERIFY(!f.visible(u"lb_TraceCode"_s));
    QCOMPARE(f.get<QLineEdit>(u"edt_MainTrace"_s)->text(), QString());
}

void tst_NewDeclarationWindow::confirmationMessages_data()
{
    QTest::addColumn<int>("nationality");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // Each row fails a check in the panel. The single message is shown, focus moves to the named
    // field, and no call or file follows.
    QTest::newRow("replacement without trace code")
        << 0 << 1 << kUser << u"کدرهگيري آخرين اظهارنامه ارسال شده را وارد نماييد"_s << u"edt_MainTrace"_s;
    // Differs from kUser only in its last digit.
    QTest::newRow("invalid national code")
        << 0 << 0 << u"0012345678"_s << u"شماره ملي نامعتبر است!"_s << u"Edt_username"_s;
    QTest::newRow("foreign code missing")
        << 1 << 0 << QString() << u"کد فراگير اتباع را وارد نماييد"_s << u"Edt_username"_s;
}

void tst_NewDeclarationWindow::confirmationMessages()
{
    QFETCH(int, nationality);
    QFETCH(int, type);
    QFETCH(QString, user);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    WindowFixture f;
    // QApplication::focusWidget reports focus only within the active window, so the window is made
    // active before checking where focus moved.
    QApplication::setActiveWindow(f.window.get());
    f.newDeclaration(nationality, type, user, kPassword);
    QCOMPARE(f.prompter.texts(), QStringList {text});
    QCOMPARE(QApplication::focusWidget(), f.get<QWidget>(focus));
    QVERIFY(f.sandbox.requests(u"IsAuthenticatedSimple"_s).isEmpty());
    // The data directory has no entries at all, not even an empty taxpayer folder.
    QVERIFY(QDir(f.env.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void tst_NewDeclarationWindow::userNameExit()
{
    WindowFixture f;
    QApplication::setActiveWindow(f.window.get());
    f.click(u"lbNewAssertion"_s);
    f.choose(u"cmb_Tabeiat"_s, 0);
    auto *user = f.get<QLineEdit>(u"Edt_username"_s);
    user->setFocus(Qt::MouseFocusReason);
    user->setText(u"1111111111"_s);
    // Moving focus away by Tab is what triggers the check on the user name.
    f.get<QWidget>(u"edt_PswIns"_s)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.prompter.texts(), QStringList {u"شماره ملي نامعتبر است!"_s});
    QCOMPARE(f.prompter.messages.first().kind, mtCustom);
    // Focus is put back on the user name after the message, so the user corrects it before moving
    // on.
    QCOMPARE(QApplication::focusWidget(), user);

    // Only digits can be typed into the user name.
    user->clear();
    QTest::keyClicks(user, u"12a3"_s);
    QCOMPARE(user->text(), u"123"_s);
}

void tst_NewDeclarationWindow::postalHalvesMoveOn()
{
    WindowFixture f;
    QApplication::setActiveWindow(f.window.get());
    f.click(u"lbNewAssertion"_s);
    f.choose(u"cmb_Tabeiat"_s, 1);
    auto *first = f.get<QLineEdit>(u"edt_post1"_s);
    auto *second = f.get<QLineEdit>(u"edt_Post2"_s);
    first->setFocus(Qt::MouseFocusReason);
    // The letter is dropped, leaving five digits. Focus stays because the half became full by
    // typing, not by a key pressed when it was already full.
    QTest::keyClicks(first, u"113a69"_s);
    QCOMPARE(first->text(), u"11369"_s);
    QCOMPARE(QApplication::focusWidget(), first);
    // A key in the full half moves on to the next.
    QTest::keyClick(first, Qt::Key_7, {}, -1);
    QCOMPARE(first->text(), u"11369"_s);
    QCOMPARE(QApplication::focusWidget(), second);
    // The five digits fill the half. The sixth key, 7, is dropped and moves focus to btn_RegOk
    // instead of a further field.
    QTest::keyClicks(second, u"135117"_s);
    QCOMPARE(second->text(), u"13511"_s);
    QCOMPARE(QApplication::focusWidget(), f.get<QWidget>(u"btn_RegOk"_s));
    // Backspace in a full half corrects it instead of moving on.
    second->setFocus(Qt::MouseFocusReason);
    // Cursor at the end of the five digits, so Backspace removes the last one.
    second->setCursorPosition(5);
    QTest::keyClick(second, Qt::Key_Backspace);
    QCOMPARE(second->text(), u"1351"_s);
    QCOMPARE(QApplication::focusWidget(), second);
    QVERIFY(f.prompter.messages.isEmpty());
}

void tst_NewDeclarationWindow::permitHolderLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // The padded name is stored trimmed. -31 and -33 are error codes whose texts come from
    // ErrorCodeMessage, and the titles carry the code after a leading space.
    QTest::newRow("accepted") << u" permit1 "_s << u"Permit#1397"_s << QString() << true
                              << u"اطلاعات کاربري شما تاييد گرديد"_s << u"توجه"_s;
    QTest::newRow("wrong password") << u"permit1"_s << u"nope"_s << QString() << false
                                    << TClientEncryptDecrypt::ErrorCodeMessage(-31) << u" خطاي شماره -31"_s;
    QTest::newRow("permit disabled") << u"disabled1"_s << u"Permit#1397"_s << QString() << false
                                     << TClientEncryptDecrypt::ErrorCodeMessage(-33) << u" خطاي شماره -33"_s;
    QTest::newRow("answered 0") << u"permit1"_s << u"Permit#1397"_s << u"validateAuthorizeduser 0"_s << false
                                << u"خطاي طبقه بندي نشده."_s << u" خطاي شماره 0"_s;
    // A user name of only spaces counts as missing.
    QTest::newRow("no user name") << u"  "_s << u"x"_s << QString() << false << u"نام کاربري را وارد نماييد"_s
                                  << u"توجه"_s;
    QTest::newRow("no password") << u"permit1"_s << QString() << QString() << false << u"رمز عبور را وارد نماييد"_s
                                 << u"توجه"_s;
}

void tst_NewDeclarationWindow::permitHolderLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, script);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QFETCH(QString, title);

    WindowFixture f;
    if (!script.isEmpty())
        f.sandbox.script({script});
    PermitHolderLogin &login = f.window->permitHolderLogin();
    // Earlier credentials are applied first, so a refused login can be seen to leave them in
    // place.
    QVERIFY(login.Apply(1, u"earlier"_s, u"earlier-password"_s, QString()).accepted);

    f.click(u"lbGetInfo"_s);
    QVERIFY(f.visible(u"grp_UserLogin"_s));
    f.type(u"edt_UserLogin"_s, user);
    f.type(u"edt_UserLoginPass"_s, password);
    f.click(u"btn_LoginOk"_s);

    QCOMPARE(f.prompter.texts(), QStringList {text});
    QCOMPARE(f.prompter.messages.first().title, title);
    // The login group closes only when the login is accepted.
    QCOMPARE(f.visible(u"grp_UserLogin"_s), !accepted);
    // An accepted login stores the trimmed name and the password as typed. A refused one keeps the
    // earlier pair.
    QCOMPARE(login.credentials().userName(), accepted ? user.trimmed() : u"earlier"_s);
    QCOMPARE(login.credentials().password(), accepted ? password : u"earlier-password"_s);
}

void tst_NewDeclarationWindow::permitPasswordTypedWithoutPersianKeyboard()
{
    WindowFixture f;
    QApplication::setActiveWindow(f.window.get());
    f.click(u"lbGetInfo"_s);
    // The keyboard setting is on, so focusing the user name field turns the Persian keyboard on.
    SetBiDiKeyboard(1);
    f.get<QWidget>(u"edt_UserLogin"_s)->setFocus(Qt::MouseFocusReason);
    QVERIFY(PersianKeyboardActive());
    f.get<QWidget>(u"edt_UserLoginPass"_s)->setFocus(Qt::TabFocusReason);
    // Entering the password field turns the Persian keyboard off.
    QVERIFY(!PersianKeyboardActive());
    // Not switched back on leaving it.
    f.get<QWidget>(u"edt_UserLogin"_s)->setFocus(Qt::TabFocusReason);
    QVERIFY(!PersianKeyboardActive());
}

// QTEST_MAIN provides main with a QApplication, which the widgets need. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_NewDeclarationWindow)
#include "tst_NewDeclarationWindow.moc"
