/*
 * Exercises DeclarationDerivation, which turns a sent declaration into a new unsent copy of a
 * chosen kind in the same folder. A sent declaration is an estate record file plus its owner-rows
 * companion. writeSource builds such a pair on disk through TdmTaxreturn and the shared
 * TClientEncryptDecrypt instance. Each test then calls Derive, and load reads the resulting pair
 * back so fields and rows can be compared with the source. The checks cover which fields are
 * cleared or set, how owner rows are renumbered, how the new name is drawn, and that refused or
 * failed derivations leave the folder as it was.
 */
#include "app/DeclarationDerivation.h"
#include "app/DeclarationNaming.h"
#include "data/TdmTaxreturn.h"
#include "support/TestEnvironment.h"
#include "transfer/TClientEncryptDecrypt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Folder code of the default taxpayer; a derived name ends with its first four characters, as the
// pattern in derivedCopy expects.
const QString kCode = u"0012345679"_s;
// Foreign taxpayer code, written to OtherNationalityCode and used as the folder name in
// foreignTaxpayer.
const QString kForeignCode = u"123456789012"_s;
const QString kSourceName = u"5550012.TST"_s;
// Trace code written into the record and into every owner row; a copy must clear it everywhere and
// keep it only in ResField5.
const QString kTrace = u"139712345678"_s;

// Parameters of writeSource; the defaults give a domestic taxpayer with three owner rows, FIds 1
// to 3, under kCode with the MK prefix.
struct SentDeclaration {
    int nationality = 0;
    // One owner row is written per entry; an entry may be a null QVariant, and an empty list
    // writes an owner file with no rows.
    QList<QVariant> fids {1, 2, 3};
    QString folderCode = kCode;
    QString ownerPrefix = u"MK"_s;
};

// A sent declaration as the transfer leaves it: trace code and date in the record and in every
// property row, signed flag set.
QString writeSource(const TestEnvironment &env, const SentDeclaration &s)
{
    TdmTaxreturn dm;
    TClientDataSet &e = dm.qEstate;
    e.open();
    e.edit();
    e.setValue(u"TaxPayerNationality", s.nationality);
    // Nationality 1 fills only OtherNationalityCode; every other value fills only NationalCode,
    // which notDerivable relies on for 2 and -1.
    e.setValue(u"NationalCode", s.nationality == 1 ? QString() : kCode);
    e.setValue(u"OtherNationalityCode", s.nationality == 1 ? kForeignCode : QString());
    e.setValue(u"TaxPayerFirstName", u"علي"_s);
    e.setValue(u"TaxPayerLastName", u"کريمي"_s);
    e.setValue(u"WorkPlacePostCode1", u"1136913511"_s);
    e.setValue(u"IRentPriceSumS", u"1,200,000,000"_s);
    e.setValue(u"EdareKolCode", 20);
    e.setValue(u"TraceCode", kTrace);
    e.setValue(u"ExportDate", u"1397/05/01"_s);
    e.setValue(u"SignFlag", u"1"_s);
    e.setValue(u"PrintType", 1);
    e.setValue(u"ResField8", u"1"_s);
    e.setValue(u"ResField5", QString());
    // A field only the source holds; derivedCopy expects it empty in the copy.
    e.setValue(u"aaa", u"source only"_s);
    e.post();

    TClientDataSet &o = dm.qOwnerInfo;
    o.open();
    for (qsizetype i = 0; i < s.fids.size(); ++i) {
        if (i == 1) {
            // A row deleted during entry leaves a gap in the numbering.
            o.append();
            // The appended row takes a RowIdns before it is deleted, so the third stored row ends
            // at RowIdns 4, as derivedCopy asserts.
            o.deleteRecord();
        }
        o.append();
        o.setValue(u"FId", s.fids[i]);
        o.setValue(u"OwnerLastName", u"مستاجر %1"_s.arg(i + 1));
        o.setValue(u"IRentPriceSum", QString::number((i + 1) * 1000));
        o.setValue(u"OwnerStateArea", 80.5 + double(i));
        o.setValue(u"FlagPostNumber", i == 1);
        o.setValue(u"TraceCode", kTrace);
        o.post();
    }

    // Source files land in dataDir/<folderCode>/, the same folder Derive is expected to write the
    // copy into.
    const QString folder = env.dataDir() + s.folderCode + u'/';
    QDir().mkpath(folder);
    auto &client = TClientEncryptDecrypt::instance();
    // If either save fails, an empty path is returned, which callers check before deriving; the
    // owner file name is ownerPrefix followed by kSourceName.
    if (!client.SaveDataSetToFile(e, folder + kSourceName)
        || !client.SaveDataSetToFile(o, folder + s.ownerPrefix + kSourceName))
        return {};
    return folder + kSourceName;
}

