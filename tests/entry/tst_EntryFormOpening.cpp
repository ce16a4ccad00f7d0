// Opening a declaration in the entry form: pages, controls and the state they start in.
#include "EntryFormFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Tests opening a declaration in the entry form. Each slot builds its own EntryFormFixture, writes
// a declaration, opens the form and checks pages, controls, stored values or saved files, so no
// state carries from one test to the next.
class tst_EntryFormOpening : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagesInPaperOrder();
    void controlsOfThePages_data();
    void controlsOfThePages();
    void choiceListsInOrder_data();
    void choiceListsInOrder();
    void gridColumns();
    void referenceListSizes_data();
    void referenceListSizes();
    void helpBoxesStartHiddenAndToggle();
    void helpBoxShownAndHidden_data();
    void helpBoxShownAndHidden();
    void table3NotesOnlyWhileTheLineApplies();
    void newDeclarationIsInitial();
    void declarationKindOnOpening_data();
    void declarationKindOnOpening();
    void kindChangeShowsFollowCode();
    void identityEditsByNationality_data();
    void identityEditsByNationality();
    void storedValuesSplitIntoEdits();
    void storedCodesSelectChoices();
    void preparerEditsOnOpening_data();
    void preparerEditsOnOpening();
    void sentDeclarationIsLocked();
    void exemptionRowsStartInactive();
    void tabHintsAreTheirTitles();
    void jumpArrows_data();
    void jumpArrows();
    void leavingPage1SetsTheCaption();
};

// The tabs follow the order of the paper form, not the order of the page names. Page4 sits at
// index 2 and Page3 at index 3, and both carry the caption "3". Only the tab at index 2 shows, so
// the user never sees two tabs labelled "3".
void tst_EntryFormOpening::pagesInPaperOrder()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    const QStringList names
        = {u"Page1"_s, u"Page2"_s, u"Page4"_s, u"Page3"_s, u"Page5"_s, u"Page6"_s, u"Page7"_s, u"Page8"_s};
    const QStringList captions = {u"1"_s, u"2"_s, u"3"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s};
    // Exactly eight tabs, so an added or removed page fails here before the loop indexes past
    // either list.
    QCOMPARE(tabs->count(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), names[i]);
        QCOMPARE(tabs->tabText(i), captions[i]);
        // Section B is computed, never shown as a tab.
        QCOMPARE(tabs->isTabVisible(i), names[i] != u"Page3"_s);
    }
    // Opening always lands on the identity page, whatever page was last shown.
    QCOMPARE(tabs->currentWidget()->objectName(), u"Page1"_s);
}

// One row per line edit, keyed by its object name. The page column names the widget expected to
// contain the edit. "TfrmEstate" stands for the form itself, for edits kept outside the tab
// widget.
void tst_EntryFormOpening::controlsOfThePages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("readOnly");
    // The row tag and the name column come from the same string, so a failing row reports the edit
    // it checked.
    const auto row = [](const char *name, const char *page, int max, bool ro) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(page) << max << ro;
    };
    row("Edt_FromDate", "Page1", 10, false);
    row("Edt_ToDate", "Page1", 10, false);
    row("Edt_TaxPayerBirthDate", "Page1", 10, true);
    row("Edt_Edare", "Page1", 4, true);
    row("Edt_CodeHoze", "Page1", 4, false);
    row("Edt_ParvadeClass", "Page1", 16, false);
    row("Edt_TaxPayerFirstName", "Page1", 50, true);
    row("Edt_TaxPayerFatherName", "Page1", 50, true);
    row("Edt_TaxPayerBirthPlace", "Page1", 50, false);
    row("Edt_TaxPayerSerial", "Page1", 6, false);
    row("Edt_NationalCode", "Page1", 15, true);
    row("Edt_OtherNationalityCode", "Page1", 15, true);
    row("Edt_WorkPlaceAddress1", "Page1", 100, false);
    row("Edt_codePosti1", "Page1", 5, false);
    row("Edt_codePosti2", "Page1", 5, false);
    row("Edt_PreTel", "Page1", 5, false);
    row("Edt_TaxPayerTel", "Page1", 8, false);
    row("Edt_PreFax", "Page1", 5, false);
    row("Edt_TaxPayerFax", "Page1", 8, false);
    row("Edt_Mobile", "Page1", 9, true);
    // On the exemptions page only the first amount is typed in. The second amount and the sum are
    // read-only, and all three allow 23 characters.
    row("edt_Exempt1", "Page4", 23, false);
    row("edt_Exempt2", "Page4", 23, true);
    row("edt_ExemptSum", "Page4", 23, true);
    // This edit lives on Page3, the page whose tab is hidden, so containment is still checked for
    // controls the user cannot reach.
    row("edt_CRemainingPayableTax", "Page3", 23, true);
    row("edt_OwnerNationalCode", "Page5", 11, false);
    row("edt_OwnerTIN", "Page5", 12, false);
    row("edt_OwnerContractNo", "Page5", 20, false);
    row("edt_OwnerTraceCode", "Page5", 25, false);
    row("edt_OwnerContractTime", "Page5", 2, false);
    row("edt_OwnerShareAmount", "Page5", 8, false);
    row("edt_OwnerStateArea", "Page5", 10, false);
    row("edt_OwnerRegPlaqueMain", "Page5", 20, false);
    row("edt_PostNumber", "Page5", 10, false);
    row("edt_PostNoShow", "Page5", 10, true);
    row("edt_IPeriod", "Page6", 2, false);
    row("edt_IMortgagePrice1", "Page6", 23, false);
    row("edt_IRentPriceSum1", "Page6", 23, true);
    row("edt_IRemainingPayableTax1", "Page6", 23, true);
    row("edt_IRemainingPayableTaxS", "Page6", 23, true);
    row("edt_HelpRecieverAcountNo1", "Page7", 20, false);
    row("edt_HelpPayDate4", "Page7", 10, false);
    row("edt_HelpIncomePercent3", "Page7", 9, false);
    row("edt_HelpAcceptable1", "Page7", 23, true);
    row("edt_HelpAcceptableS", "Page7", 23, true);
    row("edt_AgentLicenseNo", "Page8", 15, false);
    row("edt_AgentLicenseDate", "Page8", 10, false);
    row("edt_AgentTIN", "Page8", 12, false);
    row("edt_AgentIdNo", "Page8", 15, false);
    row("edt_AgentNationalCode", "Page8", 10, false);
    row("edt_AgentPost", "Page8", 40, false);
    row("edt_LastTraceCode", "TfrmEstate", 12, false);
}

