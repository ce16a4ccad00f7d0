// The entry form's decisions without a screen: control states, exit checks and the header save.
#include "data/TdmTaxreturn.h"
#include "entry/ControlStateRules.h"
#include "entry/EntryInputRules.h"
#include "entry/HeaderSave.h"
#include "support/TestEnvironment.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Drives the entry form's rule functions through QtTest data-driven slots, with no widgets: each
// `*_data` slot builds a table of rows that the slot of the same name fetches and checks. The
// row-control tests compare two variants. `procGhardadEjareTypeControl` follows a user's choice
// and empties the lines it switches off. `procGhardadEjareTypeControlWithoutEmptyText` only
// enables and colours the lines and never changes their text. The input checks compare the message
// or enum result for phones, months, shares and dashes, and `closeCheckOrder` follows the order in
// which missing identity fields are reported. `headerControls` writes a set of form values into
// the estate record through `HeaderSave` and reads the stored fields back.
class tst_EntryRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowControlByContract_data();
    void rowControlByContract();
    void rowControlWithoutRentType();
    void showingARowEmptiesNothing();
    void over3UnitRule_data();
    void over3UnitRule();
    void over3UnitWhenShowingARow_data();
    void over3UnitWhenShowingARow();
    void useCombination_data();
    void useCombination();
    void shareCheck_data();
    void shareCheck();
    void declarationKind_data();
    void declarationKind();
    void phoneAndMobile_data();
    void phoneAndMobile();
    void months();
    void doubleDash_data();
    void doubleDash();
    void closeCheckOrder();
    void headerControls();
    void coloursFromThePlatformValues_data();
    void coloursFromThePlatformValues();
};

// Each row holds the three choices and then the expected results. Enabled flags are compared as
// ints (1 on, 0 off), and the `TextChange` and `RenetSelection` values are stored as int because
// the columns are int.
void tst_EntryRules::rowControlByContract_data()
{
    QTest::addColumn<int>("rent");
    QTest::addColumn<int>("contract");
    QTest::addColumn<int>("use");
    QTest::addColumn<int>("deposit"); // enabled
    QTest::addColumn<int>("inPeriod"); // enabled
    QTest::addColumn<int>("inPeriodText"); // TextChange
    QTest::addColumn<int>("costs"); // enabled
    QTest::addColumn<int>("renet"); // RenetSelection
    QTest::addColumn<int>("renetEnabled");
    QTest::addColumn<int>("m55"); // enabled
    using T = TextChange;
    using R = RenetSelection;
    // Contract 0 turns on only the deposit lines. It empties the in-period rent and selects the
    // full-deposit choice with its control disabled.
    QTest::newRow("first-hand full deposit")
        << 0 << 0 << 0 << 1 << 0 << int(T::Empty) << 1 << int(R::FullDeposit) << 0 << 1;
    QTest::newRow("first-hand rent")
        << 0 << 1 << 0 << 0 << 1 << int(T::Keep) << 1 << int(R::ClearFullDeposit) << 1 << 1;
    QTest::newRow("first-hand deposit and rent, office")
        << 0 << 2 << 2 << 1 << 1 << int(T::Keep) << 1 << int(R::ClearFullDeposit) << 1 << 0;
    // Contract 3 sets the in-period rent to zero and turns costs off. The sublease row differs
    // from the first-hand row only in turning M55 off.
    QTest::newRow("first-hand free") << 0 << 3 << 0 << 0 << 0 << int(T::Zero) << 0 << int(R::Clear) << 1 << 1;
    QTest::newRow("sublease free") << 1 << 3 << 0 << 0 << 0 << int(T::Zero) << 0 << int(R::Clear) << 1 << 0;
    // A contract of -1 is treated like deposit and rent, so both groups stay on and nothing is
    // emptied.
    QTest::newRow("contract not chosen")
        << 0 << -1 << 0 << 1 << 1 << int(T::Keep) << 1 << int(R::ClearFullDeposit) << 1 << 1;
}