// Holds a loaded pair; ok is true only when both files exist and both loads succeed.
struct Files {
    TdmTaxreturn dm;
    bool ok = false;
};

std::unique_ptr<Files> load(const QString &estateFile, const QString &ownerFile)
{
    auto f = std::make_unique<Files>();
    auto &client = TClientEncryptDecrypt::instance();
    // Short-circuit order: the owner file is read only after the estate file has loaded, so when
    // ok is false the datasets may be partly filled.
    f->ok = QFile::exists(estateFile) && QFile::exists(ownerFile)
        && client.LoadDataSetFromFile(estateFile, f->dm.qEstate)
        && client.LoadDataSetFromFile(ownerFile, f->dm.qOwnerInfo);
    return f;
}

// Whole-file contents, or an empty array when the file can't be opened; used to prove the source
// files were not rewritten.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_DeclarationDerivation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void derivedCopy_data();
    void derivedCopy();
    void withoutFirstRowTheFirstBecomesIt();
    void sourceWithoutRows();
    void foreignTaxpayer();
    void twiceGivesTwoCopies();
    void takenNameRefused();
    void notDerivable_data();
    void notDerivable();
    void damagedSourceReported();
    void ownerFileInOtherCase();
};

// Each kind runs derivedCopy once; kind travels as an int so it can be compared directly with
// PrintType and ResField8.
void tst_DeclarationDerivation::derivedCopy_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("replacement") << int(DeclarationDerivation::Replacement);
    QTest::newRow("corrective") << int(DeclarationDerivation::Corrective);
}

void tst_DeclarationDerivation::derivedCopy()
{
    QFETCH(int, kind);
    TestEnvironment env;
    const QString source = writeSource(env, {});
    QVERIFY(!source.isEmpty());
    const QByteArray sourceBytes = fileBytes(source);
    const QByteArray sourceRowBytes = fileBytes(env.dataDir() + kCode + u"/MK"_s + kSourceName);
    // The source pair is loaded before deriving so the copy's values can be compared afterwards
    // against what was sent.
    const auto original = load(source, env.dataDir() + kCode + u"/MK"_s + kSourceName);
    QVERIFY(original->ok);

    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(source, DeclarationDerivation::Kind(kind));
    QCOMPARE(result.status, DeclarationDerivation::Result::Created);
    QVERIFY(!result.message);

    const QString folder = env.dataDir() + kCode + u'/';
    QCOMPARE(result.folder, folder);
    const QString name = QFileInfo(result.paths.estateFile).fileName();
    // For kCode the name is E, a run of digits, then 0012 and .TST.
    QVERIFY2(QRegularExpression(u"^E[0-9]+0012\\.TST$"_s).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(result.paths.estateFile, folder + name);
    // The owner and working-rows files share the estate file's name with MK and TM prefixes; the
    // working-rows file must be gone once Derive returns.
    QCOMPARE(result.paths.ownerFile, folder + u"MK"_s + name);
    QCOMPARE(result.paths.tempFile, folder + u"TM"_s + name);
    QVERIFY(!QFile::exists(result.paths.tempFile));

    const auto copy = load(result.paths.estateFile, result.paths.ownerFile);
    QVERIFY(copy->ok);
    const TClientDataSet &e = copy->dm.qEstate;
    const TClientDataSet &src = original->dm.qEstate;
    QCOMPARE(e.recordCount(), 1);
    QCOMPARE(e.asString(u"TraceCode"), QString());
    QCOMPARE(e.asString(u"ExportDate"), QString());
    QCOMPARE(e.asString(u"SignFlag"), QString());
    // The source trace code survives only here, in ResField5.
    QCOMPARE(e.asString(u"ResField5"), kTrace);
    QCOMPARE(e.asInteger(u"PrintType"), kind);
    QCOMPARE(e.asString(u"ResField8"), QString::number(kind));
    QCOMPARE(e.asString(u"aaa"), QString());
    // Compared by field index: every field not listed must match the source in value and nullness,
    // which assumes both datasets share one field layout.
    for (int i = 0; i < e.fieldCount(); ++i) {
        const QString field = e.fieldDefs()[i].name;
        if (QStringList {u"TraceCode"_s, u"ExportDate"_s, u"SignFlag"_s, u"ResField5"_s, u"PrintType"_s, u"ResField8"_s,
                u"aaa"_s}
                .contains(field))
            continue;
        QVERIFY2(e.value(i) == src.value(i) && e.isNull(i) == src.isNull(i), qPrintable(field));
    }

    // Exactly one row per source row, in order, with the source's FIds and no trace code.
    const TClientDataSet &o = copy->dm.qOwnerInfo;
    const TClientDataSet &srcRows = original->dm.qOwnerInfo;
    QCOMPARE(o.recordCount(), 3);
    const auto &rows = o.records();
    const auto &sourceRows = srcRows.records();
    const int fid = o.fieldIndex(u"FId");
    const int rowIdns = o.fieldIndex(u"RowIdns");
    const int trace = o.fieldIndex(u"TraceCode");
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(rows[r][fid], QVariant(r + 1));
        QCOMPARE(rows[r][trace].toString(), QString());
        // RowIdns is renumbered 1, 2, 3 in the copy, regardless of the gap in the source's
        // numbering.
        QCOMPARE(rows[r][rowIdns].toLongLong(), qint64(r + 1));
        for (int i = 0; i < o.fieldCount(); ++i) {
            if (i == fid || i == rowIdns || i == trace)
                continue;
            QVERIFY2(rows[r][i] == sourceRows[r][i] && rows[r][i].isValid() == sourceRows[r][i].isValid(),
                qPrintable(o.fieldDefs()[i].name));
        }
    }
    // The source's own numbering had a gap; the copy numbers its rows itself.
    QCOMPARE(sourceRows[2][rowIdns].toLongLong(), qint64(4));

    // Derive must leave both source files unchanged byte for byte.
    QCOMPARE(fileBytes(source), sourceBytes);
    QCOMPARE(fileBytes(env.dataDir() + kCode + u"/MK"_s + kSourceName), sourceRowBytes);
}

