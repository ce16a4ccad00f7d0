// Saving and closing the entry form: what the header save converts, the working copy of the
// rows, the checks of closing and failed writes.
#include "EntryFormFixture.h"

#include "app/DeclarationLock.h"
#include "support/DeclarationSamples.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// Starts from the fixture's iranian header, then sets another nationality code and overrides
// TaxPayerNationality with 1. Tests that use it work with a header whose nationality field is 1.
void foreignTaxpayer(TClientDataSet &e)
{
    EntryFormFixture::iranian(e);
    e.setValue(u"OtherNationalityCode", u"4000000000004"_s);
    e.setValue(u"TaxPayerNationality", 1);
}

// Returns the absolute directory that holds a file. The failed-save tests remove this folder to
// make the form's writes fail, and recreate it to make them succeed again.
QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

} // namespace

// Each private slot is one Qt Test case, and each *_data slot feeds rows to the slot of the same
// name through QFETCH. Every case builds its own EntryFormFixture, so nothing carries over between
// cases.
class tst_EntryFormSaving : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closeBlockedByEmptyLastNameAfterSaving();
    void closeChecks_data();
    void closeChecks();
    void closeHandsBackTexts();
    void mobileStoredWithPrefix_data();
    void mobileStoredWithPrefix();
    void headerSaveConversions();
    void valuesSurviveReopening();
    void choicesAndDatesSurviveReopening();
    void sentDeclarationClosesWithoutWriting();
    void failedSaveReportedOnce();
    void closingAfterFailedSaveAsks();
    void damagedFileIsNotOverwritten();
    void fileChangedUnderTheFormIsNotOverwritten_data();
    void fileChangedUnderTheFormIsNotOverwritten();
    void formHoldsTheDeclarationLock();
    void formOffersLastReadableVersion();
    void relicErrorBlocksClosing();
    void workingCopyOfNoRows();
    void workingCopyMirrorsRows();
};

// Types into a row field on Page5 and a header field on Page8, then clears the last name. Close
// must be refused with a single warning, Page1 shown and focus on the last-name edit. Both files
// must already hold the typed values, so the save runs before the check that refuses the close.
void tst_EntryFormSaving::closeBlockedByEmptyLastNameAfterSaving()
{
    EntryFormFixture f;
    // One owner row is written, and it carries a ten-digit post number.
    f.writeDeclaration(
        foreignTaxpayer, 1, [](TClientDataSet &o, int) { o.setValue(u"OwnerPostNumber", u"1316784951"_s); });
    TfrmEstate *form = f.open();
    f.showTab(u"Page5"_s);
    QLineEdit *tenant = f.edit(u"edt_OwnerTIN"_s);
    // Focus is set before typing so that the simulated keystrokes reach this edit.
    tenant->setFocus();
    EntryFormFixture::type(tenant, u"411"_s);
    // Leaving Page5 for Page8 is the page change that saves the current row.
    f.showTab(u"Page8"_s);
    QLineEdit *post = f.edit(u"edt_AgentPost"_s);
    post->setFocus();
    EntryFormFixture::type(post, u"مدير"_s);
    // Cleared directly, without typing, so only the header's last name is empty when close runs.
    f.edit(u"Edt_TaxPayerLastName"_s)->clear();

    // close() returns false when the form refuses to close, and the window stays shown.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QCOMPARE(f.prompter.texts(), QStringList {u"لطفا نام خانوادگي را وارد نماييد!"_s});
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    QCOMPARE(f.prompter.messages.first().kind, mtWarning);
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page1"_s));
    QCOMPARE(QApplication::focusWidget(), f.edit(u"Edt_TaxPayerLastName"_s));
    // The header and the current row were saved before the check stopped the close.
    TClientDataSet *header = f.readEstateFile();
    QCOMPARE(header->asString(u"AgentPost"), u"مدير"_s);
    QCOMPARE(header->asString(u"TaxPayerLastName"), QString());
    QCOMPARE(f.readOwnerFile()->asString(u"OwnerTIN"), u"411"_s);
    // The header dataset is still open because the form did not close.
    QVERIFY(f.dm.qEstate.active());
}

