// Typing into the entry form: key rules, live amount formatting, dates, exits and pasting.
#include "EntryFormFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// A declaration with one first-hand residential row, so every page has something to show.
void oneRow(EntryFormFixture &f, const std::function<void(TClientDataSet &)> &row = {})
{
    f.writeDeclaration(EntryFormFixture::iranian, 1, [&](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        o.setValue(u"IRentType", 0);
        o.setValue(u"OwnerContractType", 1);
        o.setValue(u"OwnerStateUseType", 0);
        if (row)
            row(o);
    });
}

// Returns every prompt text shown so far, in order; tests compare the whole list, so an extra or a
// missing prompt fails the comparison.
QStringList messages(const EntryFormFixture &f)
{
    return f.prompter.texts();
}

} // namespace

// QtTest runs each private slot as a test, and each slot ending in _data feeds its rows to the
// slot of the same name. Every test builds its own fixture and declaration, so no form state or
// file carries over from one test to the next.
class tst_EntryFormInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amountTyping_data();
    void amountTyping();
    void loneMinusRemovedOnExit();
    void amountBeyondRangeKeepsField();
    void table3AmountTyping();
    void table3LineLeft_data();
    void table3LineLeft();
    void table3AmountBeyondRangeKeepsField();
    void percentRules_data();
    void percentRules();
    void keyRules_data();
    void keyRules();
    void keyRuleOfEveryField_data();
    void keyRuleOfEveryField();
    void fieldLengths_data();
    void fieldLengths();
    void backspaceRefused_data();
    void backspaceRefused();
    void persianLayoutInPersianFields();
    void enterMovesFocus();
    void enterMovesFocusFromEveryKind_data();
    void enterMovesFocusFromEveryKind();
    void pasteRefusedClipboardKept();
    void contextMenuWithoutPaste_data();
    void contextMenuWithoutPaste();
    void dateEditTexts();
    void periodDates_data();
    void periodDates();
    void phoneExits_data();
    void phoneExits();
    void mobileExit_data();
    void mobileExit();
    void agentNationalCode();
    void ownerNationalCode_data();
    void ownerNationalCode();
    void contractNumberEntrySavesRow();
    void paymentDateYear();
    void contractMonths_data();
    void contractMonths();
    void areaAndAddress();
};

// Keys are typed one at a time. "shown" is the edit's text afterwards and "stored" is the value in
// the estate record. For this table both keep the grouping commas; table 3 stores the plain
// number. In the third row, the first minus negates 1,234,567 and the second restores it. A
// negative zero shows as 0, and the letter in "12a3" is dropped, leaving 123.
void tst_EntryFormInput::amountTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("grouped") << u"1234567"_s << u"1,234,567"_s << u"1,234,567"_s;
    QTest::newRow("minus makes it negative") << u"1234567-"_s << u"-1,234,567"_s << u"-1,234,567"_s;
    QTest::newRow("minus again makes it positive") << u"1234567--"_s << u"1,234,567"_s << u"1,234,567"_s;
    QTest::newRow("minus zero") << u"-0"_s << u"0"_s << u"0"_s;
    QTest::newRow("persian digits") << u"۱۲۳۴"_s << u"1,234"_s << u"1,234"_s;
    QTest::newRow("letters refused") << u"12a3"_s << u"123"_s << u"123"_s;
}

// Checks the grouped text and the stored value. It also checks that the AmountTyped flag on the
// session's computation is raised by typing, not by opening.
void tst_EntryFormInput::amountTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page4"_s);
    QLineEdit *e = f.edit(u"edt_Exempt1"_s);
    e->setFocus();
    QVERIFY(!f.form->session().computation().AmountTyped);
    EntryFormFixture::type(e, keys);
    QCOMPARE(e->text(), shown);
    // Reformatting rewrites the whole text while keys are still coming in. The caret must end
    // after the last character, for example at 9 for "1,234,567", or later keys would land between
    // digits.
    QCOMPARE(e->cursorPosition(), int(shown.size()));
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_M137"), stored);
    QVERIFY(f.form->session().computation().AmountTyped);
    // The table total follows (period ends in 1397).
    QCOMPARE(f.edit(u"edt_ExemptSum"_s)->text(), shown);
}

void tst_EntryFormInput::loneMinusRemovedOnExit()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page4"_s);
    // edt_Exempt5 is backed by the Exempt_DamageInExeM165 field checked at the end.
    QLineEdit *e = f.edit(u"edt_Exempt5"_s);
    f.leave(e, e);
    e->setFocus();
    // Only the sign is typed, so the edit holds "-" with no digits until it is left.
    EntryFormFixture::type(e, u"-"_s);
    QCOMPARE(e->text(), u"-"_s);
    // Leaving to another edit of the same table runs the exit handling that drops the lone sign.
    // The stored field must then be empty, not "-" or "0".
    f.leave(e, f.edit(u"edt_Exempt6"_s));
    QCOMPARE(e->text(), QString());
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_DamageInExeM165"), QString());
}

void tst_EntryFormInput::amountBeyondRangeKeepsField()
{
    EntryFormFixture f;
    // A damaged file can hold an amount no signed 64-bit integer holds.
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        // Twenty nines is above the largest signed 64-bit value, which has nineteen digits (about
        // 9.22 × 10^18).
        e.setValue(u"Exempt_M137", u"99999999999999999999"_s);
    });
    f.open();
    f.showTab(u"Page4"_s);
    QLineEdit *e = f.edit(u"edt_Exempt1"_s);
    QCOMPARE(e->text(), u"99999999999999999999"_s);
    e->setFocus();
    // end(false) moves the caret to the end without selecting, so the typed "1" would be appended
    // rather than replace the text.
    e->end(false);
    // The keystroke is refused: neither the edit nor the stored value changes, and the oversized
    // value is kept rather than emptied.
    EntryFormFixture::type(e, u"1"_s);
    QCOMPARE(e->text(), u"99999999999999999999"_s);
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_M137"), u"99999999999999999999"_s);
    // Typed amounts stop at the field's 23 characters, well inside the range.
    QLineEdit *other = f.edit(u"edt_Exempt5"_s);
    other->setFocus();
    // Twenty digits are typed, but 18 digits with their 5 commas already fill the 23 characters,
    // so the last two digits are refused. Eighteen digits stay below the 64-bit limit.
    EntryFormFixture::type(other, u"12345678901234567890"_s);
    QCOMPARE(other->text(), u"123,456,789,012,345,678"_s);
    QCOMPARE(f.dm.qEstate.asString(u"Exempt_DamageInExeM165"), u"123,456,789,012,345,678"_s);
}