void tst_EntryRules::rowControlByContract()
{
    QFETCH(int, rent);
    QFETCH(int, contract);
    QFETCH(int, use);
    QFETCH(int, deposit);
    QFETCH(int, inPeriod);
    QFETCH(int, inPeriodText);
    QFETCH(int, costs);
    QFETCH(int, renet);
    QFETCH(int, renetEnabled);
    QFETCH(int, m55);
    RowChoices row;
    row.rentType = rent;
    row.contractType = contract;
    row.useType = use;
    // Every row of this table also expects `recomputeRentSum` to be set.
    const RowControlDecision d = procGhardadEjareTypeControl(row);
    QCOMPARE(d[RowEdit::MortgagePrice].enabled, deposit);
    QCOMPARE(d[RowEdit::IncomeOfMortgage].enabled, deposit);
    QCOMPARE(d[RowEdit::RentPriceInPeriod].enabled, inPeriod);
    QCOMPARE(int(d[RowEdit::RentPriceInPeriod].text), inPeriodText);
    QCOMPARE(d[RowEdit::PaidCostByRenter].enabled, costs);
    // The cost line's colour follows its enabled flag: White when on, Inactive when off.
    QCOMPARE(d[RowEdit::PaidCostByRenter].colour, costs ? Colour::White : Colour::Inactive);
    QCOMPARE(int(d.renetSelection), renet);
    QCOMPARE(d.renetEnabled, renetEnabled);
    QCOMPARE(d[RowEdit::PaidRentM55].enabled, m55);
    QVERIFY(d.recomputeRentSum);
    // Lines that do not apply are always emptied as they are switched off.
    for (const LineState &s : d.lines) {
        // Only lines that are both disabled and coloured Inactive are checked. Such a line must
        // get some text change other than Keep.
        if (s.enabled == 0 && s.colour == Colour::Inactive)
            QVERIFY(s.text != TextChange::Keep);
    }
    // The rent type decides the sublease lines and the captions.
    QCOMPARE(d[RowEdit::PaymentsForLeased].enabled, rent == 1 ? 1 : 0);
    // First-hand (rent 0) turns on leased land and construction by renter, and sublease (rent 1)
    // turns on payments for the leased. So for rent 1 the first two are off, and for rent 0 the
    // third is off.
    QCOMPARE(d[RowEdit::LeasedLand].enabled, rent == 0 ? 1 : 0);
    QCOMPARE(d[RowEdit::ConstructionByRenter].enabled, rent == 0 ? 1 : 0);
    QCOMPARE(d.captions, rent == 0 ? CaptionMode::FirstHand : CaptionMode::Sublease);
    // Sublease empties the four discount and income lines, while first-hand empties
    // RentMinusPayment instead.
    if (rent == 1) {
        for (RowEdit l :
            {RowEdit::DiscountSum, RowEdit::IncomeRentNpure, RowEdit::PureIncome, RowEdit::CostReceiptRent})
            QCOMPARE(d[l].text, TextChange::Empty);
    } else {
        QCOMPARE(d[RowEdit::RentMinusPayment].text, TextChange::Empty);
    }
}

void tst_EntryRules::rowControlWithoutRentType()
{
    // A default-constructed `RowChoices` must turn off every line `ActCalculateLines` lists
    // without touching any text. It also keeps the renet choice and asks for no rent-sum
    // recompute.
    const RowControlDecision d = procGhardadEjareTypeControl(RowChoices {});
    for (RowEdit l : ActCalculateLines()) {
        QCOMPARE(d[l].enabled, 0);
        QCOMPARE(d[l].text, TextChange::Keep);
    }
    QCOMPARE(d.renetSelection, RenetSelection::Keep);
    QVERIFY(!d.recomputeRentSum);
}

void tst_EntryRules::showingARowEmptiesNothing()
{
    // Covers all 15 pairs of rent -1..1 and contract -1..3. The display-only variant never empties
    // text, never changes the renet choice and never asks for a recompute.
    for (int rent : {-1, 0, 1}) {
        for (int contract : {-1, 0, 1, 2, 3}) {
            RowChoices row;
            row.rentType = rent;
            row.contractType = contract;
            const RowControlDecision d = procGhardadEjareTypeControlWithoutEmptyText(row);
            for (const LineState &s : d.lines)
                QCOMPARE(s.text, TextChange::Keep);
            QCOMPARE(d.renetSelection, RenetSelection::Keep);
            QVERIFY(!d.recomputeRentSum);
        }
    }
}

void tst_EntryRules::over3UnitRule_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("city");
    QTest::addColumn<bool>("allowed");
    // Each of these five city codes has a limit of 75: 75 is allowed and 76 is refused.
    for (int city : {6, 45, 82, 123, 185}) {
        QTest::addRow("city %d, 75", city) << 75 << city << true;
        QTest::addRow("city %d, 76", city) << 76 << city << false;
    }
    // Any other city code, including 0, gets a limit of 100: 100 is allowed and 101 is refused.
    QTest::newRow("other, 80") << 80 << 1 << true;
    QTest::newRow("other, 100") << 100 << 1 << true;
    QTest::newRow("other, 101") << 101 << 1 << false;
    QTest::newRow("no city, 100") << 100 << 0 << true;
}