void tst_EntryFormOpening::controlsOfThePages()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    QFETCH(int, maxLength);
    QFETCH(bool, readOnly);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    QLineEdit *e = f.edit(name);
    QCOMPARE(e->maxLength(), maxLength);
    QCOMPARE(e->isReadOnly(), readOnly);
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget *owner = page == u"TfrmEstate"_s ? static_cast<QWidget *>(form) : f.w(page);
    QVERIFY(owner->isAncestorOf(e));
    // Outside the pages only the declaration kind and the last follow code.
    if (page == u"TfrmEstate"_s)
        QVERIFY(!f.w(u"pgCtrl_Taxreturn"_s)->isAncestorOf(e));
}

// Each row lists a combo's items in index order. Stored codes pick items by index:
// storedCodesSelectChoices expects code 1 to select index 1, and kindChangeShowsFollowCode picks
// the kind by index. A reordered list therefore fails here as well as there.
void tst_EntryFormOpening::choiceListsInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("kind") << u"cmb_EzhType"_s << QStringList {u"اصلي"_s, u"جايگزين"_s, u"اصلاحي"_s};
    QTest::newRow("nationality") << u"cmb_TaxPayerNationality"_s << QStringList {u"ايراني"_s, u"غيرايراني"_s};
    QTest::newRow("sex") << u"cmb_MaleOrFemaleFlag"_s << QStringList {u"زن"_s, u"مرد"_s};
    QTest::newRow("help manner") << u"cmb_HelpFlag3"_s << QStringList {u"نقدي"_s, u"غيرنقدي"_s};
    // The help-type list holds the digits 1 to 3, so stored code 2 shows the text "3".
    QTest::newRow("help type") << u"cmb_HelpType4"_s << QStringList {u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("issuer") << u"cmb_IssuerType"_s << QStringList {u"مودي"_s, u"نماينده قانوني"_s};
    QTest::newRow("auditor") << u"cmb_AuditorFlag"_s << QStringList {u"حقيقي"_s, u"حقوقي"_s};
    QTest::newRow("contract") << u"cm_GharadadType1"_s
                              << QStringList {u"رهن کامل"_s, u"اجاره"_s, u"رهن و اجاره"_s, u"رايگان"_s};
    QTest::newRow("rent type") << u"cmb_NoeEjare1"_s << QStringList {u"دست اول"_s, u"دست دوم"_s};
    QTest::newRow("receiving") << u"cmb_GetRenetType"_s
                               << QStringList {u"سالانه"_s, u"سالانه (که بخشي از آن در سال مالياتي بعد مي باشد)"_s,
                                      u"ماهانه"_s, u"رهن کامل"_s};
    QTest::newRow("share") << u"cm_ShareType1"_s << QStringList {u"دانگ"_s, u"درصد"_s};
    QTest::newRow("use") << u"cmb_OwnerStateUseType1"_s << QStringList {u"مسکوني"_s, u"تجاري"_s, u"اداري"_s, u"ساير"_s};
    QTest::newRow("q7") << u"cmb_q7"_s << QStringList {u"خير"_s, u"بلي"_s};
}

void tst_EntryFormOpening::choiceListsInOrder()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QComboBox *c = f.combo(name);
    QStringList got;
    // Every item is read, so an extra, missing or moved item fails the comparison.
    for (int i = 0; i < c->count(); ++i)
        got << c->itemText(i);
    QCOMPARE(got, items);
}