void tst_EntryFormInput::table3AmountBeyondRangeKeepsField()
{
    EntryFormFixture f;
    // Only a damaged file can hold such an amount: the keystroke is refused and neither the
    // edit nor the row changes.
    oneRow(f, [](TClientDataSet &o) { o.setValue(u"IRentPriceInPeriod", u"99999999999999999999"_s); });
    f.open();
    f.showTab(u"Page6"_s);
    QLineEdit *c = f.edit(u"edt_IRentPriceInPeriod1"_s);
    // The text and value are captured as opened, rather than compared with literals, because this
    // test asserts only that they stay unchanged.
    const QString shown = c->text();
    const QString stored = f.dm.qOwnerInfo.asString(u"IRentPriceInPeriod");
    // Guards against a trivially passing test: the oversized amount must actually have reached the
    // edit.
    QVERIFY(!shown.isEmpty());
    c->setFocus();
    c->end(false);
    EntryFormFixture::type(c, u"1"_s);
    QCOMPARE(c->text(), shown);
    QCOMPARE(f.dm.qOwnerInfo.asString(u"IRentPriceInPeriod"), stored);
}

void tst_EntryFormInput::table3AmountTyping()
{
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(u"Page6"_s);
    // The first-row edit of table 3 must be enabled for the row written by oneRow, or typing would
    // do nothing.
    QLineEdit *c = f.edit(u"edt_IRentPriceInPeriod1"_s);
    QVERIFY(c->isEnabled());
    c->setFocus();
    EntryFormFixture::type(c, u"1234567"_s);
    QCOMPARE(c->text(), u"1,234,567"_s);
    // Nine is the length of "1,234,567": seven digits and two commas, with the caret after the
    // last digit.
    QCOMPARE(c->cursorPosition(), 9);
    EntryFormFixture::type(c, u"-"_s);
    QCOMPARE(c->text(), u"-1,234,567"_s);
    EntryFormFixture::type(c, u"-"_s);
    QCOMPARE(c->text(), u"1,234,567"_s);
    // The row holds the plain number and the totals follow.
    QCOMPARE(f.dm.qOwnerInfo.asString(u"IRentPriceInPeriod"), u"1234567"_s);
    // Both totals follow every keystroke and show grouped text, even though the row itself holds
    // the ungrouped 1234567.
    QCOMPARE(f.edit(u"edt_IRentPriceSum1"_s)->text(), u"1,234,567"_s);
    QCOMPARE(f.edit(u"edt_IRentPriceInPeriodS"_s)->text(), u"1,234,567"_s);
    // Leaving the edit writes the rows file.
    f.leave(c, f.edit(u"edt_RentFurniturePrice"_s));
    // readOwnerFile yields the rows as written to disk. A null pointer means no file was written,
    // so it is checked before use.
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    QCOMPARE(rows->asString(u"IRentPriceInPeriod"), u"1234567"_s);
}

// Leaving a line of table 3 writes the row and the declaration's totals to their files; a lone
// minus is no amount and is dropped.
void tst_EntryFormInput::table3LineLeft_data()
{
    // In the lone-minus row the edit and row field end up empty, yet the header total becomes "0"
    // rather than empty.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("total");
    QTest::newRow("amount") << u"1234567"_s << u"1,234,567"_s << u"1234567"_s << u"1,234,567"_s;
    QTest::newRow("lone minus") << u"-"_s << QString() << QString() << u"0"_s;
}

void tst_EntryFormInput::table3LineLeft()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, total);
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(u"Page6"_s);
    QLineEdit *c = f.edit(u"edt_IRentPriceInPeriod1"_s);
    c->setFocus();
    EntryFormFixture::type(c, keys);
    // Leaving comes before the comparisons, so "shown" reflects the exit handling, such as the
    // dropped sign, and not just the keys.
    f.leave(c, f.edit(u"edt_RentFurniturePrice"_s));
    QCOMPARE(c->text(), shown);
    TClientDataSet *rows = f.readOwnerFile();
    QVERIFY(rows);
    QCOMPARE(rows->asString(u"IRentPriceInPeriod"), stored);
    // The header total IRentPriceInPeriodS is read from the estate file, so the row and the total
    // are both checked on disk.
    TClientDataSet *header = f.readEstateFile();
    QVERIFY(header);
    QCOMPARE(header->asString(u"IRentPriceInPeriodS"), total);
}

// Percent edits on Page7. In "05" the 5 is refused after a leading zero, leaving "0"; only a point
// may follow it, as "0.5" shows. The third row's edit refuses the point entirely, so "12.5"
// becomes "125". The fifth row takes one point, like the first.
void tst_EntryFormInput::percentRules_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("leading zero") << u"edt_HelpIncomePercent1"_s << u"05"_s << u"0"_s;
    QTest::newRow("zero point five") << u"edt_HelpIncomePercent1"_s << u"0.5"_s << u"0.5"_s;
    QTest::newRow("leading point") << u"edt_HelpIncomePercent2"_s << u".5"_s << u"5"_s;
    QTest::newRow("two points") << u"edt_HelpIncomePercent4"_s << u"1.2.3"_s << u"3"_s;
    QTest::newRow("third row takes no point") << u"edt_HelpIncomePercent3"_s << u"12.5"_s << u"125"_s;
    QTest::newRow("attachment row") << u"edt_HelpIncomePercent5"_s << u"12.5"_s << u"12.5"_s;
}

// All rows share one declaration and one page; only the edit and the keys differ.
void tst_EntryFormInput::percentRules()
{
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page7"_s);
    QLineEdit *e = f.edit(edit);
    e->setFocus();
    // ".5" empties at the point, then "5" is typed into the empty edit; "1.2." empties at the
    // second point and "3" follows.
    EntryFormFixture::type(e, keys);
    QCOMPARE(e->text(), shown);
}

// Rows per key class. In the plaque row the trailing Persian letter is dropped. In the slash row
// the dash is refused, so "12/3-4" becomes "12/34". In the postal-code row 0 and 2 are refused
// while 1, 3 and 4 are taken, giving "134". The two yeh rows differ only in the yeh code point
// stored.
void tst_EntryFormInput::keyRules_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number: digits only") << u"Edt_TaxPayerTel"_s << u"12-a/3"_s << u"123"_s;
    QTest::newRow("number: persian digits") << u"Edt_TaxPayerTel"_s << u"۸۸۹۹"_s << u"8899"_s;
    QTest::newRow("arabic-indic digits") << u"edt_AgentIdNo"_s << u"٤٥"_s << u"45"_s;
    QTest::newRow("persian name: no digits") << u"Edt_TaxPayerBirthPlace"_s << u"تهران1"_s << u"تهران"_s;
    QTest::newRow("persian yeh stored as arabic yeh") << u"Edt_TaxPayerBirthPlace"_s << u"ری"_s << u"ري"_s;
    QTest::newRow("persian text and digits") << u"edt_AgentLicenseNo"_s << u"ب-12/3"_s << u"ب-12/3"_s;
    QTest::newRow("slash field") << u"Edt_ParvadeClass"_s << u"12/3-4"_s << u"12/34"_s;
    QTest::newRow("plaque") << u"Edt_PelakAsli"_s << u"12/3-4ب"_s << u"12/3-4"_s;
    QTest::newRow("postal code first half") << u"Edt_codePosti1"_s << u"10234"_s << u"134"_s;
}

