/*
 * Turns the row's choices into a RowControlDecision for the entry form: which table-3 edits are
 * enabled, their colour, and whether their text is emptied or zeroed. rowControl works in steps by
 * contract type, use, heritage answer, rent type and the over-three-units rule. Each step calls
 * set, which overwrites only the parts it names, so a later step wins over an earlier one for the
 * same line. The two public variants share rowControl and differ only in emptying and the
 * rent-total recompute. The remaining functions are independent checks and mappings for use
 * combinations, ownership shares and the declaration kind.
 */
#include "entry/ControlStateRules.h"

using namespace Qt::StringLiterals;

namespace {

// enabled -1, Colour::Keep and TextChange::Keep leave what an earlier step decided.
void set(RowControlDecision &d, RowEdit l, int enabled, Colour colour, TextChange text = TextChange::Keep)
{
    LineState &s = d[l];
    if (enabled >= 0)
        s.enabled = enabled;
    if (colour != Colour::Keep)
        s.colour = colour;
    if (text != TextChange::Keep)
        s.text = text;
}

// Emptied (when emptying), disabled and marked as not applying.
void off(RowControlDecision &d, RowEdit l, bool emptying)
{
    set(d, l, 0, Colour::Inactive, emptying ? TextChange::Empty : TextChange::Keep);
}

// Enabling never changes the text, so a stored amount survives.
void on(RowControlDecision &d, RowEdit l)
{
    set(d, l, 1, Colour::White);
}

RowControlDecision rowControl(const RowChoices &row, bool emptying)
{
    using L = RowEdit;
    RowControlDecision d;
    // Any rent type other than 0 or 1, including -1 for nothing chosen, disables the 14 lines and
    // returns early. Colours, text, manner and captions stay Keep.
    if (row.rentType != 0 && row.rentType != 1) {
        for (RowEdit l : ActCalculateLines())
            set(d, l, 0, Colour::Keep);
        return d;
    }
    // The baseline for a known rent type: all 14 lines enabled. The steps below switch lines off.
    for (RowEdit l : ActCalculateLines())
        set(d, l, 1, Colour::Keep);

    const int k = row.contractType;
    // Rent (1) and free (3) contracts have no deposit lines. The costs line goes off only for free
    // contracts.
    if (k == 1 || k == 3) {
        off(d, L::MortgagePrice, emptying);
        off(d, L::IncomeOfMortgage, emptying);
        if (k == 3)
            off(d, L::PaidCostByRenter, emptying);
        else
            set(d, L::PaidCostByRenter, 1, Colour::Keep);
    } else {
        on(d, L::MortgagePrice);
        on(d, L::IncomeOfMortgage);
        on(d, L::PaidCostByRenter);
    }
    // The costs edit is white after this step; only the free case below marks it again.
    set(d, L::PaidCostByRenter, -1, Colour::White);

    // Full deposit disables the manner combo and the rent-in-period line. It forces the
    // full-deposit manner only when emptying.
    if (k == 0) {
        if (emptying)
            d.renetSelection = RenetSelection::FullDeposit;
        d.renetEnabled = 0;
        off(d, L::RentPriceInPeriod, emptying);
    } else if (k == 3) {
        // A free contract clears the manner only when emptying, and it leaves the combo enabled.
        if (emptying)
            d.renetSelection = RenetSelection::Clear;
        d.renetEnabled = 1;
        // Nothing is received for a free lease: the line holds a typed zero.
        set(d, L::RentPriceInPeriod, 0, Colour::Inactive, emptying ? TextChange::Zero : TextChange::Keep);
        off(d, L::PaidCostByRenter, emptying);
    } else {
        // Entering the page or changing the rent type must not wipe a manner the user chose;
        // only the full-deposit manner left over from a full-deposit contract no longer fits.
        if (emptying)
            d.renetSelection = RenetSelection::ClearFullDeposit;
        d.renetEnabled = 1;
        on(d, L::RentPriceInPeriod);
        on(d, L::PaidCostByRenter);
    }

    // The article-55 line applies only to a first-hand row in residential use (useType 0).
    if (row.rentType == 0 && row.useType == 0)
        on(d, L::PaidRentM55);
    else
        off(d, L::PaidRentM55, emptying);

    if (row.rentType == 0 && row.relicAnswer == 1)
        on(d, L::ExemptionNationalRelic);
    else
        off(d, L::ExemptionNationalRelic, emptying);

    // First-hand rows empty line h without changing its enabled state. Subleases instead empty the
    // computed lines m, n, p and q.
    if (row.rentType == 0) {
        on(d, L::LeasedLand);
        on(d, L::ConstructionByRenter);
        off(d, L::PaymentsForLeased, emptying);
        if (emptying)
            set(d, L::RentMinusPayment, -1, Colour::Keep, TextChange::Empty);
    } else {
        on(d, L::PaymentsForLeased);
        off(d, L::LeasedLand, emptying);
        if (emptying) {
            for (L l : {L::DiscountSum, L::IncomeRentNpure, L::PureIncome, L::CostReceiptRent})
                set(d, l, -1, Colour::Keep, TextChange::Empty);
        }
        off(d, L::ConstructionByRenter, emptying);
    }

    // The over-three-units exemption is for residential first-hand rows small enough for the
    // consumption pattern; elsewhere it does not apply, whatever the user changed last.
    const bool over3
        = row.rentType != 1 && row.useType <= 0 && row.contractType != 3 && Over3UnitAllowed(row.area, row.cityCode);
    // useType <= 0 also admits -1, for no use chosen. For example, 80 m2 in city 82 fails (more
    // than 75), but 80 m2 in city 1 passes (at most 100).
    if (over3)
        on(d, L::ExemptionOver3Unit);
    else
        off(d, L::ExemptionOver3Unit, emptying);

    // Captions follow the rent type, which by this point is 0 or 1.
    d.captions = captionModeForRentType(row.rentType);
    return d;
}

} // namespace