// Each row gives the first name, telephone prefix and number, fax prefix and number, the expected
// message and the edit expected to hold focus. An empty message means close must succeed with no
// prompt at all.
void tst_EntryFormSaving::closeChecks_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("preTel");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("preFax");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // This is the only row with an empty first name. The test expects a different message title
    // for it than for the telephone and fax rows.
    QTest::newRow("no first name") << QString() << QString() << QString() << QString() << QString()
                                   << u"لطفا نام را وارد نماييد!"_s << u"Edt_TaxPayerFirstName"_s;
    QTest::newRow("fax without prefix") << u"علي"_s << u"21"_s << u"88776655"_s << QString() << u"44"_s
                                        << u"پيش شماره نمابر را وارد نماييد"_s << u"Edt_PreFax"_s;
    QTest::newRow("telephone without prefix") << u"علي"_s << QString() << u"88776655"_s << QString() << QString()
                                              << u"پيش شماره تلفن را وارد نماييد"_s << u"Edt_PreTel"_s;
    QTest::newRow("prefix without telephone") << u"علي"_s << u"21"_s << QString() << QString() << QString()
                                              << u"شماره تلفن اقامتگاه قانوني را وارد نماييد"_s << u"Edt_TaxPayerTel"_s;
    QTest::newRow("prefix without fax") << u"علي"_s << QString() << QString() << u"21"_s << QString()
                                        << u"شماره نمابر اقامتگاه قانوني را وارد نماييد"_s << u"Edt_TaxPayerFax"_s;
    // Both pairs are complete here, and in the next row both pairs are absent. A prefix and its
    // number only block closing when one of them is missing.
    QTest::newRow("complete") << u"علي"_s << u"21"_s << u"88776655"_s << u"21"_s << u"88776644"_s << QString()
                              << QString();
    QTest::newRow("none") << u"علي"_s << QString() << QString() << QString() << QString() << QString() << QString();
}

void tst_EntryFormSaving::closeChecks()
{
    QFETCH(QString, firstName);
    QFETCH(QString, preTel);
    QFETCH(QString, tel);
    QFETCH(QString, preFax);
    QFETCH(QString, fax);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EntryFormFixture f;
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"TaxPayerFirstName", firstName);
        // The file stores prefixes with a leading zero, as headerSaveConversions shows (21 becomes
        // 021). The row's bare prefix is therefore written as "0" plus the prefix.
        e.setValue(u"TaxPayerPreTel", preTel.isEmpty() ? QString() : u"0"_s + preTel);
        e.setValue(u"TaxPayerTel", tel);
        e.setValue(u"TaxPayerPreFax", preFax.isEmpty() ? QString() : u"0"_s + preFax);
        e.setValue(u"TaxPayerFax", fax);
    });
    TfrmEstate *form = f.open();
    // Closing starts from Page7, so a refused close can be seen to switch back to Page1.
    f.showTab(u"Page7"_s);
    const bool closed = form->close();
    if (message.isEmpty()) {
        QVERIFY(closed);
        QVERIFY(f.prompter.messages.isEmpty());
        return;
    }
    QVERIFY(!closed);
    QCOMPARE(f.prompter.texts(), QStringList {message});
    // The expected title for the telephone and fax checks ends in a space, and the comparison
    // depends on keeping it.
    QCOMPARE(f.prompter.messages.first().title, firstName.isEmpty() ? u"خطا"_s : u"توجه "_s);
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page1"_s));
    // Focus is compared by object name, so the data column names the edit rather than a widget
    // pointer.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// After a successful close, the session's hand-back holds the taxpayer name, the directorate text
// chosen in cmb_Orgir and the declaration type text. PrintType and ResField5, set before opening,
// must reach the file unchanged.
void tst_EntryFormSaving::closeHandsBackTexts()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"ResField5", u"123456789012"_s);
        e.setValue(u"PrintType", 2);
    });
    TfrmEstate *form = f.open();
    // The expected directorate is read back from the combo rather than written out, so the test
    // does not depend on the list's contents, only on index 3 existing.
    f.combo(u"cmb_Orgir"_s)->setCurrentIndex(3);
    const QString directorate = f.combo(u"cmb_Orgir"_s)->currentText();
    QVERIFY(!directorate.isEmpty());
    QVERIFY(form->close());
    QCOMPARE(f.session->handBack().taxPayerName, u"علي کريمي"_s);
    QCOMPARE(f.session->handBack().directorateName, directorate);
    QCOMPARE(f.session->handBack().declarationType, u"جايگزين"_s);
    // A successful close leaves the header dataset closed.
    QVERIFY(!f.dm.qEstate.active());
    TClientDataSet *file = f.readEstateFile();
    QCOMPARE(file->asInteger(u"PrintType"), 2);
    QCOMPARE(file->asString(u"ResField5"), u"123456789012"_s);
}

