/*
 * Exercises new-declaration creation and naming. It covers the request checks and the user-name
 * exit messages, then creation of Iranian and foreign declarations from a registration text into a
 * folder named after the taxpayer. It also covers failures that must leave nothing behind, the
 * file permissions, building and drawing names, and finding the listed row of a new file. Creation
 * tests run inside a TestEnvironment and reload both written files through TClientEncryptDecrypt
 * to check their fields. DigitRuns replaces the random digit source for one scope, so that a name
 * collision can be forced.
 */
#include "app/DeclarationNaming.h"
#include "app/NewDeclarationFlow.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Used as the user name throughout. Tests expect the folder dataDir()/0012345679/ and file names
// whose code part is 0012, the first four digits.
const QString kNationalCode = u"0012345679"_s;
// Serves both as a valid foreign code and, in checkRequest, as an invalid national code.
const QString kForeignCode = u"123456789015"_s; // Luhn check digit 5

// Builds a registration answer of 22 comma-separated quoted elements, of which element 0, the
// national code, can be replaced. Element 7, 13600115, comes back as birth date 1360/01/15, and
// element 19 as the postal code.
QString registration(const QString &element0 = u"'0012345679'"_s)
{
    return element0
        + u",'09121234567','x','y','علي','کريمي','حسن','13600115','1234','a','b','c','d','e','f',"
          u"'False','g','h','i','1136913511','اصفهان، خيابان چهارباغ','20'"_s;
}

// A fixed run of digit runs for one test; the previous source comes back afterwards.
class DigitRuns
{
public:
    // Installs a source that hands out the given runs in order and keeps the one it replaced; a
    // test must supply at least as many runs as names it draws.
    explicit DigitRuns(QStringList runs)
        : m_runs(std::move(runs))
        , m_previous(DeclarationNaming::setDigitRunSource([this] { return m_runs.takeFirst(); }))
    {
    }
    // Restoring the previous source here confines the fixed runs to the test's scope.
    ~DigitRuns() { DeclarationNaming::setDigitRunSource(m_previous); }

private:
    QStringList m_runs;
    DeclarationNaming::DigitRunSource m_previous;
};

// ok is true only when both files exist and both loads succeed; the && chain stops at the first
// failure.
struct Loaded {
    TdmTaxreturn dm;
    bool ok = false;
};

std::unique_ptr<Loaded> loadDeclaration(const QString &estateFile, const QString &ownerFile)
{
    auto l = std::make_unique<Loaded>();
    auto &client = TClientEncryptDecrypt::instance();
    l->ok = QFile::exists(estateFile) && QFile::exists(ownerFile)
        && client.LoadDataSetFromFile(estateFile, l->dm.qEstate)
        && client.LoadDataSetFromFile(ownerFile, l->dm.qOwnerInfo);
    return l;
}

// The user name is padded with spaces on both sides, so Create has to trim it: folder and file
// names use the bare code.
NewDeclarationRequest iranian(int type = NewDeclarationRequest::Original, const QString &trace = {})
{
    NewDeclarationRequest r;
    r.nationality = NewDeclarationRequest::Iranian;
    r.type = type;
    r.userName = u" "_s + kNationalCode + u" "_s;
    r.password = u"secret"_s;
    r.mainTrace = trace;
    return r;
}

} // namespace

class tst_NewDeclarationFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkRequest_data();
    void checkRequest();
    void userNameExit_data();
    void userNameExit();
    void iranianDeclaration_data();
    void iranianDeclaration();
    void skippedNationalCode();
    void foreignDeclaration_data();
    void foreignDeclaration();
    void unusableRegistration_data();
    void unusableRegistration();
    void takenNameIsDrawnAgain();
    void unwritableFolderReportsTheFileError();
    void newDeclarationIsPrivate();
    void declarationNames_data();
    void declarationNames();
    void digitRuns();
    void listedRowOfTheNewDeclaration();
};