void tst_EntryFormOpening::gridColumns()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    // The lambda reads the header text of each horizontal column from the grid's model, in column
    // order.
    const auto titles = [&](const QString &grid) {
        QStringList out;
        const QAbstractItemModel *m = f.w<QTableView>(grid)->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    // Table 2 begins with whether the row was carried over from last year's declaration.
    const QStringList table2 = {u"از سال قبل"_s, u"تابعيت"_s, u"نوع شخص"_s, u"نام شخص حقيقي"_s,
        u"نام خانوادگي/نام شخص حقوقي"_s, u"شماره ملي / شناسه ملي"_s, u"کدپستي"_s, u"اداره کل امو مالياتي"_s, u"استان"_s,
        u"شهر"_s, u"شهرستان"_s, u" نوع سهم مالکيت "_s, u"سهم مالکيت"_s, u"تاريخ شروع قرارداد"_s,
        u"مدت قرارداد (به ماه)"_s, u"نوع قرارداد"_s, u"مورد اجاره"_s, u"نوع کاربري"_s, u"مورد استفاده"_s,
        u"الويت(ترتيب) استفاده از معافيت"_s, u"نشاني"_s};
    QCOMPARE(titles(u"grdOwnerIdn"_s), table2);

    // Table 3: the row's identity and choices, its 36 amounts from the deposit on, the manner
    // of receiving rent and the contract months, then table 2's columns again.
    const QStringList table3 = titles(u"grdOwnerIdn2"_s);
    // Table 2 has 21 titles, so table 3 must have 10 + 36 + 2 + 20 = 68. That is indices 0-9 for
    // identity and choices, 10-45 for the 36 amounts, 46 and 47 for the receiving manner and
    // months, then 48-67 for table 2's columns minus the first.
    QCOMPARE(table3.size(), 10 + 36 + 2 + table2.size() - 1);
    // The first four titles of table 3 repeat table 2's columns 3 to 6.
    QCOMPARE(table3.mid(0, 4), table2.mid(3, 4));
    QCOMPARE(table3.at(4), u"مساحت ملک"_s);
    QCOMPARE(table3.at(6), u"اولويت معافيت ماده 53"_s);
    QCOMPARE(table3.at(9), u"نوع اجاره"_s);
    // The amount titles are compared with the labels on the page, so renaming a label changes the
    // expected column title too.
    QCOMPARE(table3.at(10), f.w<QLabel>(u"lbl_IMortgagePrice"_s)->text());
    QCOMPARE(table3.at(45), f.w<QLabel>(u"lbl_IRemainingPayableTax"_s)->text());
    QCOMPARE(table3.at(46), f.w<QLabel>(u"lbl_GetRenetType"_s)->text());
    QCOMPARE(table3.at(47), u"مدت قرارداد اجاره به ماه"_s);
    // mid(1) drops table 2's carried-over column, which table 3 does not repeat.
    QCOMPARE(table3.mid(48), table2.mid(1));
    for (const QString &grid : {u"grdOwnerIdn"_s, u"grdOwnerIdn2"_s}) {
        auto *view = f.w<QTableView>(grid);
        // Both grids are read-only in place and select whole rows.
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

// The index column names one item to check by text. An index of -1 checks only the item count.
void tst_EntryFormOpening::referenceListSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Both country lists have 240 entries, and index 98 is the item storedCodesSelectChoices
    // expects the fixture's nationality country to select.
    QTest::newRow("nationality country") << u"cmb_NatCountry"_s << 240 << 98 << u"جمهوري اسلامي ايران"_s;
    QTest::newRow("residence country") << u"cmb_LivingCountry"_s << 240 << 98 << u"جمهوري اسلامي ايران"_s;
    QTest::newRow("province") << u"cmb_WorkProvince1"_s << 31 << -1 << QString();
    QTest::newRow("directorate") << u"cmb_Orgir"_s << 39 << -1 << QString();
    // The priority list runs from 1 to 30, so the last index, 29, shows "30".
    QTest::newRow("priority") << u"cmb_Priority"_s << 30 << 29 << u"30"_s;
}

void tst_EntryFormOpening::referenceListSizes()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, text);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    QComboBox *c = f.combo(name);
    QCOMPARE(c->count(), count);
    if (index >= 0)
        QCOMPARE(c->itemText(index), text);
}