// Nine typed digits are stored with "09" in front: 123456789 becomes 09123456789. An empty edit
// stays empty rather than becoming a bare prefix.
void tst_EntryFormSaving::mobileStoredWithPrefix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("nine digits") << u"123456789"_s << u"09123456789"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_EntryFormSaving::mobileStoredWithPrefix()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        foreignTaxpayer(e);
        e.setValue(u"TaxPayerCellPhone", u"09351112233"_s);
    });
    TfrmEstate *form = f.open();
    QLineEdit *mobile = f.edit(u"Edt_Mobile"_s);
    // On loading, the stored 09351112233 is shown without its first two characters, as 351112233.
    QCOMPARE(mobile->text(), u"351112233"_s);
    mobile->clear();
    mobile->setFocus();
    EntryFormFixture::type(mobile, typed);
    QVERIFY(form->close());
    QCOMPARE(f.readEstateFile()->asString(u"TaxPayerCellPhone"), stored);
    // Reopening must show exactly what was typed, so stripping on load and prefixing on save undo
    // each other.
    f.open();
    QCOMPARE(f.edit(u"Edt_Mobile"_s)->text(), typed);
}

// Sets widgets directly with setText, setCurrentIndex and setChecked, then lets the switch to
// Page2 save the header, which is read back from the file. Examples of the conversions: the post
// code halves 13167 and 84951 are joined to 1316784951, and prefixes 21 and 311 gain a leading
// zero.
void tst_EntryFormSaving::headerSaveConversions()
{
    EntryFormFixture f;
    f.writeDeclaration(foreignTaxpayer);
    f.open();
    f.edit(u"Edt_codePosti1"_s)->setText(u"13167"_s);
    f.edit(u"Edt_codePosti2"_s)->setText(u"84951"_s);
    f.edit(u"Edt_PreTel"_s)->setText(u"21"_s);
    f.edit(u"Edt_PreFax"_s)->setText(u"311"_s);
    f.combo(u"cmb_WorkProvince1"_s)->setCurrentIndex(5);
    f.combo(u"cmb_Orgir"_s)->setCurrentIndex(2);
    f.edit(u"Edt_CodeHoze"_s)->setText(u"1234"_s);
    f.combo(u"cmb_MaleOrFemaleFlag"_s)->setCurrentIndex(0);
    f.w<TDateEdit>(u"Edt_TaxPayerBirthDate"_s)->setDateText(u"1360/5 /7 "_s);
    f.w<TDateEdit>(u"edt_HelpPayDate1"_s)->setDateText(u"1397/02/  "_s);
    f.w<QRadioButton>(u"chNo1"_s)->setChecked(true);
    f.w<QRadioButton>(u"chQEjare2"_s)->setChecked(true);
    f.combo(u"cmb_HelpFlag4"_s)->setCurrentIndex(1);
    f.combo(u"cmb_HelpType3"_s)->setCurrentIndex(2); // a type without a manner is not stored
    f.showTab(u"Page2"_s);

    TClientDataSet *e = f.readEstateFile();
    QCOMPARE(e->asString(u"WorkPlacePostCode1"), u"1316784951"_s);
    QCOMPARE(e->asString(u"TaxPayerPreTel"), u"021"_s);
    QCOMPARE(e->asString(u"TaxPayerPreFax"), u"0311"_s);
    // No mobile number was set, and foreignTaxpayer writes none, so the stored value is empty.
    QCOMPARE(e->asString(u"TaxPayerCellPhone"), QString());
    QCOMPARE(e->asInteger(u"WorkPlaceProvince1"), 5);
    const QString code = f.edit(u"Edt_Edare"_s)->text();
    QVERIFY(!code.isEmpty());
    QCOMPARE(e->asInteger(u"EdareKolCode"), code.toInt());
    // Hoze is the directorate code shown in Edt_Edare followed by the four typed digits.
    QCOMPARE(e->asString(u"Hoze"), code + u"1234"_s);
    QCOMPARE(e->asInteger(u"MaleOrFemaleFlag"), 0);
    // A date typed as "1360/5 /7 " is stored with each part padded to two digits.
    QCOMPARE(e->asString(u"TaxPayerBirthDate"), u"1360/05/07"_s);
    // An incomplete date is stored as the untouched mask.
    QCOMPARE(e->asString(u"HelpPayDate1"), u"13  /  /"_s);
    QCOMPARE(e->asInteger(u"QJustIncomeFlag"), 0);
    QCOMPARE(e->asInteger(u"QMinorChild"), 2);
    QCOMPARE(e->asInteger(u"TaxReturnRentType"), 1);
    QCOMPARE(e->asInteger(u"HelpFlag4"), 1);
    QCOMPARE(e->asInteger(u"HelpType4"), -1);
    QCOMPARE(e->asInteger(u"HelpType3"), 3);
    // VersionNo and PrintType are written by the header save itself, not taken from any widget set
    // above.
    QCOMPARE(e->asString(u"VersionNo"), u"1.0.0.1"_s);
    QCOMPARE(e->asInteger(u"PrintType"), 1);
}