// With FIds null, 5 and 2, no row has FId 1, so the first row is given 1 while 5 and 2 stay in
// their places.
void tst_DeclarationDerivation::withoutFirstRowTheFirstBecomesIt()
{
    TestEnvironment env;
    SentDeclaration s;
    s.fids = {QVariant(), 5, 2};
    const QString source = writeSource(env, s);
    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto derived = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(derived.status, DeclarationDerivation::Result::Created);
    const auto copy = load(derived.paths.estateFile, derived.paths.ownerFile);
    QVERIFY(copy->ok);
    const int fid = copy->dm.qOwnerInfo.fieldIndex(u"FId");
    const auto &rows = copy->dm.qOwnerInfo.records();
    QCOMPARE(rows.size(), std::size_t(3));
    QCOMPARE(rows[0][fid], QVariant(1));
    QCOMPARE(rows[1][fid], QVariant(5));
    QCOMPARE(rows[2][fid], QVariant(2));
}

// A source whose owner file has no rows still yields a copy holding exactly one owner row, with
// FId 1 and no trace code.
void tst_DeclarationDerivation::sourceWithoutRows()
{
    TestEnvironment env;
    SentDeclaration s;
    s.fids = {};
    const QString source = writeSource(env, s);
    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto derived = derivation.Derive(source, DeclarationDerivation::Corrective);
    QCOMPARE(derived.status, DeclarationDerivation::Result::Created);
    const auto copy = load(derived.paths.estateFile, derived.paths.ownerFile);
    QVERIFY(copy->ok);
    QCOMPARE(copy->dm.qOwnerInfo.recordCount(), 1);
    QCOMPARE(copy->dm.qOwnerInfo.asInteger(u"FId"), 1);
    QCOMPARE(copy->dm.qOwnerInfo.asString(u"TraceCode"), QString());
}

// Nationality 1 with the foreign code: the copy goes into the foreign code's folder and its name
// ends in 1234.
void tst_DeclarationDerivation::foreignTaxpayer()
{
    TestEnvironment env;
    SentDeclaration s;
    s.nationality = 1;
    s.folderCode = kForeignCode;
    const QString source = writeSource(env, s);
    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(result.status, DeclarationDerivation::Result::Created);
    QCOMPARE(result.folder, env.dataDir() + kForeignCode + u'/');
    QVERIFY(
        QRegularExpression(u"^E[0-9]+1234\\.TST$"_s).match(QFileInfo(result.paths.estateFile).fileName()).hasMatch());
}

// Deriving the same source twice draws two different names and writes two complete pairs with
// identical estate records.
void tst_DeclarationDerivation::twiceGivesTwoCopies()
{
    TestEnvironment env;
    const QString source = writeSource(env, {});
    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto firstCopy = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(firstCopy.status, DeclarationDerivation::Result::Created);
    const QString first = firstCopy.paths.estateFile;
    const QString firstOwner = firstCopy.paths.ownerFile;
    const auto secondCopy = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(secondCopy.status, DeclarationDerivation::Result::Created);
    QVERIFY(first != secondCopy.paths.estateFile);

    // Both copies are whole: each its own record and its own three rows.
    const auto a = load(first, firstOwner);
    const auto b = load(secondCopy.paths.estateFile, secondCopy.paths.ownerFile);
    QVERIFY(a->ok && b->ok);
    QCOMPARE(a->dm.qEstate.recordCount(), 1);
    QCOMPARE(b->dm.qEstate.recordCount(), 1);
    QCOMPARE(a->dm.qOwnerInfo.recordCount(), 3);
    QCOMPARE(b->dm.qOwnerInfo.recordCount(), 3);
    QCOMPARE(a->dm.qEstate.records(), b->dm.qEstate.records());
    // Source, two copies: three declarations and their rows files.
    QCOMPARE(QDir(env.dataDir() + kCode).entryList(QDir::Files).size(), 6);
}