// Rows name only the edit, so the page is found from the edit's ancestors.
void tst_EntryFormInput::keyRules()
{
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QLineEdit *e = f.edit(edit);
    // Walks up the parents to find the one named "Page" plus one character, such as Page7, and
    // shows that tab so the edit is visible and can take focus.
    for (QWidget *p = e; p; p = p->parentWidget()) {
        if (p->objectName().startsWith(u"Page"_s) && p->objectName().size() == 5)
            f.showTab(p->objectName());
    }
    e->setFocus();
    EntryFormFixture::type(e, keys);
    QCOMPARE(e->text(), shown);
}

// "accepted" lists, in probe order, the probes the field kept. Number fields take only the digit.
// Percent fields also take the point. Persian fields take the two letters and the space. The mixed
// class takes the digit, slash, dash, letters and space, but not the point. Slash and plaque
// fields stop at "5/" and "5/-".
void tst_EntryFormInput::keyRuleOfEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("accepted"); // of the probes below
    QTest::newRow("number: Edt_TaxPayerIDNO") << u"Edt_TaxPayerIDNO"_s << u"5"_s;
    QTest::newRow("number: Edt_TaxPayerSerial") << u"Edt_TaxPayerSerial"_s << u"5"_s;
    QTest::newRow("number: Edt_TaxPayerSeri1") << u"Edt_TaxPayerSeri1"_s << u"5"_s;
    QTest::newRow("number: Edt_NationalCode") << u"Edt_NationalCode"_s << u"5"_s;
    QTest::newRow("number: Edt_OtherNationalityCode") << u"Edt_OtherNationalityCode"_s << u"5"_s;
    QTest::newRow("number: Edt_PreTel") << u"Edt_PreTel"_s << u"5"_s;
    QTest::newRow("number: Edt_TaxPayerTel") << u"Edt_TaxPayerTel"_s << u"5"_s;
    QTest::newRow("number: Edt_PreFax") << u"Edt_PreFax"_s << u"5"_s;
    QTest::newRow("number: Edt_TaxPayerFax") << u"Edt_TaxPayerFax"_s << u"5"_s;
    QTest::newRow("number: Edt_Mobile") << u"Edt_Mobile"_s << u"5"_s;
    QTest::newRow("number: Edt_PelakBakhsh") << u"Edt_PelakBakhsh"_s << u"5"_s;
    QTest::newRow("number: edt_OwnerNationalCode") << u"edt_OwnerNationalCode"_s << u"5"_s;
    QTest::newRow("number: edt_OwnerTIN") << u"edt_OwnerTIN"_s << u"5"_s;
    QTest::newRow("number: edt_OwnerContractTime") << u"edt_OwnerContractTime"_s << u"5"_s;
    QTest::newRow("number: edt_OwnerTraceCode") << u"edt_OwnerTraceCode"_s << u"5"_s;
    QTest::newRow("number: edt_OwnerRegPlaquePart") << u"edt_OwnerRegPlaquePart"_s << u"5"_s;
    QTest::newRow("number: edt_IPeriod") << u"edt_IPeriod"_s << u"5"_s;
    QTest::newRow("number: edt_HelpRecieverAcountNo1") << u"edt_HelpRecieverAcountNo1"_s << u"5"_s;
    QTest::newRow("number: edt_HelpRecieverAcountNo4") << u"edt_HelpRecieverAcountNo4"_s << u"5"_s;
    QTest::newRow("number: edt_HelpIncomePercent3") << u"edt_HelpIncomePercent3"_s << u"5"_s;
    QTest::newRow("number: edt_AgentTIN") << u"edt_AgentTIN"_s << u"5"_s;
    QTest::newRow("number: edt_AgentIdNo") << u"edt_AgentIdNo"_s << u"5"_s;
    QTest::newRow("number: edt_AgentNationalCode") << u"edt_AgentNationalCode"_s << u"5"_s;
    QTest::newRow("number: edt_AuditorTIN") << u"edt_AuditorTIN"_s << u"5"_s;
    QTest::newRow("number: edt_AuditorIdno") << u"edt_AuditorIdno"_s << u"5"_s;
    QTest::newRow("number: edt_AuditorNationalCode") << u"edt_AuditorNationalCode"_s << u"5"_s;
    QTest::newRow("number: edt_FinanceMGRNationalCode") << u"edt_FinanceMGRNationalCode"_s << u"5"_s;
    QTest::newRow("number: edt_LastTraceCode") << u"edt_LastTraceCode"_s << u"5"_s;
    QTest::newRow("percent: edt_HelpIncomePercent1") << u"edt_HelpIncomePercent1"_s << u"5."_s;
    QTest::newRow("percent: edt_HelpIncomePercent2") << u"edt_HelpIncomePercent2"_s << u"5."_s;
    QTest::newRow("percent: edt_HelpIncomePercent4") << u"edt_HelpIncomePercent4"_s << u"5."_s;
    QTest::newRow("percent: edt_HelpIncomePercent5") << u"edt_HelpIncomePercent5"_s << u"5."_s;
    QTest::newRow("percent: edt_OwnerStateArea") << u"edt_OwnerStateArea"_s << u"5."_s;
    QTest::newRow("percent: edt_OwnerShareAmount") << u"edt_OwnerShareAmount"_s << u"5."_s;
    QTest::newRow("persian: Edt_TaxPayerFirstName") << u"Edt_TaxPayerFirstName"_s << u"ب ئ"_s;
    QTest::newRow("persian: Edt_TaxPayerLastName") << u"Edt_TaxPayerLastName"_s << u"ب ئ"_s;
    QTest::newRow("persian: Edt_TaxPayerFatherName") << u"Edt_TaxPayerFatherName"_s << u"ب ئ"_s;
    QTest::newRow("persian: Edt_TaxPayerBirthPlace") << u"Edt_TaxPayerBirthPlace"_s << u"ب ئ"_s;
    QTest::newRow("persian: Edt_WorkPlaceCity1") << u"Edt_WorkPlaceCity1"_s << u"ب ئ"_s;
    QTest::newRow("persian: Edt_TaxPayerSeri2") << u"Edt_TaxPayerSeri2"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_OwnerFirstName") << u"edt_OwnerFirstName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AgentFirstName") << u"edt_AgentFirstName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AgentLastName") << u"edt_AgentLastName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AgentFatherName") << u"edt_AgentFatherName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AgentPost") << u"edt_AgentPost"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AuditorFirstName") << u"edt_AuditorFirstName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_AuditorFatherName") << u"edt_AuditorFatherName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_FinanceMGRFirstName") << u"edt_FinanceMGRFirstName"_s << u"ب ئ"_s;
    QTest::newRow("persian: edt_FinanceMGRLastName") << u"edt_FinanceMGRLastName"_s << u"ب ئ"_s;
    QTest::newRow("persian and digits: edt_OwnerLastName") << u"edt_OwnerLastName"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_OwnerContractNo") << u"edt_OwnerContractNo"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: Edt_WorkPlaceAddress1") << u"Edt_WorkPlaceAddress1"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_AgentLicenseNo") << u"edt_AgentLicenseNo"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_AuditorLastName") << u"edt_AuditorLastName"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_HelpDesc1") << u"edt_HelpDesc1"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_HelpDesc4") << u"edt_HelpDesc4"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_HelpRecieverName1") << u"edt_HelpRecieverName1"_s << u"5/-ب ئ"_s;
    QTest::newRow("persian and digits: edt_HelpRecieverName4") << u"edt_HelpRecieverName4"_s << u"5/-ب ئ"_s;
    QTest::newRow("digits and slash: Edt_ParvadeClass") << u"Edt_ParvadeClass"_s << u"5/"_s;
    QTest::newRow("digits, slash and dash: Edt_PelakAsli") << u"Edt_PelakAsli"_s << u"5/-"_s;
    QTest::newRow("digits, slash and dash: Edt_PelakFarei") << u"Edt_PelakFarei"_s << u"5/-"_s;
    QTest::newRow("digits, slash and dash: edt_OwnerRegPlaqueMain") << u"edt_OwnerRegPlaqueMain"_s << u"5/-"_s;
    QTest::newRow("digits, slash and dash: edt_OwnerRegPlaqueSub") << u"edt_OwnerRegPlaqueSub"_s << u"5/-"_s;
}