// Types into edits spread over several pages, enters a first-hand rent and closes. After
// reopening, every typed text, the grouped amount and its sums must come back.
void tst_EntryFormSaving::valuesSurviveReopening()
{
    EntryFormFixture f;
    f.writeDeclaration(foreignTaxpayer, 1, [](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUseType", 0);
    });
    TfrmEstate *form = f.open();
    const std::pair<const char16_t *, const char16_t *> typed[] = {
        {u"Edt_TaxPayerFatherName", u"حسين"},
        {u"Edt_TaxPayerBirthPlace", u"شيراز"},
        {u"Edt_WorkPlaceAddress1", u"خيابان 12 - پلاک 3"},
        {u"Edt_TaxPayerTel", u"88776655"},
        {u"Edt_PreTel", u"21"},
        {u"Edt_codePosti1", u"13167"},
        {u"Edt_codePosti2", u"84951"},
        {u"edt_AgentPost", u"وکيل"},
        {u"edt_HelpDesc1", u"کمک به مدرسه"},
        {u"edt_OwnerFirstName", u"رضا"},
        {u"edt_OwnerContractNo", u"45/ب"},
    };
    for (const auto &[name, text] : typed) {
        QLineEdit *e = f.edit(QString::fromUtf16(name));
        // Walks up the parents to the tab page that holds the edit and shows it, so that the edit
        // can take focus and keystrokes.
        for (QWidget *p = e; p; p = p->parentWidget()) {
            // The size check takes only names like Page5 and skips longer names that merely start
            // with "Page".
            if (p->objectName().startsWith(u"Page"_s) && p->objectName().size() == 5)
                f.showTab(p->objectName());
        }
        e->setFocus();
        e->clear();
        EntryFormFixture::type(e, QString::fromUtf16(text));
        // Fails at the moment of typing if the edit rejected characters, rather than later after
        // reopening.
        QCOMPARE(e->text(), QString::fromUtf16(text));
    }
    f.showTab(u"Page6"_s);
    QLineEdit *rent = f.edit(u"edt_IRentPriceInPeriod1"_s);
    rent->setFocus();
    EntryFormFixture::type(rent, u"1200000000"_s);
    // Moving focus from the rent edit to the furniture price runs the rent edit's exit handling.
    // The sums and the tax line checked after reopening depend on it.
    f.leave(rent, f.edit(u"edt_RentFurniturePrice"_s));
    QVERIFY(form->close());

    f.open();
    for (const auto &[name, text] : typed)
        QCOMPARE(f.edit(QString::fromUtf16(name))->text(), QString::fromUtf16(text));
    // 1200000000 is shown grouped as 1,200,000,000. With one row and one period, both sums equal
    // the amount.
    QCOMPARE(f.edit(u"edt_IRentPriceInPeriod1"_s)->text(), u"1,200,000,000"_s);
    QCOMPARE(f.edit(u"edt_IRentPriceSum1"_s)->text(), u"1,200,000,000"_s);
    QCOMPARE(f.edit(u"edt_IRentPriceSumS"_s)->text(), u"1,200,000,000"_s);
    // 1,200,000,000 first-hand rent of a residential row: the tax line is filled.
    QVERIFY(!f.edit(u"edt_ITax1"_s)->text().isEmpty());
}