void tst_DeclarationDerivation::takenNameRefused()
{
    TestEnvironment env;
    const QString source = writeSource(env, {});
    const QString folder = env.dataDir() + kCode + u'/';
    // The working-rows file of the drawn name exists (in another case): nothing is written.
    QFile taken(folder + u"tme7770012.tst"_s);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    // Fixing the digit run to 777 makes the drawn name E7770012.TST, whose TM file already exists
    // in lower case, so the name counts as taken.
    const auto previous = DeclarationNaming::setDigitRunSource([] { return u"777"_s; });

    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(source, DeclarationDerivation::Replacement);
    // The previous source is restored before any check, since a failing QCOMPARE returns early and
    // would leave 777 in place for later tests.
    DeclarationNaming::setDigitRunSource(previous);
    QCOMPARE(result.status, DeclarationDerivation::Result::TargetExists);
    QVERIFY(!result.message);
    // Only the two source files and the taken file remain, and no paths are reported.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3);
    QVERIFY(result.paths.isEmpty());
}

// Three cases that must be refused: nationality values other than 0 and 1, and nationality 0 with
// an empty NationalCode.
void tst_DeclarationDerivation::notDerivable_data()
{
    QTest::addColumn<int>("nationality");
    QTest::addColumn<bool>("blankCode");
    QTest::newRow("nationality 2") << 2 << false;
    QTest::newRow("nationality -1") << -1 << false;
    QTest::newRow("Iranian without national code") << 0 << true;
}

void tst_DeclarationDerivation::notDerivable()
{
    QFETCH(int, nationality);
    QFETCH(bool, blankCode);
    TestEnvironment env;
    SentDeclaration s;
    s.nationality = nationality;
    const QString source = writeSource(env, s);
    // writeSource always fills NationalCode for nationality 0, so the blank case rewrites the
    // estate file afterwards.
    if (blankCode) {
        TdmTaxreturn edit;
        auto &client = TClientEncryptDecrypt::instance();
        QVERIFY(client.LoadDataSetFromFile(source, edit.qEstate));
        edit.qEstate.edit();
        edit.qEstate.setValue(u"NationalCode", QString());
        edit.qEstate.post();
        QVERIFY(client.SaveDataSetToFile(edit.qEstate, source));
    }
    // Snapshot of the data folder, so the check after Derive shows that no new folder was created.
    const QStringList before = QDir(env.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(result.status, DeclarationDerivation::Result::NotDerivable);
    QVERIFY(!result.message);
    QCOMPARE(QDir(env.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The taxpayer folder still holds only the source pair.
    QCOMPARE(QDir(env.dataDir() + kCode).entryList(QDir::Files).size(), 2);
}

// A corrupt owner file makes Derive fail with an error prompt rather than write a partial copy;
// the folder keeps just its two files.
void tst_DeclarationDerivation::damagedSourceReported()
{
    TestEnvironment env;
    const QString source = writeSource(env, {});
    QFile damaged(env.dataDir() + kCode + u"/MK"_s + kSourceName);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a declaration");
    damaged.close();

    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto result = derivation.Derive(source, DeclarationDerivation::Corrective);
    QCOMPARE(result.status, DeclarationDerivation::Result::Failed);
    QVERIFY(result.message);
    QCOMPARE(result.message->prompt.title, u"خطا"_s);
    QVERIFY(!result.message->prompt.text.isEmpty());
    QCOMPARE(QDir(env.dataDir() + kCode).entryList(QDir::Files).size(), 2);
}

// The owner file is saved with prefix Mk instead of MK; Derive still finds it and carries all
// three rows into the copy.
void tst_DeclarationDerivation::ownerFileInOtherCase()
{
    TestEnvironment env;
    SentDeclaration s;
    s.ownerPrefix = u"Mk"_s;
    const QString source = writeSource(env, s);
    TdmTaxreturn dm;
    DeclarationDerivation derivation(dm, TClientEncryptDecrypt::instance());
    const auto derived = derivation.Derive(source, DeclarationDerivation::Replacement);
    QCOMPARE(derived.status, DeclarationDerivation::Result::Created);
    const auto copy = load(derived.paths.estateFile, derived.paths.ownerFile);
    QVERIFY(copy->ok);
    QCOMPARE(copy->dm.qOwnerInfo.recordCount(), 3);
}

QTEST_GUILESS_MAIN(tst_DeclarationDerivation)
#include "tst_DeclarationDerivation.moc"