// Every note and error box starts hidden on opening. The second half checks that one click shows a
// note and a click elsewhere hides it.
void tst_EntryFormOpening::helpBoxesStartHiddenAndToggle()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    for (const QString &box :
        {u"Grp_helpAshar"_s, u"grpHelpPriority"_s, u"Grp_helpUser"_s, u"Grp_helpUse"_s, u"Grp_q1"_s, u"Grp_helpRenet"_s,
            u"GrpErrPostNumber"_s, u"GrpErr_EmptExmpt"_s, u"GrpErr_Exmpt"_s, u"Grp_ErpTblShoraka42Col4"_s,
            u"grp_EdareKol"_s, u"grp_FinanceMGR"_s, u"grp_Auditor"_s, u"pnl_GetPostCode"_s})
        QVERIFY2(f.w(box)->isHidden(), qPrintable(box));

    // The page holding the note's image is shown first, so the click lands on a visible widget.
    f.showTab(u"Page2"_s);
    QTest::mouseClick(f.w(u"img_q1"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_q1"_s)->isVisible());
    // A click on the section hides the note again.
    QTest::mouseClick(f.w(u"grp_SectionA"_s), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.w(u"Grp_q1"_s)->isHidden());

    f.showTab(u"Page5"_s);
    // grp_New starts disabled on a declaration with no rows, as newDeclarationIsInitial checks.
    // The test enables it before clicking.
    f.w(u"grp_New"_s)->setEnabled(true);
    QTest::mouseClick(f.w(u"img_helpUser"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_helpUser"_s)->isVisible());
    QTest::mouseClick(f.w(u"lbl_helpUser"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_helpUser"_s)->isHidden());
}

void tst_EntryFormOpening::helpBoxShownAndHidden_data()
{
    QTest::addColumn<QString>("page");
    // Each row opens a page, clicks its buttons in order, expects the box visible, then clicks the
    // hider and expects the box hidden again.
    QTest::addColumn<QStringList>("buttons"); // clicked in order; the last shows `box`
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("hider");
    const auto row = [](const char *name, const QString &page, const QStringList &buttons, const QString &box,
                         const QString &hider) { QTest::newRow(name) << page << buttons << box << hider; };
    row("area note, table 2", u"Page5"_s, {u"img_helpAshar"_s}, u"Grp_helpAshar"_s, u"GroupBox5"_s);
    row("area note, detail group", u"Page5"_s, {u"img_helpAshar"_s}, u"Grp_helpAshar"_s, u"grp_New"_s);
    row("area note, its text", u"Page5"_s, {u"img_helpAshar"_s}, u"Grp_helpAshar"_s, u"lbl_helpAshar"_s);
    row("priority note, table 2", u"Page5"_s, {u"img_helpPriority"_s}, u"grpHelpPriority"_s, u"GroupBox5"_s);
    // These two rows click a second help image after the priority note. The note must still be
    // visible after that click, and then be hidden by a click on the second note's text.
    row("priority note, user-type text", u"Page5"_s, {u"img_helpPriority"_s, u"img_helpUser"_s}, u"grpHelpPriority"_s,
        u"lbl_helpUser"_s);
    row("priority note, use text", u"Page5"_s, {u"img_helpPriority"_s, u"img_helpUse"_s}, u"grpHelpPriority"_s,
        u"lbl_helpUse"_s);
    row("use note, detail group", u"Page5"_s, {u"img_helpUse"_s}, u"Grp_helpUse"_s, u"grp_New"_s);
    row("question 1 note, its caption", u"Page2"_s, {u"img_q1"_s}, u"Grp_q1"_s, u"lbl_Q2"_s);
    row("question 1 note, its text", u"Page2"_s, {u"img_q1"_s}, u"Grp_q1"_s, u"lbl_Grp_q1"_s);
    // The receiving-manner note on Page6 is hidden both by a click on the table 3 group and by a
    // click on its own combo.
    row("manner note, table 3", u"Page6"_s, {u"btn_HelpRenet"_s}, u"Grp_helpRenet"_s, u"grp_OwnerIdn2"_s);
    row("manner note, its list", u"Page6"_s, {u"btn_HelpRenet"_s}, u"Grp_helpRenet"_s, u"cmb_GetRenetType"_s);
}

void tst_EntryFormOpening::helpBoxShownAndHidden()
{
    QFETCH(QString, page);
    QFETCH(QStringList, buttons);
    QFETCH(QString, box);
    QFETCH(QString, hider);
    EntryFormFixture f;
    // The single owner row gets a postal code, so the detail group and table 3 have a row to work
    // with.
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        o.setValue(u"IRentType", 0);
    });
    f.open();
    f.showTab(page);
    QVERIFY(f.w(box)->isHidden());
    for (const QString &button : buttons)
        QTest::mouseClick(f.w(button), Qt::LeftButton);
    QVERIFY(f.w(box)->isVisible());
    // A group is clicked on its frame, not on one of its fields.
    QWidget *target = f.w(hider);
    // Click offsets are relative to the widget's top-left corner. A group box is hit at (3, 3), on
    // its frame, while other widgets are hit at (5, 5).
    QTest::mouseClick(target, Qt::LeftButton, {}, qobject_cast<QGroupBox *>(target) ? QPoint(3, 3) : QPoint(5, 5));
    QVERIFY(f.w(box)->isHidden());
}

// A help note on table 3 opens only for a line that is enabled for the row's contract. The deposit
// line is disabled, so its button does nothing. The rent line is enabled, so its note opens and
// closes.
void tst_EntryFormOpening::table3NotesOnlyWhileTheLineApplies()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian, 1, [](TClientDataSet &o, int) {
        o.setValue(u"OwnerPostNumber", u"1316784951"_s);
        o.setValue(u"IRentType", 0);
        // Contract type 1 selects the second item of the contract list.
        o.setValue(u"OwnerContractType", 1);
    });
    f.open();
    f.showTab(u"Page6"_s);
    // A rent contract has no deposit: its note stays hidden.
    QVERIFY(!f.edit(u"edt_IMortgagePrice1"_s)->isEnabled());
    QTest::mouseClick(f.w(u"btn_help_IMortgagePrice"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_help_IMortgagePrice"_s)->isHidden());
    // The rent in the period applies: its note shows, and a click on its text hides it.
    QTest::mouseClick(f.w(u"btn_help_IRentPriceInPeriod"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_help_IRentPriceInPeriod"_s)->isVisible());
    QTest::mouseClick(f.w(u"lbl_help_IRentPriceInPeriod"_s), Qt::LeftButton);
    QVERIFY(f.w(u"Grp_help_IRentPriceInPeriod"_s)->isHidden());
}

// A declaration with no follow code and the default print type opens as the initial kind. Opening
// also writes the header back to the estate file.
void tst_EntryFormOpening::newDeclarationIsInitial()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    QCOMPARE(form->windowTitle(), u"اظهارنامه ماليات بردرآمد اجاره املاک"_s);
    QCOMPARE(f.combo(u"cmb_EzhType"_s)->currentIndex(), 0);
    QVERIFY(f.edit(u"edt_LastTraceCode"_s)->isHidden());
    QVERIFY(!f.edit(u"edt_LastTraceCode"_s)->isEnabled());
    QVERIFY(f.w(u"lbl_LastTraceCode"_s)->isHidden());
    // Opening saved the header with the initial kind.
    TClientDataSet *file = f.readEstateFile();
    QVERIFY(file);
    // PrintType stores the kind index plus one (0 → 1). ResField8 holds the same number as text,
    // and ResField5 keeps the follow code, which is empty here.
    QCOMPARE(file->asInteger(u"PrintType"), 1);
    QCOMPARE(file->asString(u"ResField8"), u"1"_s);
    QCOMPARE(file->asString(u"ResField5"), QString());
    QCOMPARE(file->asString(u"VersionNo"), u"1.0.0.1"_s);
    // A new declaration has no rows: the detail group waits for a postal code.
    f.showTab(u"Page5"_s);
    QVERIFY(!f.w(u"grp_New"_s)->isEnabled());
}

// The kind shown depends on both stored fields. Print type 2 gives index 1 and print type 3 gives
// index 2, but only when a follow code is stored. Print type 1, or print type 2 without a code,
// opens as index 0.
void tst_EntryFormOpening::declarationKindOnOpening_data()
{
    QTest::addColumn<QString>("followCode");
    QTest::addColumn<int>("printType");
    QTest::addColumn<int>("kind");
    QTest::newRow("replacement") << u"123456789012"_s << 2 << 1;
    QTest::newRow("corrective") << u"123456789012"_s << 3 << 2;
    QTest::newRow("follow code but initial type") << u"123456789012"_s << 1 << 0;
    QTest::newRow("replacement without follow code") << QString() << 2 << 0;
}

void tst_EntryFormOpening::declarationKindOnOpening()
{
    QFETCH(QString, followCode);
    QFETCH(int, printType);
    QFETCH(int, kind);
    EntryFormFixture f;
    // This overload edits the declaration record only. It starts from the fixture's Iranian
    // taxpayer, then overrides the two fields.
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"ResField5", followCode);
        e.setValue(u"PrintType", printType);
    });
    f.open();
    QCOMPARE(f.combo(u"cmb_EzhType"_s)->currentIndex(), kind);
    QCOMPARE(f.edit(u"edt_LastTraceCode"_s)->isVisible(), kind != 0);
    TClientDataSet *file = f.readEstateFile();
    // Opening rewrites the header to match the kind shown. In the last row, print type 2 is saved
    // back as 1, and a follow code is kept only when the kind is not initial.
    QCOMPARE(file->asString(u"ResField5"), kind != 0 ? followCode : QString());
    QCOMPARE(file->asInteger(u"PrintType"), kind + 1);
}

// Choosing a non-initial kind shows the follow-code edit, and leaving Page1 saves kind and code.
// Going back to the initial kind clears the edit, and the next save stores PrintType 1 with an
// empty code.
void tst_EntryFormOpening::kindChangeShowsFollowCode()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    f.choose(u"cmb_EzhType"_s, 1);
    QVERIFY(f.edit(u"edt_LastTraceCode"_s)->isVisible());
    QVERIFY(f.edit(u"edt_LastTraceCode"_s)->isEnabled());
    f.edit(u"edt_LastTraceCode"_s)->setFocus();
    EntryFormFixture::type(f.edit(u"edt_LastTraceCode"_s), u"987654321098"_s);
    f.showTab(u"Page2"_s); // saves the header
    TClientDataSet *file = f.readEstateFile();
    // Kind index 1 is saved as PrintType 2 and as the text "2" in ResField8.
    QCOMPARE(file->asInteger(u"PrintType"), 2);
    QCOMPARE(file->asString(u"ResField8"), u"2"_s);
    QCOMPARE(file->asString(u"ResField5"), u"987654321098"_s);

    f.choose(u"cmb_EzhType"_s, 0);
    QVERIFY(f.edit(u"edt_LastTraceCode"_s)->isHidden());
    QCOMPARE(f.edit(u"edt_LastTraceCode"_s)->text(), QString());
    f.showTab(u"Page4"_s);
    file = f.readEstateFile();
    QCOMPARE(file->asInteger(u"PrintType"), 1);
    QCOMPARE(file->asString(u"ResField5"), QString());
}