void tst_NewDeclarationFlow::checkRequest_data()
{
    QTest::addColumn<int>("nationality");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("text"); // empty: the request may go on
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("focus");

    const int ir = NewDeclarationRequest::Iranian;
    const int fo = NewDeclarationRequest::Foreign;
    const int orig = NewDeclarationRequest::Original;
    const int repl = NewDeclarationRequest::Replacement;
    const int corr = NewDeclarationRequest::Corrective;
    const int info = mtInformation;
    // Checks up to the declaration type report with mtInformation; a missing trace code and
    // invalid codes report with mtCustom.
    const int plain = mtCustom;
    const QString chooseNationality = u"لطفا نوع تابعيت را انتخاب نمائيد!"_s;
    const QString badNational = u"شماره ملي نامعتبر است!"_s;
    const QString badForeign = u"کد فراگير اتباع وارد شده نامعتبر است!"_s;
    const QString noTrace = u"کدرهگيري آخرين اظهارنامه ارسال شده را وارد نماييد"_s;

    // Each check comes before the later ones: every row breaks the earliest rule it tests.
    QTest::newRow("no nationality") << -1 << -1 << QString() << QString() << QString() << chooseNationality << u"توجه"_s
                                    << info << u"cmb_Tabeiat"_s;
    QTest::newRow("foreign without code")
        << fo << -1 << u"  "_s << QString() << QString() << u"کد فراگير اتباع را وارد نماييد"_s << u"توجه!"_s << info
        << u"Edt_username"_s;
    QTest::newRow("Iranian without user name")
        << ir << -1 << QString() << u"p"_s << QString() << u"نام کاربري را وارد نماييد"_s << u"توجه!"_s << info
        << u"Edt_username"_s;
    // A password of one space counts as missing. The user name "bad" passes the presence check
    // here because validity is only tested after the type and trace.
    QTest::newRow("Iranian without password") << ir << -1 << u"bad"_s << u" "_s << QString()
                                              << u"رمز عبور را وارد نماييد"_s << u"توجه!"_s << info << u"edt_PswIns"_s;
    QTest::newRow("no type") << ir << -1 << u"bad"_s << u"p"_s << QString() << u"نوع اظهارنامه را وارد نماييد!"_s
                             << u"توجه"_s << info << u"Cmb_TaxReturnType"_s;
    QTest::newRow("replacement without trace")
        << ir << repl << u"bad"_s << u"p"_s << u"  "_s << noTrace << u"توجه"_s << plain << u"edt_MainTrace"_s;
    // A foreign corrective request without password passes the password check and stops at the
    // missing trace code.
    QTest::newRow("corrective without trace")
        << fo << corr << u"bad"_s << QString() << QString() << noTrace << u"توجه"_s << plain << u"edt_MainTrace"_s;
    QTest::newRow("invalid national code") << ir << orig << u"0012345678"_s << u"p"_s << QString() << badNational
                                           << u"توجه"_s << plain << u"Edt_username"_s;
    QTest::newRow("foreign code as national code")
        << ir << orig << kForeignCode << u"p"_s << QString() << badNational << u"توجه"_s << plain << u"Edt_username"_s;
    QTest::newRow("invalid foreign code") << fo << orig << u"123456789012"_s << QString() << QString() << badForeign
                                          << u"توجه"_s << plain << u"Edt_username"_s;
    // Spaces around a valid national code are accepted.
    QTest::newRow("Iranian accepted") << ir << orig << u" 0012345679 "_s << u"p"_s << QString() << QString()
                                      << QString() << 0 << QString();
    QTest::newRow("Iranian replacement accepted")
        << ir << repl << kNationalCode << u"p"_s << u"1397"_s << QString() << QString() << 0 << QString();
    // A foreign request needs no password, and any non-empty trace satisfies the corrective type.
    QTest::newRow("foreign accepted without password")
        << fo << corr << kForeignCode << QString() << u"1"_s << QString() << QString() << 0 << QString();
}

void tst_NewDeclarationFlow::checkRequest()
{
    QFETCH(int, nationality);
    QFETCH(int, type);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, trace);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, kind);
    QFETCH(QString, focus);

    NewDeclarationRequest r;
    r.nationality = nationality;
    r.type = type;
    r.userName = user;
    r.password = password;
    r.mainTrace = trace;
    // A present message always carries its prompt with the OK button alone, plus the object name
    // of the control to focus.
    const auto message = NewDeclarationFlow::CheckRequest(r);
    QCOMPARE(message.has_value(), !text.isEmpty());
    if (!message)
        return;
    QCOMPARE(message->prompt.text, text);
    QCOMPARE(message->prompt.title, title);
    QCOMPARE(int(message->prompt.kind), kind);
    QCOMPARE(message->prompt.buttons, int(mbOK));
    QCOMPARE(message->focus, focus);
}