void tst_EntryFormSaving::choicesAndDatesSurviveReopening()
{
    EntryFormFixture f;
    f.writeDeclaration(foreignTaxpayer, 1, [](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUseType", 0);
        o.setValue(u"OwnerFlag", 0);
        o.setValue(u"OwnerNationality", 0);
    });
    TfrmEstate *form = f.open();
    // Fails the case if the edit is disabled or read-only. QFAIL inside this lambda only returns
    // from the lambda, which is why the currentTestFailed check follows before closing.
    const auto typeInto = [&](const QString &page, const QString &name, const QString &text) {
        f.showTab(page);
        QLineEdit *e = f.edit(name);
        if (!e->isEnabled() || e->isReadOnly())
            QFAIL(qPrintable(name + u" takes no input"_s));
        e->setFocus();
        // The cursor goes to the start so that digits such as 13600507 fill a date mask from its
        // first slot, giving 1360/05/07.
        e->setCursorPosition(0);
        // Date edits are not cleared. Their typed digits overwrite the mask from position 0.
        if (!qobject_cast<TDateEdit *>(e))
            e->clear();
        EntryFormFixture::type(e, text);
    };
    // Page 1: a date, a choice, the telephone parts the save prefixes.
    typeInto(u"Page1"_s, u"Edt_TaxPayerBirthDate"_s, u"13600507"_s);
    f.choose(u"cmb_MaleOrFemaleFlag"_s, 1);
    typeInto(u"Page1"_s, u"Edt_PreFax"_s, u"311"_s);
    typeInto(u"Page1"_s, u"Edt_TaxPayerFax"_s, u"2233445"_s);
    // Page 2: the answers.
    f.showTab(u"Page2"_s);
    // click() toggles the radio buttons and emits clicked as a user click would, unlike the
    // setChecked calls in headerSaveConversions.
    for (const char16_t *name : {u"chNo1", u"chNo2", u"chNo3", u"chYes5", u"chQEjare1"})
        f.w<QRadioButton>(QString::fromUtf16(name))->click();
    // Page 4: an amount of table 1.
    typeInto(u"Page4"_s, u"edt_Exempt1"_s, u"2500000"_s);
    // Page 7: a help row with its manner, type, amount and date.
    f.showTab(u"Page7"_s);
    f.choose(u"cmb_HelpFlag1"_s, 0);
    f.choose(u"cmb_HelpType1"_s, 1);
    typeInto(u"Page7"_s, u"edt_HelpPrice1"_s, u"3000000"_s);
    typeInto(u"Page7"_s, u"edt_HelpPayDate1"_s, u"13970315"_s);
    // Page 8: the agent.
    typeInto(u"Page8"_s, u"edt_AgentNationalCode"_s, u"0012345679"_s);
    // The property row.
    typeInto(u"Page5"_s, u"edt_OwnerNationalCode"_s, u"0012345679"_s);
    typeInto(u"Page5"_s, u"edt_OwnerContractDate"_s, u"13970201"_s);
    typeInto(u"Page5"_s, u"edt_OwnerContractTime"_s, u"11"_s);
    typeInto(u"Page5"_s, u"edt_OwnerStateArea"_s, u"85.5"_s);
    // Leaving the area edit runs its exit handling. The empty prompt list that follows shows that
    // no typed value was rejected.
    f.leave(f.edit(u"edt_OwnerStateArea"_s), f.edit(u"edt_OwnerTIN"_s));
    QCOMPARE(f.prompter.texts(), QStringList());
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(form->close());

    f.open();
    // The date digits come back formatted with slashes, and amounts come back grouped with commas.
    QCOMPARE(f.edit(u"Edt_TaxPayerBirthDate"_s)->text(), u"1360/05/07"_s);
    QCOMPARE(f.combo(u"cmb_MaleOrFemaleFlag"_s)->currentIndex(), 1);
    QCOMPARE(f.edit(u"Edt_PreFax"_s)->text(), u"311"_s);
    QCOMPARE(f.edit(u"Edt_TaxPayerFax"_s)->text(), u"2233445"_s);
    for (const char16_t *name : {u"chNo1", u"chNo2", u"chNo3", u"chYes5", u"chQEjare1"})
        QVERIFY2(f.w<QRadioButton>(QString::fromUtf16(name))->isChecked(), qPrintable(QString::fromUtf16(name)));
    QCOMPARE(f.edit(u"edt_Exempt1"_s)->text(), u"2,500,000"_s);
    QCOMPARE(f.combo(u"cmb_HelpFlag1"_s)->currentIndex(), 0);
    QCOMPARE(f.combo(u"cmb_HelpType1"_s)->currentIndex(), 1);
    QCOMPARE(f.edit(u"edt_HelpPrice1"_s)->text(), u"3,000,000"_s);
    QCOMPARE(f.edit(u"edt_HelpPayDate1"_s)->text(), u"1397/03/15"_s);
    QCOMPARE(f.edit(u"edt_AgentNationalCode"_s)->text(), u"0012345679"_s);
    QCOMPARE(f.edit(u"edt_OwnerNationalCode"_s)->text(), u"0012345679"_s);
    QCOMPARE(f.edit(u"edt_OwnerContractDate"_s)->text(), u"1397/02/01"_s);
    QCOMPARE(f.edit(u"edt_OwnerContractTime"_s)->text(), u"11"_s);
    QCOMPARE(f.edit(u"edt_OwnerStateArea"_s)->text(), u"85.5"_s);
    TClientDataSet *e = f.readEstateFile();
    QCOMPARE(e->asString(u"TaxPayerPreFax"), u"0311"_s);
    QCOMPARE(e->asInteger(u"QJustIncomeFlagTbl1"), 0);
    QCOMPARE(e->asInteger(u"QHelpM172"), 1);
    QCOMPARE(e->asInteger(u"TaxReturnRentType"), 0);
}