void tst_EntryRules::over3UnitRule()
{
    QFETCH(int, area);
    QFETCH(int, city);
    QFETCH(bool, allowed);
    QCOMPARE(Over3UnitAllowed(area, city), allowed);
}

void tst_EntryRules::over3UnitWhenShowingARow_data()
{
    QTest::addColumn<int>("rent");
    QTest::addColumn<int>("contract");
    QTest::addColumn<int>("use");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("residential first-hand rent, 70") << 0 << 1 << 0 << 70 << true;
    QTest::newRow("use not chosen") << 0 << 1 << -1 << 70 << true;
    QTest::newRow("sublease") << 1 << 1 << 0 << 70 << false;
    QTest::newRow("commercial") << 0 << 1 << 1 << 70 << false;
    QTest::newRow("free") << 0 << 3 << 0 << 70 << false;
    QTest::newRow("too large") << 0 << 1 << 0 << 80 << false;
}

void tst_EntryRules::over3UnitWhenShowingARow()
{
    QFETCH(int, rent);
    QFETCH(int, contract);
    QFETCH(int, use);
    QFETCH(int, area);
    QFETCH(bool, enabled);
    // The last two values are the area and 82. Area 70 being allowed and area 80 refused matches
    // the 75 limit that `over3UnitRule` gives city 82.
    RowChoices row {rent, contract, use, -1, area, 82};
    // Only a residential first-hand rent within the area limit turns the exemption on. A use of -1
    // counts as residential here.
    const LineState s = procGhardadEjareTypeControlWithoutEmptyText(row)[RowEdit::ExemptionOver3Unit];
    QCOMPARE(s.enabled, enabled ? 1 : 0);
    QCOMPARE(s.colour, enabled ? Colour::White : Colour::Inactive);
    QCOMPARE(s.text, TextChange::Keep);
    // A choice of the user applies the same rule, and empties an amount that no longer applies.
    const LineState changed = procGhardadEjareTypeControl(row)[RowEdit::ExemptionOver3Unit];
    QCOMPARE(changed.enabled, s.enabled);
    QCOMPARE(changed.colour, s.colour);
    // The user-choice variant gives the same enabled state and colour, but empties the amount when
    // the line is off.
    QCOMPARE(changed.text, enabled ? TextChange::Keep : TextChange::Empty);
}

void tst_EntryRules::useCombination_data()
{
    QTest::addColumn<int>("userType");
    QTest::addColumn<int>("useType");
    QTest::addColumn<bool>("allowed");
    // In these rows only residential use is restricted: it needs residential documents or none
    // chosen. Commercial use and an unchosen use are accepted whatever the documents.
    QTest::newRow("both residential") << 0 << 0 << true;
    QTest::newRow("commercial documents, residential use") << 1 << 0 << false;
    QTest::newRow("other documents, residential use") << 3 << 0 << false;
    QTest::newRow("residential documents, commercial use") << 0 << 1 << true;
    QTest::newRow("documents not chosen") << -1 << 0 << true;
    QTest::newRow("use not chosen") << 2 << -1 << true;
}

void tst_EntryRules::useCombination()
{
    QFETCH(int, userType);
    QFETCH(int, useType);
    QFETCH(bool, allowed);
    QCOMPARE(Control_NoeKarbari_MoredEstefade(userType, useType), allowed);
}

void tst_EntryRules::shareCheck_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("result");
    // Type 0 accepts values above 0 up to 6, and type 1 accepts up to 100, fractions included. A
    // malformed number is BadAmount and an empty amount passes. Type -1 gives NoShareType even
    // with an amount, 3, that either type would accept.
    QTest::newRow("dang 6") << 0 << u"6"_s << int(ShareCheck::Ok);
    QTest::newRow("dang 6.01") << 0 << u"6.01"_s << int(ShareCheck::BadAmount);
    QTest::newRow("dang 0") << 0 << u"0"_s << int(ShareCheck::BadAmount);
    QTest::newRow("percent 100") << 1 << u"100"_s << int(ShareCheck::Ok);
    QTest::newRow("percent 0.5") << 1 << u"0.5"_s << int(ShareCheck::Ok);
    QTest::newRow("percent 101") << 1 << u"101"_s << int(ShareCheck::BadAmount);
    QTest::newRow("malformed") << 1 << u"1.2.3"_s << int(ShareCheck::BadAmount);
    QTest::newRow("empty amount") << 0 << QString() << int(ShareCheck::Ok);
    QTest::newRow("no type") << -1 << u"3"_s << int(ShareCheck::NoShareType);
}