// An empty code leaves the Iranian taxpayer. A foreign national code with nationality 1 makes the
// identity edits editable.
void tst_EntryFormOpening::identityEditsByNationality_data()
{
    QTest::addColumn<QString>("foreignCode");
    QTest::addColumn<bool>("editable");
    QTest::newRow("iranian") << QString() << false;
    QTest::newRow("foreign") << u"4000000000004"_s << true;
}

void tst_EntryFormOpening::identityEditsByNationality()
{
    QFETCH(QString, foreignCode);
    QFETCH(bool, editable);
    EntryFormFixture f;
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        if (!foreignCode.isEmpty()) {
            e.setValue(u"OtherNationalityCode", foreignCode);
            e.setValue(u"TaxPayerNationality", 1);
        }
    });
    f.open();
    for (const QString &name : {u"Edt_TaxPayerFirstName"_s, u"Edt_TaxPayerLastName"_s, u"Edt_TaxPayerFatherName"_s,
             u"Edt_TaxPayerBirthDate"_s, u"Edt_TaxPayerIDNO"_s, u"Edt_Mobile"_s}) {
        QLineEdit *e = f.edit(name);
        QCOMPARE(e->isReadOnly(), !editable);
        // Editable edits have a white background. Locked ones use LockedIdentityColor.
        QCOMPARE(editColor(e), editable ? QColor(Qt::white) : LockedIdentityColor);
    }
    // The country combos follow the same rule. The province combo, the nationality combo and both
    // code edits keep the same state whichever nationality is stored.
    QCOMPARE(f.combo(u"cmb_NatCountry"_s)->isEnabled(), editable);
    QCOMPARE(f.combo(u"cmb_LivingCountry"_s)->isEnabled(), editable);
    QVERIFY(f.combo(u"cmb_WorkProvince1"_s)->isEnabled());
    QVERIFY(!f.combo(u"cmb_TaxPayerNationality"_s)->isEnabled());
    QVERIFY(f.edit(u"Edt_NationalCode"_s)->isReadOnly());
    QVERIFY(f.edit(u"Edt_OtherNationalityCode"_s)->isReadOnly());

    // Typing reaches the name only when it may be edited.
    QLineEdit *first = f.edit(u"Edt_TaxPayerFirstName"_s);
    first->setFocus();
    first->end(false);
    EntryFormFixture::type(first, u"رضا"_s);
    QCOMPARE(first->text(), editable ? u"عليرضا"_s : u"علي"_s);
}