// Sets TraceCode on a header whose last name is empty and sets the relic error flag. The form must
// still close with no prompt, both files must stay byte for byte as written, and the hand-back
// name must stay empty.
void tst_EntryFormSaving::sentDeclarationClosesWithoutWriting()
{
    EntryFormFixture f;
    // Sent, and with what would stop an open declaration from closing.
    f.writeDeclaration(
        [](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            e.setValue(u"TaxPayerLastName", QString());
            e.setValue(u"TaxPayerTel", u"88776655"_s);
            e.setValue(u"TraceCode", u"123456789012"_s);
        },
        1, [](TClientDataSet &o, int) { o.setValue(u"OwnerPostNumber", u"1316784951"_s); });
    // Returns an empty array when the file cannot be opened. The check that follows makes sure two
    // missing files cannot compare equal.
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray header = bytes(f.estateFile), rows = bytes(f.ownerFile);
    QVERIFY(!header.isEmpty() && !rows.isEmpty());
    TfrmEstate *form = f.open();
    // These page changes would save an open declaration; here they must not write.
    f.showTab(u"Page5"_s);
    f.showTab(u"Page6"_s);
    f.showTab(u"Page1"_s);
    // This flag on its own refuses closing, as relicErrorBlocksClosing shows.
    form->session().computation().RelicExemptionError = true;
    QVERIFY(form->close());
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(!f.dm.qEstate.active());
    QCOMPARE(bytes(f.estateFile), header);
    QCOMPARE(bytes(f.ownerFile), rows);
    QCOMPARE(f.session->handBack().taxPayerName, QString());
}

// With the folder removed, three page changes must produce exactly one error message naming the
// missing folder. Typing still reaches the dataset. After the folder is recreated the next save
// writes everything without a new message, and a later failure is reported again (two messages).
void tst_EntryFormSaving::failedSaveReportedOnce()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QVERIFY(QDir(folderOf(f.estateFile)).removeRecursively());
    f.showTab(u"Page2"_s);
    f.showTab(u"Page4"_s);
    f.showTab(u"Page7"_s);
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    QCOMPARE(f.prompter.messages.first().kind, mtError);
    QVERIFY(f.prompter.lastText().startsWith(u"ذخيره اطلاعات اظهارنامه در فايل انجام نشد!"_s));
    // The message names the cause, not the system's "Unknown error".
    QVERIFY2(f.prompter.lastText().contains(u"پوشه %1 وجود ندارد"_s.arg(QDir::cleanPath(folderOf(f.estateFile)))),
        qPrintable(f.prompter.lastText()));
    // The form goes on working and keeps what is typed.
    QLineEdit *desc = f.edit(u"edt_HelpDesc2"_s);
    desc->setFocus();
    EntryFormFixture::type(desc, u"کتاب"_s);
    QCOMPARE(f.dm.qEstate.asString(u"HelpDesc2"), u"کتاب"_s);
    // Once the folder is back the next save writes everything, and a later failure is
    // reported again.
    QVERIFY(QDir().mkpath(folderOf(f.estateFile)));
    f.showTab(u"Page8"_s);
    QCOMPARE(f.readEstateFile()->asString(u"HelpDesc2"), u"کتاب"_s);
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(QDir(folderOf(f.estateFile)).removeRecursively());
    f.showTab(u"Page1"_s);
    QCOMPARE(f.prompter.messages.size(), 2);
}

