#pragma once

#include <QString>

#include <array>

// Decisions of the entry form about which controls apply to the choices made so far. They
// take the form's state as values and say what the controls should become; the form applies
// them to its widgets. Choice codes are combo positions, -1 when nothing is chosen.

// The amount edits of table 3 that the row's rent type, contract type and use switch on and
// off, plus the computed lines the row control state empties.
enum class RowEdit {
    MortgagePrice, // a   deposit
    IncomeOfMortgage, // b   rent equivalent of the deposit
    RentPriceInPeriod, // c   rent received in the period
    RentFurniturePrice, // d   furniture and machinery rent
    PaidCostByRenter, // e   costs paid by the tenant
    PaymentsForLeased, // g   payments for the leased property (sublease)
    RentMinusPayment, // h   difference received - paid (sublease)
    LeasedLand, // i   land rent under note 7
    ExemptionOver3Unit, // l   over-three-units exemption
    DiscountSum, // m   deductions total
    IncomeRentNpure, // n   gross rent income
    PaidRentM55, // o   rent paid under article 55
    PureIncome, // p   net income
    CostReceiptRent, // q   25 % allowance
    ConstructionByRenter, // r   construction by the tenant
    Exemption, // t   exemptions total
    DiscountInTax, // x   discount in tax
    ExemptionNationalRelic, // y   national-heritage exemption
    PaidTax, // z2  tax paid
    Count
};
inline constexpr int RowEditCount = int(RowEdit::Count);

enum class Colour { Keep, White, Inactive };
enum class TextChange { Keep, Empty, Zero };

struct LineState {
    int enabled = -1; // -1 keep, 0 disabled, 1 enabled
    Colour colour = Colour::Keep;
    TextChange text = TextChange::Keep;
};

// The captions of table 3 that follow the row's rent type.
enum class CaptionMode { Keep, FirstHand, Sublease, All };

// The manner of receiving rent as the contract type leaves it: the full-deposit manner forced,
// nothing, or any manner but the full-deposit one (a choice that fits a rent contract stays).
enum class RenetSelection { Keep, FullDeposit, Clear, ClearFullDeposit };

struct RowControlDecision {
    std::array<LineState, RowEditCount> lines {};
    RenetSelection renetSelection = RenetSelection::Keep;
    int renetEnabled = -1; // -1 keep, 0 disabled, 1 enabled
    CaptionMode captions = CaptionMode::Keep;
    bool recomputeRentSum = false; // run the received-rent total's change afterwards

    const LineState &operator[](RowEdit l) const { return lines[size_t(l)]; }
    LineState &operator[](RowEdit l) { return lines[size_t(l)]; }
};

struct RowChoices {
    int rentType = -1; // RowRentType: 0 first-hand, 1 sublease
    int contractType = -1; // RowContractType: 0 full deposit, 1 rent, 2 deposit and rent, 3 free
    int useType = -1; // RowUseType: 0 residential ... 15 refused choice
    int relicAnswer = -1; // RowRelicAnswer: 0 no, 1 yes
    int area = 0; // RowArea, whole square metres
    int cityCode = 0; // RowCityCode
};

// The lines ActCalculate enables and NotActCalculate disables.
const std::array<RowEdit, 14> &ActCalculateLines();

// procGhardadEjareTypeControl: the control state of the current row, emptying the lines
// that no longer apply (the over-three-units exemption among them).
RowControlDecision procGhardadEjareTypeControl(const RowChoices &row);
// procGhardadEjareTypeControlWithoutEmptyText: the same enabling and colouring for showing a
// row, which never changes a stored amount.
RowControlDecision procGhardadEjareTypeControlWithoutEmptyText(const RowChoices &row);

// SetEnableStatusEjareText: the caption mode for a rent type.
CaptionMode captionModeForRentType(int rentType);

// The over-three-units exemption holds for at most 75 m2 in the five large cities and at most
// 100 m2 elsewhere.
bool Over3UnitAllowed(int area, int cityCode);
bool isLargeCityForOver3Unit(int cityCode);

// The over-three-units edit after the row's area changed (enabled and white, or emptied,
// disabled and inactive).
bool over3UnitEditAllowedAfterArea(int area, int cityCode);

// Control_NoeKarbari_MoredEstefade: a use by the documents other than residential cannot go
// with a residential actual use.
bool Control_NoeKarbari_MoredEstefade(int userTypeIndex, int useTypeIndex);
QString useCombinationMessage();

// procShareTypeControl.
enum class ShareCheck { Ok, BadAmount, NoShareType };
ShareCheck procShareTypeControl(int shareTypeIndex, const QString &amountText);
QString shareAmountMessage();
QString shareTypeMessage();

// Declaration kind of the kind combo: 0 initial, 1 replacement, 2 corrective.
int declarationKindOnOpening(const QString &resField5, bool resField5Null, int printType, bool printTypeNull);
// The codes the header save writes for a kind ("1", "2", "3"); empty for no selection.
QString printTypeCode(int kindIndex);
QString declarationKindName(int kindIndex);

// Colours of the form, as the platform's RGB values.
inline constexpr unsigned InactiveColorRgb = 0xFFFFE6; // light cream
inline constexpr unsigned ErrorColorRgb = 0xFFC1C1; // light red
inline constexpr unsigned LockedIdentityColorRgb = 0xEBEBEB; // light grey
inline constexpr unsigned WhiteColorRgb = 0xFFFFFF;
inline constexpr unsigned HelpBoxColorRgb = 0xFEFCE9;
inline constexpr unsigned ShareTotalColorRgb = 0xB9C2D0;
inline constexpr unsigned ShareErrorColorRgb = 0xFFAFAE;