void tst_EntryRules::shareCheck()
{
    QFETCH(int, type);
    QFETCH(QString, amount);
    QFETCH(int, result);
    QCOMPARE(int(procShareTypeControl(type, amount)), result);
}

void tst_EntryRules::declarationKind_data()
{
    QTest::addColumn<QString>("followCode");
    QTest::addColumn<bool>("followNull");
    QTest::addColumn<int>("printType");
    QTest::addColumn<bool>("printNull");
    QTest::addColumn<int>("kind");
    // A null or empty follow code gives kind 0 whatever the print type. Otherwise print type 2
    // gives kind 1 and print type 3 gives kind 2, and a null print type falls back to 0.
    QTest::newRow("no follow code") << QString() << true << 2 << false << 0;
    QTest::newRow("empty follow code") << QString() << false << 3 << false << 0;
    QTest::newRow("replacement") << u"1"_s << false << 2 << false << 1;
    QTest::newRow("corrective") << u"1"_s << false << 3 << false << 2;
    QTest::newRow("kind missing") << u"1"_s << false << 0 << true << 0;
}

void tst_EntryRules::declarationKind()
{
    QFETCH(QString, followCode);
    QFETCH(bool, followNull);
    QFETCH(int, printType);
    QFETCH(bool, printNull);
    QFETCH(int, kind);
    QCOMPARE(declarationKindOnOpening(followCode, followNull, printType, printNull), kind);
    // `printTypeCode` is the kind plus one as text, so kind 2 gives "3". For -1 both the code and
    // the name are empty.
    QCOMPARE(printTypeCode(kind), QString::number(kind + 1));
    QCOMPARE(printTypeCode(-1), QString());
    QCOMPARE(declarationKindName(-1), QString());
}

void tst_EntryRules::phoneAndMobile_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A telephone prefix starting with 0 is refused with the prefix message, even after a leading
    // space, and the fax has its own prefix message. A one-digit prefix gets the invalid-number
    // message, while "21" passes.
    QTest::newRow("prefix 021") << u"preTel"_s << u"021"_s << u"پيش شماره تلفن را صحيح وارد نماييد"_s;
    QTest::newRow("prefix ' 021'") << u"preTel"_s << u" 021"_s << u"پيش شماره تلفن را صحيح وارد نماييد"_s;
    QTest::newRow("prefix 21") << u"preTel"_s << u"21"_s << QString();
    QTest::newRow("prefix 2") << u"preTel"_s << u"2"_s << u"شماره وارد شده نامعتبر است!"_s;
    QTest::newRow("fax prefix 0") << u"preFax"_s << u"0"_s << u"پيش شماره نمابر را صحيح وارد نماييد!"_s;
    // A number needs at least three digits; an empty number is accepted.
    QTest::newRow("number 12") << u"tel"_s << u"12"_s << u"شماره وارد شده نامعتبر است!"_s;
    QTest::newRow("number 123") << u"tel"_s << u"123"_s << QString();
    QTest::newRow("number empty") << u"tel"_s << QString() << QString();
    // Eight digits get the length message. Nine digits starting with 5 or 9 get the invalid-mobile
    // message, whose text ends with a space. Nine digits starting with 1 pass, and an empty mobile
    // passes.
    QTest::newRow("mobile 8") << u"mobile"_s << u"12345678"_s << u"شماره تلفن همراه کمتر از 11 رقم مي باشد!"_s;
    QTest::newRow("mobile 5...") << u"mobile"_s << u"512345678"_s << u"شماره تلفن همراه وارده نامعتبر است! "_s;
    QTest::newRow("mobile 9...") << u"mobile"_s << u"912345678"_s << u"شماره تلفن همراه وارده نامعتبر است! "_s;
    QTest::newRow("mobile 1...") << u"mobile"_s << u"123456789"_s << QString();
    QTest::newRow("mobile empty") << u"mobile"_s << QString() << QString();
}