// One stored value can be split across several edits, or have digits dropped. The 10-digit postal
// code 1316784951 becomes 13167 and 84951. The mobile 09123456789 loses its leading "09" to fit 9
// characters. The prefixes lose their leading zero (021 → 21, 0311 → 311). The Hoze value 211234
// keeps only its last four digits, 1234.
void tst_EntryFormOpening::storedValuesSplitIntoEdits()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"WorkPlacePostCode1", u"1316784951"_s);
        e.setValue(u"TaxPayerCellPhone", u"09123456789"_s);
        e.setValue(u"TaxPayerPreTel", u"021"_s);
        e.setValue(u"TaxPayerPreFax", u"0311"_s);
        e.setValue(u"Hoze", u"211234"_s);
    });
    f.open();
    QCOMPARE(f.edit(u"Edt_codePosti1"_s)->text(), u"13167"_s);
    QCOMPARE(f.edit(u"Edt_codePosti2"_s)->text(), u"84951"_s);
    QCOMPARE(f.edit(u"Edt_Mobile"_s)->text(), u"123456789"_s);
    QCOMPARE(f.edit(u"Edt_PreTel"_s)->text(), u"21"_s);
    QCOMPARE(f.edit(u"Edt_PreFax"_s)->text(), u"311"_s);
    QCOMPARE(f.edit(u"Edt_CodeHoze"_s)->text(), u"1234"_s);
    // The start date comes unchanged from the fixture's declaration.
    QCOMPARE(f.edit(u"Edt_FromDate"_s)->text(), u"1397/01/01"_s);
}

// Stored codes select combo items and radio buttons by index. Fields left at the fixture's
// defaults select nothing. The rent type is the one code held with an offset: stored 2 checks
// chQEjare3 and gives the session 3.
void tst_EntryFormOpening::storedCodesSelectChoices()
{
    EntryFormFixture f;
    f.writeDeclaration([](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        e.setValue(u"MaleOrFemaleFlag", 1);
        e.setValue(u"HelpFlag1", 1);
        e.setValue(u"HelpType1", 2);
        e.setValue(u"IssuerType", 1);
        e.setValue(u"QJustIncomeFlag", 1);
        e.setValue(u"QMinorChild", 0);
        e.setValue(u"TaxReturnRentType", 2);
    });
    f.open();
    QCOMPARE(f.combo(u"cmb_MaleOrFemaleFlag"_s)->currentIndex(), 1);
    QCOMPARE(f.combo(u"cmb_HelpFlag1"_s)->currentIndex(), 1);
    QCOMPARE(f.combo(u"cmb_HelpType1"_s)->currentIndex(), 2);
    // The defaults mean "not chosen" and select nothing.
    QCOMPARE(f.combo(u"cmb_HelpFlag2"_s)->currentIndex(), -1);
    QCOMPARE(f.combo(u"cmb_HelpType2"_s)->currentIndex(), -1);
    QCOMPARE(f.combo(u"cmb_AuditorFlag"_s)->currentIndex(), -1);
    QCOMPARE(f.combo(u"cmb_IssuerType"_s)->currentIndex(), 1);
    QCOMPARE(f.combo(u"cmb_NatCountry"_s)->currentIndex(), 98);
    // QJustIncomeFlag 1 checks the first "yes" button. QMinorChild 0 checks the second "no"
    // button. The third question is unset, so neither of its buttons is checked.
    QVERIFY(f.w<QRadioButton>(u"chYes1"_s)->isChecked());
    QVERIFY(!f.w<QRadioButton>(u"chNo1"_s)->isChecked());
    QVERIFY(f.w<QRadioButton>(u"chNo2"_s)->isChecked());
    QVERIFY(!f.w<QRadioButton>(u"chNo3"_s)->isChecked() && !f.w<QRadioButton>(u"chYes3"_s)->isChecked());
    QVERIFY(f.w<QRadioButton>(u"chQEjare3"_s)->isChecked());
    QCOMPARE(f.form->session().declarationRentType(), 3);
}