void tst_NewDeclarationFlow::userNameExit_data()
{
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no nationality") << -1 << QString() << u"لطفا نوع تابعيت را انتخاب نمائيد!"_s << QString();
    QTest::newRow("Iranian empty") << 0 << QString() << QString() << QString();
    QTest::newRow("Iranian valid") << 0 << kNationalCode << QString() << QString();
    QTest::newRow("Iranian invalid") << 0 << u"1111111111"_s << u"شماره ملي نامعتبر است!"_s << u"Edt_username"_s;
    QTest::newRow("foreign empty") << 1 << u" "_s << QString() << QString();
    QTest::newRow("foreign valid") << 1 << kForeignCode << QString() << QString();
    QTest::newRow("foreign invalid") << 1 << u"123456789012"_s << u"کد فراگير اتباع وارد شده نامعتبر است!"_s
                                     << u"Edt_username"_s;
}

void tst_NewDeclarationFlow::userNameExit()
{
    QFETCH(int, nationality);
    QFETCH(QString, user);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // Unknown nationality gives a message with no focus, empty user names give none, and only an
    // invalid code gives one focusing Edt_username.
    const auto message = NewDeclarationFlow::UserNameExitMessage(nationality, user);
    QCOMPARE(message ? message->prompt.text : QString(), text);
    QCOMPARE(message ? message->focus : QString(), focus);
}

void tst_NewDeclarationFlow::iranianDeclaration_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("printType");
    QTest::addColumn<QString>("resField5");
    // An original ignores its trace: no prefix, print type 1 and an empty ResField5. Replacement
    // and corrective get prefix E, print types 2 and 3, and the trimmed trace in ResField5.
    QTest::newRow("original") << int(NewDeclarationRequest::Original) << u"123"_s << QString() << 1 << QString();
    QTest::newRow("replacement") << int(NewDeclarationRequest::Replacement) << u" 139712345678 "_s << u"E"_s << 2
                                 << u"139712345678"_s;
    QTest::newRow("corrective") << int(NewDeclarationRequest::Corrective) << u"139700000001"_s << u"E"_s << 3
                                << u"139700000001"_s;
}