void tst_EntryRules::phoneAndMobile()
{
    QFETCH(QString, which);
    QFETCH(QString, text);
    QFETCH(QString, message);
    std::optional<EntryMessage> m;
    if (which == u"preTel"_s)
        m = EntryInputRules::phonePrefixExit(text, false);
    else if (which == u"preFax"_s)
        m = EntryInputRules::phonePrefixExit(text, true);
    else if (which == u"tel"_s)
        m = EntryInputRules::phoneNumberExit(text);
    else
        m = EntryInputRules::mobileExit(text);
    // An absent message compares as an empty string, so an empty expected message means the input
    // was accepted.
    QCOMPARE(m ? m->text : QString(), message);
}

void tst_EntryRules::months()
{
    using M = EntryInputRules::MonthsCheck;
    // The contract time is trimmed and must be 1 to 12. A blank value gives EmptyError rather than
    // Refused.
    QCOMPARE(EntryInputRules::contractTimeExit(u"1"_s), M::Ok);
    QCOMPARE(EntryInputRules::contractTimeExit(u" 12 "_s), M::Ok);
    QCOMPARE(EntryInputRules::contractTimeExit(u"13"_s), M::Refused);
    QCOMPARE(EntryInputRules::contractTimeExit(u"0"_s), M::Refused);
    QCOMPARE(EntryInputRules::contractTimeExit(u"  "_s), M::EmptyError);
    // `periodMonthsRefused` applies the same 1 to 12 range but does not refuse an empty value.
    QVERIFY(EntryInputRules::periodMonthsRefused(u"13"_s));
    QVERIFY(EntryInputRules::periodMonthsRefused(u"0"_s));
    QVERIFY(!EntryInputRules::periodMonthsRefused(u"12"_s));
    QVERIFY(!EntryInputRules::periodMonthsRefused(QString()));
    // Only the text "0" counts as a zero area; "0.0" does not.
    QVERIFY(EntryInputRules::areaIsZero(u"0"_s));
    QVERIFY(!EntryInputRules::areaIsZero(u"0.0"_s));
}

void tst_EntryRules::doubleDash_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Dashes collapse pair by pair: three dashes give two (one pair becomes one, the third stays),
    // and four give two.
    QTest::newRow("two") << u"a--b"_s << u"a-b"_s;
    QTest::newRow("three keep two") << u"a---b"_s << u"a--b"_s;
    QTest::newRow("four") << u"a----b"_s << u"a--b"_s;
    QTest::newRow("one") << u"a-b"_s << u"a-b"_s;
}

void tst_EntryRules::doubleDash()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(EntryInputRules::collapseDoubleDash(in), out);
}

void tst_EntryRules::closeCheckOrder()
{
    using F = EntryInputRules::CloseField;
    // Starts with a first name of one space, which counts as missing, and empty last name, pre-fax
    // and pre-tel. Each step fills the field just reported, so the order shows as first name, last
    // name, pre-fax, pre-tel, after which `closeChecks` returns nothing.
    EntryInputRules::CloseIdentity id {u" "_s, QString(), QString(), u"1"_s, QString(), u"1"_s};
    QCOMPARE(EntryInputRules::closeChecks(id)->field, F::FirstName);
    id.firstName = u"a"_s;
    QCOMPARE(EntryInputRules::closeChecks(id)->field, F::LastName);
    id.lastName = u"b"_s;
    // The fax pair is looked at before the telephone pair.
    QCOMPARE(EntryInputRules::closeChecks(id)->field, F::PreFax);
    // The reported entry carries a message with a title as well as the field.
    QCOMPARE(EntryInputRules::closeChecks(id)->message.title, u"توجه "_s);
    id.preFax = u"21"_s;
    QCOMPARE(EntryInputRules::closeChecks(id)->field, F::PreTel);
    id.preTel = u"21"_s;
    QVERIFY(!EntryInputRules::closeChecks(id));
}