// The probes are a digit, a point, a slash, a dash, two Persian letters and a space, each tried
// separately.
void tst_EntryFormInput::keyRuleOfEveryField()
{
    QFETCH(QString, field);
    QFETCH(QString, accepted);
    const QString probes = u"5./-ب ئ"_s;
    EntryFormFixture f;
    oneRow(f);
    f.open();
    QLineEdit *e = f.edit(field);
    // Whether the field is open for input now depends on other answers; its key rule does not.
    e->setEnabled(true);
    e->setReadOnly(false);
    QString taken;
    for (QChar probe : probes) {
        // After a digit, so that no field's own rule for a first character interferes.
        e->setText(u"1"_s);
        e->end(false);
        EntryFormFixture::type(e, QString(probe));
        // A refused probe leaves "1", which never ends with the probe, so endsWith tells accepted
        // from refused.
        if (e->text().endsWith(probe))
            taken += probe;
    }
    QCOMPARE(taken, accepted);
}

// Expected limits for each field. The date fields take 10, the length of "1397/03/15".
void tst_EntryFormInput::fieldLengths_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("Edt_FromDate") << u"Edt_FromDate"_s << 10;
    QTest::newRow("Edt_ToDate") << u"Edt_ToDate"_s << 10;
    QTest::newRow("edt_HelpPayDate1") << u"edt_HelpPayDate1"_s << 10;
    QTest::newRow("edt_HelpPayDate4") << u"edt_HelpPayDate4"_s << 10;
    QTest::newRow("edt_AgentLicenseDate") << u"edt_AgentLicenseDate"_s << 10;
    QTest::newRow("Edt_TaxPayerBirthDate") << u"Edt_TaxPayerBirthDate"_s << 10;
    QTest::newRow("edt_AgentNationalCode") << u"edt_AgentNationalCode"_s << 10;
    QTest::newRow("edt_AgentTIN") << u"edt_AgentTIN"_s << 12;
    QTest::newRow("edt_AuditorTIN") << u"edt_AuditorTIN"_s << 12;
    QTest::newRow("edt_OwnerTIN") << u"edt_OwnerTIN"_s << 12;
    QTest::newRow("edt_LastTraceCode") << u"edt_LastTraceCode"_s << 12;
    QTest::newRow("edt_AgentIdNo") << u"edt_AgentIdNo"_s << 15;
    QTest::newRow("edt_AgentLicenseNo") << u"edt_AgentLicenseNo"_s << 15;
    QTest::newRow("Edt_NationalCode") << u"Edt_NationalCode"_s << 15;
    QTest::newRow("Edt_OtherNationalityCode") << u"Edt_OtherNationalityCode"_s << 15;
    QTest::newRow("edt_OwnerNationalCode") << u"edt_OwnerNationalCode"_s << 11;
    QTest::newRow("edt_AgentPost") << u"edt_AgentPost"_s << 40;
    QTest::newRow("Edt_TaxPayerFirstName") << u"Edt_TaxPayerFirstName"_s << 50;
    QTest::newRow("Edt_TaxPayerFatherName") << u"Edt_TaxPayerFatherName"_s << 50;
    QTest::newRow("Edt_TaxPayerBirthPlace") << u"Edt_TaxPayerBirthPlace"_s << 50;
    QTest::newRow("Edt_TaxPayerSerial") << u"Edt_TaxPayerSerial"_s << 6;
    QTest::newRow("Edt_WorkPlaceAddress1") << u"Edt_WorkPlaceAddress1"_s << 100;
    QTest::newRow("mmo_OwnerAddress") << u"mmo_OwnerAddress"_s << 150;
    QTest::newRow("edt_HelpRecieverAcountNo1") << u"edt_HelpRecieverAcountNo1"_s << 20;
    QTest::newRow("edt_HelpRecieverAcountNo4") << u"edt_HelpRecieverAcountNo4"_s << 20;
    QTest::newRow("edt_OwnerContractNo") << u"edt_OwnerContractNo"_s << 20;
    QTest::newRow("edt_OwnerRegPlaqueMain") << u"edt_OwnerRegPlaqueMain"_s << 20;
    QTest::newRow("edt_OwnerRegPlaqueSub") << u"edt_OwnerRegPlaqueSub"_s << 20;
    QTest::newRow("edt_HelpIncomePercent1") << u"edt_HelpIncomePercent1"_s << 9;
    QTest::newRow("edt_HelpIncomePercent3") << u"edt_HelpIncomePercent3"_s << 9;
    QTest::newRow("edt_HelpIncomePercent5") << u"edt_HelpIncomePercent5"_s << 9;
    QTest::newRow("edt_OwnerTraceCode") << u"edt_OwnerTraceCode"_s << 25;
    QTest::newRow("edt_OwnerShareAmount") << u"edt_OwnerShareAmount"_s << 8;
    QTest::newRow("Edt_TaxPayerTel") << u"Edt_TaxPayerTel"_s << 8;
    QTest::newRow("Edt_TaxPayerFax") << u"Edt_TaxPayerFax"_s << 8;
    QTest::newRow("edt_OwnerStateArea") << u"edt_OwnerStateArea"_s << 10;
    QTest::newRow("edt_OwnerContractTime") << u"edt_OwnerContractTime"_s << 2;
    QTest::newRow("edt_IPeriod") << u"edt_IPeriod"_s << 2;
    QTest::newRow("Edt_PreTel") << u"Edt_PreTel"_s << 5;
    QTest::newRow("Edt_PreFax") << u"Edt_PreFax"_s << 5;
    QTest::newRow("Edt_Mobile") << u"Edt_Mobile"_s << 9;
    QTest::newRow("Edt_ParvadeClass") << u"Edt_ParvadeClass"_s << 16;
}