void tst_EntryFormSaving::closingAfterFailedSaveAsks()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    QVERIFY(QDir(folderOf(f.estateFile)).removeRecursively());
    // mrOk answers the save error and mrNo answers the yes/no question, so close is refused and
    // the header stays open.
    f.prompter.answers = {mrOk, mrNo};
    QVERIFY(!form->close());
    QCOMPARE(f.prompter.messages.size(), 2);
    QCOMPARE(f.prompter.messages.last().buttons, mbYes | mbNo);
    QVERIFY(f.dm.qEstate.active());
    // Only one answer is queued for the second close, and mrYes lets the form close even though
    // the save still fails.
    f.prompter.answers = {mrYes};
    QVERIFY(form->close());
}

// Overwrites the header with bytes that are not a dataset, then builds and shows the form. One
// error is reported, and after a page change and a close the file must still hold exactly those
// bytes.
void tst_EntryFormSaving::damagedFileIsNotOverwritten()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    {
        QFile file(f.estateFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a declaration");
    }
    // The main window opens what it can; the form finds the header closed and reads it.
    f.makeForm();
    f.form->show();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.first().kind, mtError);
    f.showTab(u"Page2"_s);
    QVERIFY(f.form->close());
    QFile file(f.estateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a declaration"));
}

void tst_EntryFormSaving::fileChangedUnderTheFormIsNotOverwritten_data()
{
    QTest::addColumn<int>("answer");
    // mrYes answers the change question by reopening; mrNo keeps the form open.
    QTest::newRow("reopen") << int(mrYes);
    QTest::newRow("stay") << int(mrNo);
}

// A second dataset module rewrites the header with TraceCode 55555 behind the form's back. The
// form's next save must ask once with Yes/No about the change and must leave that write untouched
// in either case.
void tst_EntryFormSaving::fileChangedUnderTheFormIsNotOverwritten()
{
    QFETCH(int, answer);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    // A program that does not honour the lock writes the declaration.
    TdmTaxreturn other;
    QVERIFY(f.client.LoadDataSetFromFile(f.estateFile, other.qEstate));
    other.qEstate.first();
    other.qEstate.edit();
    other.qEstate.setValue(u"TraceCode", u"55555"_s);
    other.qEstate.post();
    QVERIFY(f.client.SaveDataSetToFile(other.qEstate, f.estateFile));
    // The file is kept open so its bytes can be reread with seek(0) after the form has acted.
    QFile theirs(f.estateFile);
    QVERIFY(theirs.open(QIODevice::ReadOnly));
    const QByteArray written = theirs.readAll();

    // The next page change saves, and finds the files changed.
    f.prompter.answers = {answer};
    f.showTab(u"Page7"_s);
    f.showTab(u"Page8"_s);
    f.showTab(u"Page1"_s);
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.prompter.messages.first().buttons, mbYes | mbNo);
    QVERIFY(f.prompter.lastText().contains(u"تغيير کرده"_s));
    // The reopen outcome is checked only after pending events run, so it may be posted rather than
    // done inside the save.
    QCoreApplication::processEvents();
    QCOMPARE(form->reopenRequested(), answer == mrYes);
    QCOMPARE(form->isVisible(), answer != mrYes);
    if (answer != mrYes)
        QVERIFY(form->close());
    theirs.seek(0);
    QCOMPARE(theirs.readAll(), written);
    QCOMPARE(f.readEstateFile()->asString(u"TraceCode"), u"55555"_s);
}

void tst_EntryFormSaving::formHoldsTheDeclarationLock()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1);
    TfrmEstate *form = f.open();
    QFile file(f.estateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    QByteArray err;
    // While the form is open, the recompute command must exit with code 5 and report this
    // process's id on stderr, and the file must stay unchanged.
    QCOMPARE(runCli(f.env, {u"recompute"_s, f.estateFile}, nullptr, &err), 5);
    QVERIFY2(QString::fromUtf8(err).contains(QString::number(QCoreApplication::applicationPid())), err.constData());
    file.seek(0);
    QCOMPARE(file.readAll(), before);
    QVERIFY(form->close());
    DeclarationLock lock(f.estateFile);
    // A zero timeout succeeds only if the lock is free at once, so closing the form must have
    // released it.
    QVERIFY(lock.tryLock(0));
}

void tst_EntryFormSaving::formOffersLastReadableVersion()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    // A later save with another first name is made before the file is damaged. The test still
    // expects the restored declaration to carry the first name written by writeDeclaration.
    QVERIFY(DeclarationSamples::saveWithFirstName(f.estateFile, u"بعدي"_s));
    QFile damaged(f.estateFile);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a declaration");
    damaged.close();

    // mrYes accepts the offer to load the last readable version. Both the edit and the rewritten
    // file must then show that name.
    f.prompter.answers = {mrYes};
    f.makeForm();
    f.form->show();
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.lastText().contains(u"آخرين نسخه خواناي"_s));
    QCOMPARE(f.edit(u"Edt_TaxPayerFirstName"_s)->text(), u"علي"_s);
    QCOMPARE(f.readEstateFile()->asString(u"TaxPayerFirstName"), u"علي"_s);
    QVERIFY(f.form->close());
}