void tst_EntryRules::headerControls()
{
    TestEnvironment env;
    TdmTaxreturn dm;
    TClientDataSet &e = dm.qEstate;
    // The record is opened and put into edit mode before `applyControls` writes to it. ResField5
    // and QMinorChild are preset so the test can show which values are cleared and which are left
    // alone.
    e.open();
    e.edit();
    e.setValue(u"ResField5", u"111"_s);
    e.setValue(u"QMinorChild", 1);
    HeaderControls c;
    c.postCode1 = u"13167"_s;
    c.preTel = u"21"_s;
    c.mobile = QString();
    // A partly typed date is zero-padded, so "1397/1 /1 " becomes 1397/01/01. The untouched mask
    // only loses its trailing spaces.
    c.fromDate = u"1397/1 /1 "_s;
    c.toDate = u"13  /  /  "_s;
    c.justIncome = 1;
    c.rentType = 2;
    // These are four help rows, given as flags and types per row. Row 1 is stored as given (flag
    // 0, type -1), and row 4 as given (flag 1, type 0). Row 2 has a type but no flag.
    c.helpFlag = {0, -1, -1, 1};
    c.helpType = {-1, 2, -1, 0};
    c.directorateIndex = 0;
    c.officeCode = u"77"_s;
    c.declarationKind = 0;
    c.versionNo = HeaderSave::programVersion();
    // `applyControls` returns the directorate code. EdareKolCode stores it as a number, and Hoze
    // stores it followed by the office code "77".
    const QString code = HeaderSave::applyControls(e, c);
    QVERIFY(!code.isEmpty());
    QCOMPARE(e.asString(u"WorkPlacePostCode1"), u"13167"_s);
    // A two-digit prefix "21" is stored with a leading zero. The empty fax and mobile stay empty.
    QCOMPARE(e.asString(u"TaxPayerPreTel"), u"021"_s);
    QCOMPARE(e.asString(u"TaxPayerPreFax"), QString());
    QCOMPARE(e.asString(u"TaxPayerCellPhone"), QString());
    QCOMPARE(e.asString(u"FromDate"), u"1397/01/01"_s);
    QCOMPARE(e.asString(u"ToDate"), u"13  /  /"_s);
    QCOMPARE(e.asInteger(u"QJustIncomeFlag"), 1);
    QCOMPARE(e.asInteger(u"QMinorChild"), 1); // neither button: unchanged
    QCOMPARE(e.asInteger(u"TaxReturnRentType"), 2);
    QCOMPARE(e.asInteger(u"HelpFlag1"), 0);
    QCOMPARE(e.asInteger(u"HelpType1"), -1);
    QCOMPARE(e.asInteger(u"HelpType2"), 3); // no manner: row not stored
    QCOMPARE(e.asInteger(u"HelpFlag4"), 1);
    QCOMPARE(e.asInteger(u"HelpType4"), 0);
    QCOMPARE(e.asInteger(u"WorkPlaceProvince1"), 32); // no province chosen: unchanged
    QCOMPARE(e.asInteger(u"EdareKolCode"), code.toInt());
    QCOMPARE(e.asString(u"Hoze"), code + u"77"_s);
    // The preset "111" in ResField5 is emptied and ResField8 is set to "1". PrintType 1 is
    // `printTypeCode` of kind 0.
    QCOMPARE(e.asString(u"ResField5"), QString());
    QCOMPARE(e.asString(u"ResField8"), u"1"_s);
    QCOMPARE(e.asInteger(u"PrintType"), 1);
    QCOMPARE(e.asString(u"VersionNo"), u"1.0.0.1"_s);
}

void tst_EntryRules::coloursFromThePlatformValues_data()
{
    // The design gives its colours as the platform's values, blue in the high byte.
    QTest::addColumn<unsigned>("designValue");
    QTest::addColumn<unsigned>("rgb");
    QTest::newRow("inactive") << 0xE6FFFFu << InactiveColorRgb;
    QTest::newRow("error") << 0xC1C1FFu << ErrorColorRgb;
    QTest::newRow("locked identity") << 0xEBEBEBu << LockedIdentityColorRgb;
    QTest::newRow("help box") << 0xE9FCFEu << HelpBoxColorRgb;
    QTest::newRow("discount in tax") << 0xD0C2B9u << ShareTotalColorRgb;
    QTest::newRow("share error") << 0xAEAFFFu << ShareErrorColorRgb;
}

void tst_EntryRules::coloursFromThePlatformValues()
{
    QFETCH(unsigned, designValue);
    QFETCH(unsigned, rgb);
    // The design colour is read with the low byte as red, the middle byte as green and the high
    // byte as blue. For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12. `QRgb` keeps
    // red in the higher byte, so each constant must be the byte-swapped design value.
    const QColor design(int(designValue & 0xFF), int((designValue >> 8) & 0xFF), int((designValue >> 16) & 0xFF));
    QCOMPARE(QColor(QRgb(rgb)), design);
}

QTEST_GUILESS_MAIN(tst_EntryRules)
#include "tst_EntryRules.moc"