void tst_EntryFormInput::fieldLengths()
{
    QFETCH(QString, field);
    QFETCH(int, length);
    EntryFormFixture f;
    oneRow(f);
    f.open();
    // f.w returns a plain widget. qobject_cast yields null for line edits, which fall through to
    // the maxLength check below.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(f.w(field))) {
        // A memo has no length of its own: what goes beyond is cut as it reaches the row.
        memo->setPlainText(QString(length + 5, u'ب'));
        QCOMPARE(memo->toPlainText().size(), length);
        return;
    }
    QCOMPARE(f.edit(field)->maxLength(), length);
}

// Four fields refuse backspace. The telephone row is the control: there backspace removes the last
// digit, giving "12". For the permit date, "970101" fills the mask after its fixed "13", giving
// "1397/01/01".
void tst_EntryFormInput::backspaceRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("backspaceWorks");
    QTest::newRow("permit date") << u"edt_AgentLicenseDate"_s << u"Page8"_s << u"970101"_s << u"1397/01/01"_s << false;
    QTest::newRow("file class") << u"Edt_ParvadeClass"_s << u"Page1"_s << u"12/3"_s << u"12/3"_s << false;
    QTest::newRow("plaque main") << u"Edt_PelakAsli"_s << u"Page1"_s << u"12-3"_s << u"12-3"_s << false;
    QTest::newRow("plaque sub") << u"Edt_PelakFarei"_s << u"Page1"_s << u"45"_s << u"45"_s << false;
    QTest::newRow("telephone") << u"Edt_TaxPayerTel"_s << u"Page1"_s << u"123"_s << u"123"_s << true;
}

void tst_EntryFormInput::backspaceRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, page);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, backspaceWorks);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(page);
    QLineEdit *e = f.edit(edit);
    e->setFocus();
    // Putting the caret at 0 makes typing start at the front, which the date mask needs so the
    // digits fill it from the year.
    e->setCursorPosition(0);
    EntryFormFixture::type(e, keys);
    QCOMPARE(e->text(), shown);
    e->end(false);
    // Backspace is pressed with the caret at the end, where it would normally remove the last
    // character.
    EntryFormFixture::key(e, Qt::Key_Backspace);
    if (backspaceWorks) {
        QCOMPARE(e->text(), shown.chopped(1));
        return;
    }
    QCOMPARE(e->text(), shown);
    // Delete still removes the character after the caret.
    e->home(false);
    EntryFormFixture::key(e, Qt::Key_Delete);
    QVERIFY(e->text() != shown);
}

void tst_EntryFormInput::persianLayoutInPersianFields()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    // Keys of a Latin layout give the letters of the Persian layout in a Persian field...
    QLineEdit *place = f.edit(u"Edt_TaxPayerBirthPlace"_s);
    place->setFocus();
    // The Latin keys a and d arrive as the Persian letters the test expects, not as Latin text.
    EntryFormFixture::type(place, u"ad"_s);
    QCOMPARE(place->text(), u"شي"_s);
    // ... and nowhere else.
    QLineEdit *klass = f.edit(u"Edt_ParvadeClass"_s);
    // In the class field the Latin a is neither mapped nor kept; only the digit remains.
    EntryFormFixture::type(klass, u"a1"_s);
    QCOMPARE(klass->text(), u"1"_s);
}

void tst_EntryFormInput::enterMovesFocus()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page8"_s);
    QLineEdit *tin = f.edit(u"edt_AgentTIN"_s);
    tin->setFocus();
    QCOMPARE(QApplication::focusWidget(), tin);
    // Return goes to the next field and Shift+Return comes back, so the second press must restore
    // focus to the TIN edit.
    EntryFormFixture::key(tin, Qt::Key_Return);
    QWidget *next = QApplication::focusWidget();
    QVERIFY(next != tin);
    EntryFormFixture::key(next, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), tin);
    // The key itself is not typed.
    QCOMPARE(tin->text(), QString());
}

void tst_EntryFormInput::enterMovesFocusFromEveryKind_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("page");
    // One field of each widget kind. The memo and the radio answer would otherwise use Enter
    // themselves, as a new line or as a choice.
    QTest::newRow("memo") << u"mmo_OwnerAddress"_s << u"Page5"_s;
    QTest::newRow("date") << u"edt_HelpPayDate2"_s << u"Page7"_s;
    QTest::newRow("amount") << u"edt_HelpPrice2"_s << u"Page7"_s;
    QTest::newRow("help combo") << u"cmb_HelpFlag2"_s << u"Page7"_s;
    QTest::newRow("answer") << u"chNo1"_s << u"Page2"_s;
}

void tst_EntryFormInput::enterMovesFocusFromEveryKind()
{
    QFETCH(QString, field);
    QFETCH(QString, page);
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(page);
    QWidget *w = f.w(field);
    QVERIFY(w->isEnabled());
    w->setFocus();
    QCOMPARE(QApplication::focusWidget(), w);
    EntryFormFixture::key(w, Qt::Key_Return);
    QWidget *next = QApplication::focusWidget();
    QVERIFY(next != w);
    // The way back uses keypad Enter with Shift, so both Return and the keypad Enter key are
    // covered by this test.
    EntryFormFixture::key(next, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), w);
    // Enter is no character of the field and no choice either.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        QVERIFY(!memo->toPlainText().contains(u'\n'));
    if (auto *radio = qobject_cast<QAbstractButton *>(w))
        QVERIFY(!radio->isChecked());
    // Moving by Enter must raise no prompt, even from fields whose exit checks can prompt.
    QVERIFY(f.prompter.messages.isEmpty());
}

void tst_EntryFormInput::pasteRefusedClipboardKept()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(u"12345"_s);
    // Edt_TaxPayerTel is a number field, so the clipboard's digits would pass its key rule if
    // pasting were allowed.
    QLineEdit *tel = f.edit(u"Edt_TaxPayerTel"_s);
    tel->setFocus();
    // Three paste paths are tried: Ctrl+V, Shift+Insert and a middle click, which pastes the
    // selection on some platforms.
    QTest::keyClick(tel, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(tel, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(tel, Qt::MiddleButton);
    QCOMPARE(tel->text(), QString());
    // Refusing the paste leaves the clipboard's content unchanged.
    QCOMPARE(clipboard->text(), u"12345"_s);
    // Copying out of the form still works.
    EntryFormFixture::type(tel, u"678"_s);
    tel->selectAll();
    QTest::keyClick(tel, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), u"678"_s);
    // Drops are refused too, so dragged text cannot bypass the key rule.
    QVERIFY(!tel->acceptDrops());
}

void tst_EntryFormInput::contextMenuWithoutPaste_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("page");
    QTest::newRow("number") << u"Edt_TaxPayerTel"_s << u"Page1"_s;
    QTest::newRow("amount") << u"edt_Exempt1"_s << u"Page4"_s;
    QTest::newRow("persian text") << u"edt_OwnerContractNo"_s << u"Page5"_s;
    QTest::newRow("memo") << u"mmo_OwnerAddress"_s << u"Page5"_s;
    // Cutting or deleting around the mask would leave a date without its slashes.
    QTest::newRow("date") << u"edt_HelpPayDate1"_s << u"Page7"_s;
}

