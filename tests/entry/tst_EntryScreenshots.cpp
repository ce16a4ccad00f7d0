// Pictures of every page of the entry form, for looking at the layout. Runs only when
// KELVORA_SCREENSHOT_DIR names a folder (under Xvfb, see CONTRIBUTING.md); otherwise skipped.
#include "EntryFormFixture.h"

#include "app/ui/ApplicationSetup.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;

// Saves a PNG of each page of the entry form filled with sample data, and skips unless
// KELVORA_SCREENSHOT_DIR is set. The fixture writes a declaration with an estate record and owner
// rows, then opens the form. Each listed tab is selected, the window is resized to fit the page's
// scroll content, and the window is grabbed to a file. A last picture shows the postal-code panel
// and a help box shown by hand.
class tst_EntryScreenshots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pages();
};

void tst_EntryScreenshots::pages()
{
    const QString dir = qEnvironmentVariable("KELVORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KELVORA_SCREENSHOT_DIR is not set");
    // `mkpath` creates the folder and any missing parents. The look and feel is applied before the
    // form is opened.
    QDir().mkpath(dir);
    ApplicationSetup::applyLookAndFeel(*qApp);

    EntryFormFixture f;
    // The first lambda fills the estate record. The second is called with a row index i, where 0
    // picks the first set of names and post numbers and any other index picks the second.
    f.writeDeclaration(
        [](TClientDataSet &e) {
            EntryFormFixture::iranian(e);
            e.setValue(u"TaxPayerFatherName", u"حسن"_s);
            e.setValue(u"TaxPayerBirthDate", u"1360/05/07"_s);
            e.setValue(u"TaxPayerIDNO", u"1234"_s);
            e.setValue(u"MaleOrFemaleFlag", 1);
            e.setValue(u"WorkPlaceAddress1", u"تهران، خيابان آزادي، کوچه 12، پلاک 3"_s);
            e.setValue(u"WorkPlacePostCode1", u"1316784951"_s);
            e.setValue(u"TaxPayerPreTel", u"021"_s);
            e.setValue(u"TaxPayerTel", u"88776655"_s);
            e.setValue(u"TaxPayerCellPhone", u"09123456789"_s);
            e.setValue(u"QJustIncomeFlag", 0);
            e.setValue(u"QMinorChild", 0);
            e.setValue(u"QJustIncomeFlagTbl1", 1);
            e.setValue(u"QHelpM172", 1);
            e.setValue(u"TaxReturnRentType", 0);
            e.setValue(u"Exempt_EWageM84_M57", u"216,000,000"_s);
            e.setValue(u"Exempt_M137", u"10,000,000"_s);
            e.setValue(u"HelpDesc1", u"کمک به مدرسه"_s);
            e.setValue(u"HelpFlag1", 0);
            e.setValue(u"HelpType1", 0);
            e.setValue(u"HelpPrice1", u"1,000,000"_s);
            e.setValue(u"HelpTaxableIncomePercent1", u"20"_s);
            e.setValue(u"IssuerType", 0);
        },
        2,
        [](TClientDataSet &o, int i) {
            o.setValue(u"OwnerPostNumber", i == 0 ? u"1316784951"_s : u"1316784961"_s);
            o.setValue(u"OwnerFirstName", i == 0 ? u"رضا"_s : u"مريم"_s);
            o.setValue(u"OwnerLastName", i == 0 ? u"احمدي"_s : u"کريمي"_s);
            o.setValue(u"OwnerNationality", 0);
            o.setValue(u"OwnerNationalityDesc", u"ايراني"_s);
            o.setValue(u"OwnerFlag", 0);
            o.setValue(u"OwnerFlagDes", u"حقيقي"_s);
            o.setValue(u"IRentType", 0);
            o.setValue(u"IRentTypeDes", u"دست اول"_s);
            o.setValue(u"OwnerContractType", 2);
            o.setValue(u"OwnerContractTypeDes", u"رهن و اجاره"_s);
            o.setValue(u"OwnerStateUserType", 0);
            o.setValue(u"OwnerStateUseType", 0);
            o.setValue(u"OwnerStateArea", 85.5);
            o.setValue(u"OwnerContractDate", u"1397/02/01"_s);
            o.setValue(u"OwnerContractTime", 12);
            o.setValue(u"IRentPriceInPeriod", u"600000000"_s);
            o.setValue(u"IMortgagePrice", u"500000000"_s);
        });
    TfrmEstate *form = f.open();
    auto *tabs = f.w<QTabWidget>(u"pgCtrl_Taxreturn"_s);
    // Page4 comes before Page3 in this list. Files are numbered by position in the list, so the
    // number follows this order rather than the page names.
    const QStringList pages
        = {u"Page1"_s, u"Page2"_s, u"Page4"_s, u"Page3"_s, u"Page5"_s, u"Page6"_s, u"Page7"_s, u"Page8"_s};
    for (int i = 0; i < pages.size(); ++i) {
        QWidget *page = f.w(pages[i]);
        tabs->setCurrentWidget(page);
        // Show the whole page: the window grows to the height of its content.
        auto *scroll = page->findChild<QScrollArea *>();
        // Each page is taken to hold a `QScrollArea` with a widget. The height is the content plus
        // 120 pixels but never below 860, so content of 1000 gives 1120.
        const int content = scroll->widget()->sizeHint().height();
        form->resize(1300, std::max(860, content + 120));
        // Processing events lets the tab switch and the resize take effect before the grab.
        QCoreApplication::processEvents();
        const QString file = u"%1/entry-%2-%3.png"_s.arg(dir).arg(i + 1).arg(pages[i]);
        // The test fails if any picture cannot be written.
        QVERIFY(form->grab().save(file));
    }
    // The postal-code panel and a help box, open.
    tabs->setCurrentWidget(f.w(u"Page5"_s));
    // Both widgets are shown by hand for this last picture, on Page5.
    f.w(u"pnl_GetPostCode"_s)->show();
    f.w(u"Grp_helpAshar"_s)->show();
    form->resize(1300, 1100);
    QCoreApplication::processEvents();
    QVERIFY(form->grab().save(u"%1/entry-9-Page5-panels.png"_s.arg(dir)));
}

QTEST_MAIN(tst_EntryScreenshots)
#include "tst_EntryScreenshots.moc"