void tst_NewDeclarationFlow::iranianDeclaration()
{
    QFETCH(int, type);
    QFETCH(QString, trace);
    QFETCH(QString, prefix);
    QFETCH(int, printType);
    QFETCH(QString, resField5);

    TestEnvironment env;
    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    const auto result = flow.Create(iranian(type, trace), registration());
    QVERIFY2(result.created, qPrintable(result.message ? result.message->prompt.text : QString()));
    QVERIFY(!result.message);

    const QString folder = env.dataDir() + kNationalCode + u'/';
    QCOMPARE(result.folder, folder);
    const QString name = QFileInfo(result.paths.estateFile).fileName();
    // The name is the prefix, a run of digits, then 0012, the first four digits of the code, then
    // .TST.
    QVERIFY2(QRegularExpression(u"^"_s + prefix + u"[0-9]+0012\\.TST$"_s).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(result.paths.estateFile, folder + name);
    // Owner and temp file names are the estate name with MK and TM in front, in the same folder.
    QCOMPARE(result.paths.ownerFile, folder + u"MK"_s + name);
    QCOMPARE(result.paths.tempFile, folder + u"TM"_s + name);
    QCOMPARE(result.searchPostalCode, u"1136913511"_s);
    // The working rows are the entry form's to write.
    QVERIFY(!QFile::exists(result.paths.tempFile));
    // Only the estate and owner files are written.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

    // The program works on what it just saved.
    QVERIFY(dm.qEstate.state() == TClientDataSet::State::Edit);
    QVERIFY(dm.qOwnerInfo.state() == TClientDataSet::State::Edit);
    QVERIFY(dm.qTempOwnerInfo.active());
    QCOMPARE(dm.qTempOwnerInfo.recordCount(), 0);

    const auto saved = loadDeclaration(result.paths.estateFile, result.paths.ownerFile);
    QVERIFY(saved->ok);
    const TClientDataSet &e = saved->dm.qEstate;
    QCOMPARE(e.recordCount(), 1);
    // The in-memory record must equal what was written.
    QCOMPARE(e.records(), dm.qEstate.records());
    QCOMPARE(e.asString(u"FromDate"), u"1397/01/01"_s);
    QCOMPARE(e.asString(u"ToDate"), u"1397/12/29"_s);
    QCOMPARE(e.asString(u"NationalCode"), kNationalCode);
    QCOMPARE(e.asString(u"TaxPayerFirstName"), u"علي"_s);
    QCOMPARE(e.asString(u"TaxPayerLastName"), u"کريمي"_s);
    QCOMPARE(e.asString(u"TaxPayerBirthDate"), u"1360/01/15"_s);
    QCOMPARE(e.asString(u"WorkPlacePostCode1"), u"1136913511"_s);
    QCOMPARE(e.asInteger(u"WorkPlaceProvince1"), 3);
    QCOMPARE(e.asInteger(u"TaxPayerNationality"), 0);
    QCOMPARE(e.asString(u"OtherNationalityCode"), QString());
    QCOMPARE(e.asInteger(u"PrintType"), printType);
    QCOMPARE(e.asString(u"ResField8"), QString::number(printType));
    QCOMPARE(e.asString(u"ResField5"), resField5);
    // ResField5 is an empty string rather than null, even for an original.
    QVERIFY(!e.isNull(u"ResField5"));
    QCOMPARE(e.asString(u"TraceCode"), QString());
    // Defaults of a new record stay where nothing else was written.
    QCOMPARE(e.asInteger(u"MaleOrFemaleFlag"), 2);
    QCOMPARE(e.asInteger(u"TaxReturnRentType"), -1);
    QCOMPARE(e.asInteger(u"AuditorFlag"), 3);

    const TClientDataSet &o = saved->dm.qOwnerInfo;
    QCOMPARE(o.recordCount(), 1);
    // The owner file holds one row with FId 1, RowIdns 1 and an empty, non-null TraceCode.
    QCOMPARE(o.asInteger(u"FId"), 1);
    QCOMPARE(o.asInteger(u"RowIdns"), 1);
    QVERIFY(!o.isNull(u"TraceCode"));
    QCOMPARE(o.asString(u"TraceCode"), QString());
}

void tst_NewDeclarationFlow::skippedNationalCode()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    // An empty element 0 saves an empty but non-null NationalCode.
    const auto result = flow.Create(iranian(), registration(u"''"_s));
    QVERIFY(result.created);
    const auto saved = loadDeclaration(result.paths.estateFile, result.paths.ownerFile);
    QVERIFY(saved->ok);
    QCOMPARE(saved->dm.qEstate.asString(u"NationalCode"), QString());
    QVERIFY(!saved->dm.qEstate.isNull(u"NationalCode"));
    // The folder is still the user name's.
    QVERIFY(result.paths.estateFile.startsWith(env.dataDir() + kNationalCode + u'/'));
}

void tst_NewDeclarationFlow::foreignDeclaration_data()
{
    QTest::addColumn<QString>("post1");
    QTest::addColumn<QString>("post2");
    QTest::addColumn<QString>("postalCode");
    // Both halves are trimmed and joined: " 11369" and "13511 " give 1136913511; two empty halves
    // give an empty postal code.
    QTest::newRow("with postal code") << u" 11369"_s << u"13511 "_s << u"1136913511"_s;
    QTest::newRow("without postal code") << QString() << QString() << QString();
}