void tst_EntryFormSaving::relicErrorBlocksClosing()
{
    EntryFormFixture f;
    // One row with IRentType 0 and FieldTempInt3 1, so that the relic exemption error refers to a
    // row on Page6.
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) {
        o.setValue(u"IRentType", 0);
        o.setValue(u"FieldTempInt3", 1);
    });
    TfrmEstate *form = f.open();
    form->session().computation().RelicExemptionError = true;
    // The relic error refuses the close with its own title and error kind. Page6 is shown and the
    // row's relic exemption edit is painted ErrorColor.
    QVERIFY(!form->close());
    QCOMPARE(f.prompter.texts(), QStringList {u"لطفا مبالغ وارد شده را کنترل نمائيد!"_s});
    QCOMPARE(f.prompter.messages.first().title, u"خطا در ورود مبالغ!"_s);
    QCOMPARE(f.prompter.messages.first().kind, mtError);
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page6"_s));
    QCOMPARE(editColor(f.edit(u"edt_IExemptionNationalRelic1"_s)), ErrorColor);
}

// With no owner rows, opening must still write a working copy holding exactly one record in which
// every field is null.
void tst_EntryFormSaving::workingCopyOfNoRows()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    TdmTaxreturn check;
    QVERIFY(f.client.LoadDataSetFromFile(f.tempFile, check.qTempOwnerInfo));
    QCOMPARE(check.qTempOwnerInfo.recordCount(), 1);
    check.qTempOwnerInfo.first();
    for (int i = 0; i < check.qTempOwnerInfo.fieldCount(); ++i)
        QVERIFY(check.qTempOwnerInfo.isNull(i));
}

// Three rows are written, each with its own last name, post number and TraceCode "x". The working
// copy must hold the same three rows numbered 1 to 3, without FId or TraceCode.
void tst_EntryFormSaving::workingCopyMirrorsRows()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 3, [](TClientDataSet &o, int i) {
        o.setValue(u"OwnerLastName", u"مستاجر %1"_s.arg(i + 1));
        o.setValue(u"OwnerPostNumber", u"131678495%1"_s.arg(i + 1));
        o.setValue(u"TraceCode", u"x"_s);
    });
    f.open();
    TdmTaxreturn check;
    QVERIFY(f.client.LoadDataSetFromFile(f.tempFile, check.qTempOwnerInfo));
    QCOMPARE(check.qTempOwnerInfo.recordCount(), 3);
    // Sorting by RowIdns makes the copied rows come in a fixed order for the loop.
    check.qTempOwnerInfo.setIndexFieldNames({u"RowIdns"_s});
    check.qTempOwnerInfo.first();
    // next() advances the dataset in step with i, so row i is expected to have RowIdns i + 1.
    for (int i = 0; i < 3; ++i, check.qTempOwnerInfo.next()) {
        QCOMPARE(check.qTempOwnerInfo.asString(u"OwnerLastName"), u"مستاجر %1"_s.arg(i + 1));
        QCOMPARE(check.qTempOwnerInfo.asInteger(u"RowIdns"), i + 1);
        // The identity of the first row and the trace code stay with the rows.
        QVERIFY(check.qTempOwnerInfo.isNull(u"FId"));
        QVERIFY(check.qTempOwnerInfo.isNull(u"TraceCode"));
    }
    // A change of the current row reaches its copy.
    f.showTab(u"Page5"_s);
    QLineEdit *first = f.edit(u"edt_OwnerFirstName"_s);
    first->setFocus();
    EntryFormFixture::type(first, u"مريم"_s);
    f.leave(first, f.edit(u"edt_OwnerTIN"_s));
    // Reloading from the file shows that leaving the edit writes the change into the copy on disk,
    // for the row with RowIdns 1.
    QVERIFY(f.client.LoadDataSetFromFile(f.tempFile, check.qTempOwnerInfo));
    check.qTempOwnerInfo.locate(u"RowIdns", 1);
    QCOMPARE(check.qTempOwnerInfo.asString(u"OwnerFirstName"), u"مريم"_s);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EntryFormSaving)
#include "tst_EntryFormSaving.moc"