void tst_EntryFormOpening::preparerEditsOnOpening_data()
{
    // The issuer value is both the stored code and the expected combo index. -1 leaves the field
    // unwritten and expects no selection.
    QTest::addColumn<int>("issuer"); // -1: not chosen
    QTest::addColumn<bool>("permitEditable");
    QTest::newRow("the taxpayer") << 0 << false;
    QTest::newRow("a legal representative") << 1 << true;
    QTest::newRow("not chosen") << -1 << true;
}

void tst_EntryFormOpening::preparerEditsOnOpening()
{
    QFETCH(int, issuer);
    QFETCH(bool, permitEditable);
    EntryFormFixture f;
    f.writeDeclaration([&](TClientDataSet &e) {
        EntryFormFixture::iranian(e);
        if (issuer >= 0)
            e.setValue(u"IssuerType", issuer);
    });
    f.open();
    f.showTab(u"Page8"_s);
    // The combo shows the stored issuer as its index, or -1 when none is stored.
    QCOMPARE(f.combo(u"cmb_IssuerType"_s)->currentIndex(), issuer);
    // The permit fields are disabled only when the taxpayer issues the declaration (index 0). They
    // are enabled for a representative and when no issuer is chosen.
    for (const QString &name : {u"edt_AgentLicenseNo"_s, u"edt_AgentLicenseDate"_s, u"edt_AgentTIN"_s})
        QCOMPARE(f.edit(name)->isEnabled(), permitEditable);
    // The post edit stays enabled for every issuer.
    QVERIFY(f.edit(u"edt_AgentPost"_s)->isEnabled());
}

// A stored trace code opens the form locked. Pages are disabled, browsing writes nothing, and
// closing asks nothing. The empty last name shows that closing skips the questions an unlocked
// form would ask.
void tst_EntryFormOpening::sentDeclarationIsLocked()
{
    EntryFormFixture f;
    f.writeDeclaration(
        [](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            e.setValue(u"TraceCode", u"139712345678"_s);
            e.setValue(u"TaxPayerLastName", QString());
        },
        1,
        [](TClientDataSet &o, int) {
            o.setValue(u"OwnerPostNumber", u"1316784951"_s);
            o.setValue(u"IRentType", 1);
            o.setValue(u"OwnerContractType", 1);
            o.setValue(u"IRentPriceInPeriod", u"5000"_s);
            o.setValue(u"IRentPriceSum", u"5000"_s);
        });
    // The lambda reads a whole file. If the file cannot be opened, it returns an empty array.
    const auto contents = [](const QString &path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    // Both files are read before opening, so byte-for-byte comparison after closing proves that
    // opening, browsing and closing wrote nothing.
    const QByteArray estateBefore = contents(f.estateFile);
    const QByteArray rowsBefore = contents(f.ownerFile);
    TfrmEstate *form = f.open();
    QCOMPARE(form->windowTitle(), u"اطلاعات اظهارنامه به سازمان ارسال شده است ، امکان تغيير اطلاعات وجود ندارد!"_s);
    // Every page but Page6 is disabled. Page6 and its grid stay enabled so the rows can still be
    // browsed.
    for (const QString &page : {u"Page1"_s, u"Page2"_s, u"Page4"_s, u"Page3"_s, u"Page5"_s, u"Page7"_s, u"Page8"_s})
        QVERIFY2(!f.w(page)->isEnabled(), qPrintable(page));
    QVERIFY(f.w(u"Page6"_s)->isEnabled());
    QVERIFY(f.w(u"grdOwnerIdn2"_s)->isEnabled());
    // Table 3 still lists the rows.
    QAbstractItemModel *rows = f.w<QTableView>(u"grdOwnerIdn2"_s)->model();
    QCOMPARE(rows->rowCount(), 1);
    const int postColumn = [&] {
        for (int c = 0; c < rows->columnCount(); ++c) {
            if (rows->headerData(c, Qt::Horizontal).toString() == u"کدپستي"_s)
                return c;
        }
        return -1;
    }();
    QVERIFY(postColumn >= 0);
    QCOMPARE(rows->index(0, postColumn).data().toString(), u"1316784951"_s);
    QVERIFY(!f.w(u"grp_OwnerIdn2"_s)->isEnabled());
    QVERIFY(!f.w(u"grp_Help"_s)->isEnabled());
    QVERIFY(!f.w(u"cmb_EzhType"_s)->isEnabled());
    QVERIFY(!f.w(u"edt_LastTraceCode"_s)->isEnabled());

    // Going through the pages and closing writes nothing, and asks nothing even with an
    // empty last name.
    for (const QString &page : {u"Page2"_s, u"Page5"_s, u"Page6"_s, u"Page8"_s, u"Page1"_s})
        f.showTab(page);
    f.showTab(u"Page6"_s);
    // The stored rent sum "5000" is shown with a thousands separator as "5,000".
    QCOMPARE(f.edit(u"edt_IRentPriceSum1"_s)->text(), u"5,000"_s);
    QVERIFY(form->close());
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(contents(f.estateFile), estateBefore);
    QCOMPARE(contents(f.ownerFile), rowsBefore);
    // After closing, the estate dataset is no longer active.
    QVERIFY(!f.dm.qEstate.active());
}

// Exemption rows that do not yet apply open disabled and painted InactiveColor.
void tst_EntryFormOpening::exemptionRowsStartInactive()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    for (const QString &name : {u"edt_Exempt3"_s, u"edt_Exempt4"_s, u"edt_IExemptionNationalRelic1"_s}) {
        QVERIFY(!f.edit(name)->isEnabled());
        QCOMPARE(editColor(f.edit(name)), InactiveColor);
    }
}