// For each field the test walks its context menu, triggering one action per pass.
void tst_EntryFormInput::contextMenuWithoutPaste()
{
    QFETCH(QString, field);
    QFETCH(QString, page);
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(page);
    QClipboard *clipboard = QApplication::clipboard();
    QWidget *w = f.w(field);
    auto *line = qobject_cast<QLineEdit *>(w);
    auto *memo = qobject_cast<QPlainTextEdit *>(w);
    auto *date = qobject_cast<TDateEdit *>(w);
    // A plain-text memo takes mouse and context-menu events on its viewport, not on the widget
    // itself.
    QWidget *target = memo ? memo->viewport() : w;
    // Each action of the menu in turn, from the same start: whatever it does, nothing of the
    // clipboard gets in and a date keeps its mask.
    for (int i = 0;; ++i) {
        clipboard->setText(u"12345"_s);
        w->setFocus();
        // A date is reset to a full date and selected, so cut or delete would act on every
        // character and test the mask.
        if (date) {
            date->setDateText(u"1397/03/15"_s);
            date->selectAll();
        } else if (line) {
            line->clear();
        } else {
            memo->clear();
        }
        // The event is sent directly. The menu must then be the active popup, or QVERIFY fails.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        if (i >= actions.size()) {
            menu->close();
            break;
        }
        QAction *a = actions.at(i);
        const QString caption = a->text();
        // Disabled items and separators are only counted. For a submenu its first action is
        // triggered instead.
        if (a->isEnabled() && !a->isSeparator()) {
            if (!a->menu())
                a->trigger();
            else if (!a->menu()->actions().isEmpty())
                a->menu()->actions().constFirst()->trigger();
        }
        menu->close();
        QString text = line ? line->text() : memo->toPlainText();
        // Commas are removed before the search, so a grouped amount such as "12,345" is still
        // caught.
        QVERIFY2(!text.remove(u',').contains(u"12345"_s), qPrintable(caption));
        // Nor does a character the key filter would have refused.
        for (QChar c : text)
            QVERIFY2(c.category() != QChar::Other_Format, qPrintable(caption));
        if (date) {
            // A date must keep its full ten-character shape: "13" first and slashes at positions 4
            // and 7.
            QCOMPARE(text.size(), 10);
            QVERIFY2(text.startsWith(u"13"_s) && text.at(4) == u'/' && text.at(7) == u'/', qPrintable(caption));
        }
    }
}

void tst_EntryFormInput::dateEditTexts()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        // The stored value lacks the mask's trailing blanks; the edit must still show the blanks.
        e.setValue(u"HelpPayDate2", u"13  /  /"_s);
    });
    f.open();
    f.showTab(u"Page7"_s);
    auto *date = f.w<TDateEdit>(u"edt_HelpPayDate1"_s);
    QCOMPARE(date->text(), u"13  /  /  "_s);
    QCOMPARE(f.w<TDateEdit>(u"edt_HelpPayDate2"_s)->text(), u"13  /  /  "_s);
    // Untouched, the field keeps the mask's text without its trailing blanks.
    QCOMPARE(f.readEstateFile()->asString(u"HelpPayDate1"), u"13  /  /"_s);
    date->setFocus();
    date->setCursorPosition(0);
    EntryFormFixture::type(date, u"1397"_s);
    // The four year digits are typed from the front. Typing "1397" over the fixed "13" gives a
    // year of 1397, not 131397.
    QCOMPARE(date->text(), u"1397/  /  "_s);
    EntryFormFixture::type(date, u"0315"_s);
    QCOMPARE(date->text(), u"1397/03/15"_s);
    QCOMPARE(f.dm.qEstate.asString(u"HelpPayDate1"), u"1397/03/15"_s);
    // Unlike the permit date, this date edit accepts backspace, which blanks the last digit and
    // leaves "1397/03/1 ".
    EntryFormFixture::key(date, Qt::Key_Backspace);
    QCOMPARE(date->text(), u"1397/03/1 "_s);
    // The century stays whatever is typed over it.
    date->setCursorPosition(0);
    EntryFormFixture::type(date, u"98"_s);
    QCOMPARE(date->text(), u"1398/03/1 "_s);
}

void tst_EntryFormInput::periodDates_data()
{
    // "leaveStart" picks which of the two edits is left. The "after" columns are both edits' texts
    // afterwards, and an empty "message" means no prompt is expected.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("leaveStart");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");
    // Leaving the start moves the end into the start's year with month and day kept, so 1397/12/29
    // becomes 1398/12/29.
    QTest::newRow("start pulls the end into its year")
        << u"1398/01/01"_s << u"1397/12/29"_s << true << QString() << u"1398/01/01"_s << u"1398/12/29"_s;
    QTest::newRow("end pulls the start into its year")
        << u"1397/01/01"_s << u"1398/06/31"_s << false << QString() << u"1398/01/01"_s << u"1398/06/31"_s;
    // Even when the start year is refused, the end is still moved into its year: 1396/12/29.
    QTest::newRow("start out of range") << u"1396/05/01"_s << u"1397/12/29"_s << true
                                        << u"سال عملکرد در محدوده مجاز نمي باشد!"_s << u"1396/05/01"_s
                                        << u"1396/12/29"_s;
    QTest::newRow("start after end") << u"1398/05/01"_s << u"1398/04/01"_s << true
                                     << u"تاريخ وارده ابتداي دوره از انتهاي دوره نبايد بيشتر باشد!"_s << u"1398/05/01"_s
                                     << u"1398/04/01"_s;
    QTest::newRow("invalid start") << u"1397/13/01"_s << u"1397/12/29"_s << true
                                   << u"لطفا تاريخ را صحيح و کامل وارد نماييد!"_s << u"1397/13/01"_s << u"1397/12/29"_s;
    // The "typed:" prefix marks an end date typed into the edit rather than read from the file.
    QTest::newRow("incomplete end") << u"1397/01/01"_s << u"typed:1397/05/  "_s << false
                                    << u"لطفا تاريخ را صحيح و کامل وارد نماييد!"_s << u"1397/01/01"_s
                                    << u"1397/05/  "_s;
}

void tst_EntryFormInput::periodDates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, leaveStart);
    QFETCH(QString, message);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);
    EntryFormFixture f;
    // An incomplete date cannot come from the file (the header save empties it): it is typed.
    const bool typed = to.startsWith(u"typed:"_s);
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"FromDate", from);
        e.setValue(u"ToDate", typed ? u"1397/12/29"_s : to);
    });
    f.open();
    auto *start = f.w<TDateEdit>(u"Edt_FromDate"_s);
    auto *end = f.w<TDateEdit>(u"Edt_ToDate"_s);
    // mid(6) removes the six characters of "typed:" and leaves the incomplete date with its
    // blanks.
    if (typed)
        end->setDateText(to.mid(6));
    QWidget *left = leaveStart ? start : end;
    f.leave(left, f.edit(u"Edt_TaxPayerBirthPlace"_s));
    QCOMPARE(start->text(), fromAfter);
    QCOMPARE(end->text(), toAfter);
    if (message.isEmpty()) {
        QVERIFY(f.prompter.messages.isEmpty());
        return;
    }
    QCOMPARE(messages(f), QStringList {message});
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    // After an error, the form shows Page1 again and gives focus back to the edit just left.
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(u"Page1"_s));
    QCOMPARE(QApplication::focusWidget(), left);
}