const std::array<RowEdit, 14> &ActCalculateLines()
{
    using L = RowEdit;
    static const std::array<RowEdit, 14> lines = {L::MortgagePrice, L::IncomeOfMortgage, L::RentPriceInPeriod,
        L::RentFurniturePrice, L::PaidCostByRenter, L::PaymentsForLeased, L::LeasedLand, L::ExemptionOver3Unit,
        L::PaidRentM55, L::ConstructionByRenter, L::Exemption, L::DiscountInTax, L::ExemptionNationalRelic, L::PaidTax};
    return lines;
}

RowControlDecision procGhardadEjareTypeControl(const RowChoices &row)
{
    RowControlDecision d = rowControl(row, true);
    // The recompute is requested only when a full decision was made, which rowControl makes only
    // for rent types 0 and 1.
    if (row.rentType == 0 || row.rentType == 1)
        d.recomputeRentSum = true;
    return d;
}

RowControlDecision procGhardadEjareTypeControlWithoutEmptyText(const RowChoices &row)
{
    return rowControl(row, false);
}

CaptionMode captionModeForRentType(int rentType)
{
    if (rentType == 0)
        return CaptionMode::FirstHand;
    if (rentType == 1)
        return CaptionMode::Sublease;
    return CaptionMode::All;
}

bool isLargeCityForOver3Unit(int cityCode)
{
    // Tehran (82) and the four other cities whose consumption pattern allows 75 m2.
    return cityCode == 6 || cityCode == 45 || cityCode == 82 || cityCode == 123 || cityCode == 185;
}

bool Over3UnitAllowed(int area, int cityCode)
{
    // Both bounds include the limit: 75 m2 in city 82 is allowed, 76 m2 is not.
    if (isLargeCityForOver3Unit(cityCode))
        return area <= 75;
    return area <= 100;
}

bool over3UnitEditAllowedAfterArea(int area, int cityCode)
{
    return Over3UnitAllowed(area, cityCode);
}

bool Control_NoeKarbari_MoredEstefade(int userTypeIndex, int useTypeIndex)
{
    // If either side has nothing chosen, the combination passes. It fails only when the documented
    // use is not 0 and the actual use is 0.
    if (userTypeIndex < 0 || useTypeIndex < 0)
        return true;
    return !(userTypeIndex != 0 && useTypeIndex == 0);
}

QString useCombinationMessage()
{
    return u"اگر نوع کاربري مسکوني نباشد، مورد استفاده نيز نمي تواند مسکوني باشد."_s;
}

ShareCheck procShareTypeControl(int shareTypeIndex, const QString &amountText)
{
    // The share type is checked first. With a valid type, an empty amount passes.
    if (shareTypeIndex != 0 && shareTypeIndex != 1)
        return ShareCheck::NoShareType;
    const QString t = amountText.trimmed();
    if (t.isEmpty())
        return ShareCheck::Ok;
    bool ok = false;
    const double v = t.toDouble(&ok);
    const double limit = shareTypeIndex == 0 ? 6.0 : 100.0;
    // !(v > 0.0) rejects zero, negatives and NaN. The upper limit is 6 for share type 0 and 100
    // for type 1, so "7" with type 0 gives BadAmount.
    if (!ok || !(v > 0.0) || v > limit)
        return ShareCheck::BadAmount;
    return ShareCheck::Ok;
}

QString shareAmountMessage()
{
    return u"لطفا سهم مالکيت موجر را صحيح وارد نماييد!"_s;
}

QString shareTypeMessage()
{
    return u"لطفا نوع سهم مالکيت را انتخاب نماييد!"_s;
}

int declarationKindOnOpening(const QString &resField5, bool resField5Null, int printType, bool printTypeNull)
{
    // An empty or null resField5 means kind 0 whatever the print type. Otherwise print type 2 maps
    // to 1, print type 3 maps to 2, and anything else, including null, maps to 0.
    if (resField5Null || resField5.isEmpty())
        return 0;
    if (!printTypeNull && printType == 2)
        return 1;
    if (!printTypeNull && printType == 3)
        return 2;
    return 0;
}

QString printTypeCode(int kindIndex)
{
    // Codes are the kind index plus one, so the codes "2" and "3" read back through
    // declarationKindOnOpening as kinds 1 and 2.
    switch (kindIndex) {
    case 0: return u"1"_s;
    case 1: return u"2"_s;
    case 2: return u"3"_s;
    default: return {};
    }
}

QString declarationKindName(int kindIndex)
{
    switch (kindIndex) {
    case 0: return u"اصلي"_s;
    case 1: return u"جايگزين"_s;
    case 2: return u"اصلاحي"_s;
    default: return {};
    }
}