void tst_NewDeclarationFlow::foreignDeclaration()
{
    QFETCH(QString, post1);
    QFETCH(QString, post2);
    QFETCH(QString, postalCode);

    TestEnvironment env;
    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    NewDeclarationRequest r;
    r.nationality = NewDeclarationRequest::Foreign;
    r.type = NewDeclarationRequest::Original;
    r.userName = kForeignCode;
    r.postal1 = post1;
    r.postal2 = post2;
    // The registration text is not read for a foreign taxpayer.
    const auto result = flow.Create(r, u"-100"_s);
    QVERIFY(result.created);
    QCOMPARE(result.folder, env.dataDir() + kForeignCode + u'/');
    // Foreign names carry no prefix and use 1234, the first four digits of the foreign code.
    QVERIFY(
        QRegularExpression(u"^[0-9]+1234\\.TST$"_s).match(QFileInfo(result.paths.estateFile).fileName()).hasMatch());
    QCOMPARE(result.searchPostalCode, postalCode);

    const auto saved = loadDeclaration(result.paths.estateFile, result.paths.ownerFile);
    QVERIFY(saved->ok);
    const TClientDataSet &e = saved->dm.qEstate;
    QCOMPARE(e.asString(u"OtherNationalityCode"), kForeignCode);
    QCOMPARE(e.asString(u"NationalCode"), QString());
    QCOMPARE(e.asString(u"WorkPlacePostCode1"), postalCode);
    QCOMPARE(e.asInteger(u"TaxPayerNationality"), 1);
    QCOMPARE(e.asInteger(u"PrintType"), 1);
    QCOMPARE(saved->dm.qOwnerInfo.asInteger(u"FId"), 1);
}

void tst_NewDeclarationFlow::unusableRegistration_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("authentication failed") << u"-100"_s;
    QTest::newRow("empty answer") << QString();
    // section(',', 0, 20) keeps 21 elements, one short. Turning 'x' into an empty entry between
    // two commas drops an element too, as the row name says.
    QTest::newRow("twenty-one elements") << registration().section(u',', 0, 20);
    QTest::newRow("an empty entry shortens the list") << registration().replace(u",'x',"_s, u",,"_s);
}

void tst_NewDeclarationFlow::unusableRegistration()
{
    QFETCH(QString, text);
    TestEnvironment env;
    TdmTaxreturn dm;
    // The dataset is first put in edit with a changed last name, so the test can show that a
    // failed Create leaves those records untouched.
    dm.qEstate.open();
    dm.qEstate.edit();
    dm.qEstate.setValue(u"TaxPayerLastName", u"earlier"_s);
    const auto before = dm.qEstate.records();

    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    const auto result = flow.Create(iranian(), text);
    QVERIFY(!result.created);
    QVERIFY(result.message);
    QCOMPARE(result.message->prompt.text, u"کاربر گرامي با مشخصات وارد شده اطلاعات ثبتنام شما يافت نشد"_s);
    QCOMPARE(result.message->prompt.title, u"توجه"_s);
    QCOMPARE(result.message->prompt.kind, mtInformation);
    // Nothing on disk, nothing in the datasets, no paths handed on.
    QVERIFY(!QDir(env.dataDir() + kNationalCode).exists());
    QCOMPARE(dm.qEstate.records(), before);
    QVERIFY(result.paths.isEmpty());
}

void tst_NewDeclarationFlow::takenNameIsDrawnAgain()
{
    TestEnvironment env;
    const QString folder = env.dataDir() + kNationalCode + u'/';
    QDir().mkpath(folder);
    // Only the rows file of the first name exists, and in another letter case.
    QFile taken(folder + u"mk1110012.tst"_s);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("not ours");
    taken.close();

    DigitRuns runs({u"111"_s, u"111"_s, u"222"_s});
    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    const auto result = flow.Create(iranian(), registration());
    QVERIFY(result.created);
    QCOMPARE(result.paths.estateFile, folder + u"2220012.TST"_s);
    QVERIFY(QFile::exists(folder + u"MK2220012.TST"_s));
    QVERIFY(!QFile::exists(folder + u"1110012.TST"_s));
    // The existing file keeps its contents.
    QFile check(folder + u"mk1110012.tst"_s);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("not ours"));
}

void tst_NewDeclarationFlow::unwritableFolderReportsTheFileError()
{
    TestEnvironment env;
    env.makeDataDir();
    // A file where the taxpayer folder belongs: no declaration can be written below it.
    QFile blocker(env.dataDir() + kNationalCode);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    const auto result = flow.Create(iranian(), registration());
    QVERIFY(!result.created);
    QVERIFY(result.message);
    QCOMPARE(result.message->prompt.title, u"خطا"_s);
    QCOMPARE(result.message->prompt.kind, mtError);
    // The cause, not the system's "Unknown error".
    QVERIFY2(result.message->prompt.text.contains(u"وجود ندارد"_s), qPrintable(result.message->prompt.text));
}