// "kind" is the prompt's mtWarning or mtInformation value cast to int. It is 0 in the rows without
// a prompt, where it is not read.
void tst_EntryFormInput::phoneExits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("kind");
    // A prefix starting with zero gets a warning; "21" passes; a single digit gets an information
    // prompt.
    QTest::newRow("prefix with zero") << u"Edt_PreTel"_s << u"021"_s << u"پيش شماره تلفن را صحيح وارد نماييد"_s
                                      << u"خطا"_s << int(mtWarning);
    QTest::newRow("prefix") << u"Edt_PreTel"_s << u"21"_s << QString() << QString() << 0;
    QTest::newRow("prefix of one digit") << u"Edt_PreTel"_s << u"2"_s << u"شماره وارد شده نامعتبر است!"_s << u"توجه"_s
                                         << int(mtInformation);
    QTest::newRow("fax prefix with zero")
        << u"Edt_PreFax"_s << u"0311"_s << u"پيش شماره نمابر را صحيح وارد نماييد!"_s << u"خطا"_s << int(mtWarning);
    // Of the number rows, two digits are refused and three accepted.
    QTest::newRow("short number") << u"Edt_TaxPayerTel"_s << u"12"_s << u"شماره وارد شده نامعتبر است!"_s << u"توجه"_s
                                  << int(mtInformation);
    QTest::newRow("number") << u"Edt_TaxPayerFax"_s << u"123"_s << QString() << QString() << 0;
}

void tst_EntryFormInput::phoneExits()
{
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(int, kind);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QLineEdit *e = f.edit(edit);
    e->setFocus();
    EntryFormFixture::type(e, keys);
    f.leave(e, f.edit(u"Edt_PelakAsli"_s));
    if (message.isEmpty()) {
        QVERIFY(f.prompter.messages.isEmpty());
        return;
    }
    QCOMPARE(messages(f), QStringList {message});
    QCOMPARE(f.prompter.messages.first().title, title);
    QCOMPARE(int(f.prompter.messages.first().kind), kind);
    // Focus returns to the edit, and its text is kept as typed for correction.
    QCOMPARE(QApplication::focusWidget(), e);
    QCOMPARE(e->text(), keys);
}

// The edit takes nine digits. Eight digits are too short, and nine starting with 5 are refused.
// The two valid rows start with 1 and with 3.
void tst_EntryFormInput::mobileExit_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::newRow("eight digits") << u"12345678"_s << u"شماره تلفن همراه کمتر از 11 رقم مي باشد!"_s;
    QTest::newRow("wrong start") << u"512345678"_s << u"شماره تلفن همراه وارده نامعتبر است! "_s;
    QTest::newRow("valid") << u"123456789"_s << QString();
    QTest::newRow("valid, 3") << u"351234567"_s << QString();
}

void tst_EntryFormInput::mobileExit()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        // The checks below run with an OtherNationalityCode value already in the declaration.
        e.setValue(u"OtherNationalityCode", u"4000000000004"_s);
    });
    f.open();
    QLineEdit *mobile = f.edit(u"Edt_Mobile"_s);
    mobile->setFocus();
    EntryFormFixture::type(mobile, keys);
    f.leave(mobile, f.edit(u"Edt_PelakAsli"_s));
    if (message.isEmpty()) {
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(mobile->text(), keys);
        return;
    }
    QCOMPARE(messages(f), QStringList {message});
    QCOMPARE(f.prompter.messages.first().title, u"خطا"_s);
    // Unlike the phone fields, a refused mobile number is emptied, though focus still returns to
    // it.
    QCOMPARE(mobile->text(), QString());
    QCOMPARE(QApplication::focusWidget(), mobile);
}

void tst_EntryFormInput::agentNationalCode()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page8"_s);
    QLineEdit *code = f.edit(u"edt_AgentNationalCode"_s);
    code->setFocus();
    EntryFormFixture::type(code, u"0012345678"_s);
    f.leave(code, f.edit(u"edt_AgentPost"_s));
    QCOMPARE(messages(f), QStringList {u"کدملي نامعتبر است!"_s});
    QCOMPARE(f.prompter.messages.first().title, u"توجه"_s);
    QCOMPARE(QApplication::focusWidget(), code);
    // A valid code passes (0012345679: check digit 9).
    code->clear();
    EntryFormFixture::type(code, u"0012345679"_s);
    f.leave(code, f.edit(u"edt_AgentPost"_s));
    // The prompter keeps earlier prompts, so the count staying at 1 shows the valid code added
    // none.
    QCOMPARE(f.prompter.messages.size(), 1);
}

void tst_EntryFormInput::ownerNationalCode_data()
{
    // "nationality" is written into the row as OwnerNationality; every row uses 0.
    QTest::addColumn<int>("personType"); // combo index, -1 none chosen
    QTest::addColumn<int>("nationality");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // With no person type chosen, even a code that passes elsewhere is refused, with a prompt
    // asking for the type.
    QTest::newRow("no person type") << -1 << 0 << u"0012345679"_s << u"نوع شخص را انتخاب نماييد!"_s;
    QTest::newRow("natural, invalid") << 0 << 0 << u"0012345678"_s << u"کدملي نامعتبر است!"_s;
    QTest::newRow("natural, valid") << 0 << 0 << u"0012345679"_s << QString();
    QTest::newRow("legal, invalid") << 1 << 0 << u"12345678901"_s << u"شناسه ملي شخص حقوقي نامعتبراست!"_s;
    QTest::newRow("empty") << 0 << 0 << QString() << QString();
}

void tst_EntryFormInput::ownerNationalCode()
{
    QFETCH(int, personType);
    QFETCH(int, nationality);
    QFETCH(QString, code);
    QFETCH(QString, message);
    EntryFormFixture f;
    oneRow(f, [&](TClientDataSet &o) {
        if (personType >= 0)
            o.setValue(u"OwnerFlag", personType);
        o.setValue(u"OwnerNationality", nationality);
    });
    f.open();
    f.showTab(u"Page5"_s);
    // The combo must show the row's OwnerFlag, or index -1 when the row has no value.
    QCOMPARE(f.combo(u"cmb_ShakhsType1"_s)->currentIndex(), personType);
    QLineEdit *e = f.edit(u"edt_OwnerNationalCode"_s);
    QVERIFY(e->isEnabled());
    // The edit is marked with the error colour first, so the test can check that leaving it clears
    // the mark whatever the outcome.
    setEditColor(e, ErrorColor);
    e->setFocus();
    e->clear();
    EntryFormFixture::type(e, code);
    f.leave(e, f.edit(u"edt_OwnerTIN"_s));
    QCOMPARE(messages(f), message.isEmpty() ? QStringList() : QStringList {message});
    // The code is kept for correction and the field is no longer marked.
    QCOMPARE(e->text(), code);
    // The mark is white afterwards, in every row, including rows that prompt.
    QCOMPARE(editColor(e), QColor(Qt::white));
    if (message.isEmpty())
        return;
    QCOMPARE(f.prompter.messages.first().title, u"توجه"_s);
    QCOMPARE(QApplication::focusWidget(), e);
}