void tst_EntryFormOpening::tabHintsAreTheirTitles()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    QCOMPARE(tabs->tabToolTip(tabs->indexOf(f.w(u"Page1"_s))), u"اطلاعات هويتي مودي"_s);
    QCOMPARE(tabs->tabToolTip(tabs->indexOf(f.w(u"Page6"_s))), u"درآمد ابرازي"_s);
    QCOMPARE(tabs->tabToolTip(tabs->indexOf(f.w(u"Page8"_s))), u"مشخصات تهيه کننده اظهارنامه"_s);
    // The pointer resting on a tab shows that tab's hint.
    QTabBar *bar = tabs->tabBar();
    const QPoint at = bar->tabRect(tabs->indexOf(f.w(u"Page6"_s))).center();
    // The event carries the tab centre in bar coordinates and in global coordinates. This is the
    // same request a resting pointer would cause, so QToolTip::text shows what the bar displays.
    QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &help);
    QCOMPARE(QToolTip::text(), u"درآمد ابرازي"_s);
    // The tooltip is hidden so it does not stay up into the next test.
    QToolTip::hideText();
}

// Each row names an arrow on fromPage, the page the arrow must switch to, and the edit that must
// then have focus.
void tst_EntryFormOpening::jumpArrows_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("fromPage");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("target");
    QTest::newRow("table 1 total to table 3")
        << u"btn_JumpExemptionS"_s << u"Page4"_s << u"Page6"_s << u"edt_IExemptionS"_s;
    QTest::newRow("table 1 row 2 to table 4")
        << u"btn_JumpHelpAcceptableS"_s << u"Page4"_s << u"Page7"_s << u"edt_HelpAcceptableS"_s;
    QTest::newRow("table 4 to table 1") << u"btn_JumpExemptHelps"_s << u"Page7"_s << u"Page4"_s << u"edt_Exempt2"_s;
    QTest::newRow("table 3 to table 1") << u"btn_JumpExemptSum"_s << u"Page6"_s << u"Page4"_s << u"edt_ExemptSum"_s;
}

void tst_EntryFormOpening::jumpArrows()
{
    QFETCH(QString, arrow);
    QFETCH(QString, fromPage);
    QFETCH(QString, page);
    QFETCH(QString, target);
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    f.open();
    // The arrow's page is shown first, so the click reaches a visible arrow.
    f.showTab(fromPage);
    QCOMPARE(f.w(arrow)->toolTip(), u"با کليک بر روي اين فلش، به آيتم مربوطه مي رويد."_s);
    QTest::mouseClick(f.w(arrow), Qt::LeftButton);
    // One click both switches the tab and moves focus to the related edit.
    QCOMPARE(f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s)->currentWidget(), f.w(page));
    QCOMPARE(QApplication::focusWidget(), f.w(target));
}

// Leaving Page1 replaces the window title with one that includes the taxpayer's name from the
// declaration. The comparison is exact, spacing included.
void tst_EntryFormOpening::leavingPage1SetsTheCaption()
{
    EntryFormFixture f;
    f.writeDeclaration(EntryFormFixture::iranian);
    TfrmEstate *form = f.open();
    f.showTab(u"Page2"_s);
    QCOMPARE(form->windowTitle(), u"اظهارنامه اجاره املاک      نام مودي :  علي کريمي"_s);
}

// QTEST_MAIN supplies main, which creates the application and runs every private slot in turn. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EntryFormOpening)
#include "tst_EntryFormOpening.moc"