// Names, national codes and addresses are their owner's alone, even under a lax umask.
void tst_NewDeclarationFlow::newDeclarationIsPrivate()
{
    TestEnvironment env;
    // Under umask 022 new files would be readable by group and others, yet the flow must still
    // produce 0700 folders and 0600 files. The old umask is restored right after Create, before
    // any check can return early.
    const mode_t previous = ::umask(022);
    TdmTaxreturn dm;
    NewDeclarationFlow flow(dm, TClientEncryptDecrypt::instance());
    const auto result = flow.Create(iranian(), registration());
    ::umask(previous);
    QVERIFY(result.created);
    // TSTFILES under exeDir, the data folder and the taxpayer folder must all be 0700.
    for (const QString &folder : {env.exeDir() + u"TSTFILES"_s, env.dataDir(), result.folder})
        QCOMPARE(fileMode(folder), 0700);
    const QStringList files = QDir(result.folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 2);
    for (const QString &name : files)
        QCOMPARE(fileMode(result.folder + name), 0600);
}

void tst_NewDeclarationFlow::declarationNames_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("derived");
    QTest::addColumn<QString>("name");
    // DeclarationName is the digit run, then the first four characters of the trimmed code, then
    // .TST, with E in front when derived: 5071 and 0012345679 give 50710012.TST.
    QTest::newRow("original") << u"5071"_s << u"0012345679"_s << false << u"50710012.TST"_s;
    QTest::newRow("derived") << u"5071"_s << u"0012345679"_s << true << u"E50710012.TST"_s;
    // " 9876543210 " trims to 9876543210 and its first four digits give 59876.TST. A code shorter
    // than four, such as 12, is used whole: E512.TST.
    QTest::newRow("code trimmed") << u"5"_s << u" 9876543210 "_s << false << u"59876.TST"_s;
    QTest::newRow("short code") << u"5"_s << u"12"_s << true << u"E512.TST"_s;
    // An empty run, a run with a letter, an empty code or a code containing a path all give an
    // empty name.
    QTest::newRow("no digits") << QString() << u"0012345679"_s << false << QString();
    QTest::newRow("letters in the run") << u"5a"_s << u"0012345679"_s << false << QString();
    QTest::newRow("empty code") << u"5"_s << QString() << false << QString();
    QTest::newRow("path in the code") << u"5"_s << u"../1234"_s << false << QString();
}

void tst_NewDeclarationFlow::declarationNames()
{
    QFETCH(QString, digits);
    QFETCH(QString, code);
    QFETCH(bool, derived);
    QFETCH(QString, name);
    QCOMPARE(DeclarationNaming::DeclarationName(digits, code, derived), name);
}

void tst_NewDeclarationFlow::digitRuns()
{
    QSet<QString> seen;
    // Twenty draws must each be 2 to 13 digits, and not all of them may be equal.
    for (int i = 0; i < 20; ++i) {
        const QString run = DeclarationNaming::DrawDigitRun();
        QVERIFY(QRegularExpression(u"^[0-9]{2,13}$"_s).match(run).hasMatch());
        seen.insert(run);
    }
    QVERIFY(seen.size() > 1);
}

void tst_NewDeclarationFlow::listedRowOfTheNewDeclaration()
{
    const QStringList shown {u"/d/1/110012.TST"_s, u"/d/1/220012.TST"_s, u"/d/1/E330012.TST"_s};
    // ListedRow is 1-based and compares paths after cleanup, so /d/1//E330012.TST matches the
    // third entry; an absent path or an empty list gives 0.
    QCOMPARE(NewDeclarationFlow::ListedRow(shown, u"/d/1/220012.TST"_s), 2);
    QCOMPARE(NewDeclarationFlow::ListedRow(shown, u"/d/1//E330012.TST"_s), 3);
    QCOMPARE(NewDeclarationFlow::ListedRow(shown, u"/d/1/440012.TST"_s), 0);
    QCOMPARE(NewDeclarationFlow::ListedRow({}, u"/d/1/110012.TST"_s), 0);
}

QTEST_GUILESS_MAIN(tst_NewDeclarationFlow)
#include "tst_NewDeclarationFlow.moc"