void tst_EntryFormInput::contractNumberEntrySavesRow()
{
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(u"Page5"_s);
    QLineEdit *tenant = f.edit(u"edt_OwnerTIN"_s);
    tenant->setFocus();
    EntryFormFixture::type(tenant, u"411"_s);
    // Typing alone writes nothing to the rows file.
    QCOMPARE(f.readOwnerFile()->asString(u"OwnerTIN"), QString());
    // Focus moves straight into the contract-number edit, without the fixture's leave. That move
    // alone writes the row, with OwnerTIN now "411".
    f.edit(u"edt_OwnerContractNo"_s)->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.readOwnerFile()->asString(u"OwnerTIN"), u"411"_s);
}

void tst_EntryFormInput::paymentDateYear()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.showTab(u"Page7"_s);
    auto *date = f.w<TDateEdit>(u"edt_HelpPayDate3"_s);
    date->setFocus();
    date->setCursorPosition(0);
    // "990101" fills the mask after the fixed "13", giving 1399/01/01, which is above the 1398
    // limit in the expected prompt.
    EntryFormFixture::type(date, u"990101"_s);
    f.leave(date, f.edit(u"edt_HelpPrice3"_s));
    QCOMPARE(messages(f), QStringList {u"مقدار سال نبايد از 1398 بيشتر باشد"_s});
    // The expected title includes the surrounding spaces, so it differs from the plain title used
    // by other prompts.
    QCOMPARE(f.prompter.messages.first().title, u" توجه "_s);
    QCOMPARE(QApplication::focusWidget(), date);
    // A month or day typed as one digit is padded on leaving.
    date->setDateText(u"1397/3 /5 "_s);
    f.leave(date, f.edit(u"edt_HelpPrice3"_s));
    QCOMPARE(date->text(), u"1397/03/05"_s);
}

void tst_EntryFormInput::contractMonths_data()
{
    // "after" is the edit's text after leaving: empty when a prompt was shown, otherwise the
    // number typed. "errorColour" is checked only for table 2.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("errorColour");
    // Table 2 takes 1 to 12 months: 13 and 0 are refused and 12 passes.
    QTest::newRow("table 2: 13") << u"edt_OwnerContractTime"_s << u"13"_s << u"لطفا مدت قرارداد را صحيح وارد نماييد!"_s
                                 << QString() << true;
    QTest::newRow("table 2: 0") << u"edt_OwnerContractTime"_s << u"0"_s << u"لطفا مدت قرارداد را صحيح وارد نماييد!"_s
                                << QString() << true;
    QTest::newRow("table 2: 12") << u"edt_OwnerContractTime"_s << u"12"_s << QString() << u"12"_s << false;
    // An empty table 2 duration raises no prompt but is still marked with the error colour.
    QTest::newRow("table 2: empty") << u"edt_OwnerContractTime"_s << QString() << QString() << QString() << true;
    // Table 3 refuses 13 and 0 with its own prompt and takes 6.
    QTest::newRow("table 3: 13") << u"edt_IPeriod"_s << u"13"_s
                                 << u"لطفا مدت قرارداد اجاره به ماه را صحيح وارد نماييد!"_s << QString() << false;
    QTest::newRow("table 3: 0") << u"edt_IPeriod"_s << u"0"_s << u"لطفا مدت قرارداد اجاره به ماه را صحيح وارد نماييد!"_s
                                << QString() << false;
    QTest::newRow("table 3: 6") << u"edt_IPeriod"_s << u"6"_s << QString() << u"6"_s << false;
}

void tst_EntryFormInput::contractMonths()
{
    QFETCH(QString, edit);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, after);
    QFETCH(bool, errorColour);
    EntryFormFixture f;
    oneRow(f);
    f.open();
    const bool table2 = edit == u"edt_OwnerContractTime"_s;
    f.showTab(table2 ? u"Page5"_s : u"Page6"_s);
    QLineEdit *e = f.edit(edit);
    // The edit must be enabled and visible for the row from oneRow, or typing would be ignored.
    QVERIFY(e->isEnabled() && e->isVisible());
    e->setFocus();
    e->clear();
    EntryFormFixture::type(e, keys);
    // Each edit is left to a field on its own page, so leaving does not switch tabs.
    f.leave(e, table2 ? f.edit(u"edt_OwnerTIN"_s) : f.edit(u"edt_RentFurniturePrice"_s));
    QCOMPARE(messages(f), message.isEmpty() ? QStringList() : QStringList {message});
    QCOMPARE(e->text(), after);
    if (table2)
        QCOMPARE(editColor(e), errorColour ? ErrorColor : QColor(Qt::white));
    if (!message.isEmpty())
        QCOMPARE(QApplication::focusWidget(), e);
}

void tst_EntryFormInput::areaAndAddress()
{
    EntryFormFixture f;
    oneRow(f);
    f.open();
    f.showTab(u"Page5"_s);
    QLineEdit *area = f.edit(u"edt_OwnerStateArea"_s);
    area->setFocus();
    area->clear();
    // An area of 0 raises no prompt. Instead the edit is marked and the Grp_ErrArea group is
    // shown.
    EntryFormFixture::type(area, u"0"_s);
    f.leave(area, f.edit(u"edt_OwnerTIN"_s));
    QCOMPARE(editColor(area), ErrorColor);
    QVERIFY(f.w(u"Grp_ErrArea"_s)->isVisible());
    area->setFocus();
    // ".0" is appended to the "0" still in the edit, giving "0.0". Leaving with that text clears
    // the mark and hides the group.
    EntryFormFixture::type(area, u".0"_s);
    QCOMPARE(area->text(), u"0.0"_s);
    f.leave(area, f.edit(u"edt_OwnerTIN"_s));
    QCOMPARE(editColor(area), QColor(Qt::white));
    QVERIFY(f.w(u"Grp_ErrArea"_s)->isHidden());
    QVERIFY(f.prompter.messages.isEmpty());

    auto *address = f.w<QPlainTextEdit>(u"mmo_OwnerAddress"_s);
    address->setFocus();
    // The address is typed with runs of two and three dashes.
    EntryFormFixture::type(address, u"کوچه--باغ---پلاک"_s);
    f.leave(address, f.edit(u"edt_OwnerTIN"_s));
    // Leaving shortens each run of dashes by one, so "--" becomes "-" and "---" becomes "--". The
    // row holds the same shortened text.
    QCOMPARE(address->toPlainText(), u"کوچه-باغ--پلاک"_s);
    QCOMPARE(f.dm.qOwnerInfo.asString(u"OwnerAddress"), u"کوچه-باغ--پلاک"_s);
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EntryFormInput)
#include "tst_EntryFormInput.moc"
