/*
 * Rounds ties to even and works out the rent tax and the rate discount in long double, with each
 * rate widened from its double value so the amounts match the administration's to the rial.
 */
#include "common/TaxFormulas.h"

#include <cmath>

long double RoundHalfEven(long double value)
{
    if (!std::isfinite(value))
        return value;
    // round() goes away from zero; correct the exact halves towards the even neighbour.
    const long double away = std::round(value);
    // Only exact halves differ: 2.5 rounds away to 3, which is odd, so 2 is returned; -2.5 rounds
    // to -3, and the step towards zero gives -2.
    if (std::fabs(away - value) == 0.5L) {
        const long double toward = away - std::copysign(1.0L, value);
        return std::fmod(away, 2.0L) == 0 ? away : toward;
    }
    return away;
}

long double ProgressiveRentTax(long double income)
{
    // The rates as doubles, widened: not the extended constants 0.15L etc.
    const long double r1 = static_cast<long double>(0.15);
    const long double r2 = static_cast<long double>(0.2);
    const long double r3 = static_cast<long double>(0.25);
    const long double b1 = 500000000.0L;
    const long double b2 = 1000000000.0L;
    // Each bracket bound is inclusive. Example: 600,000,000 gives 75,000,000 + 100,000,000 x 0.2 =
    // 95,000,000.
    if (income <= 0)
        return 0;
    if (income <= b1)
        return RoundHalfEven(income * r1);
    if (income <= b2)
        return RoundHalfEven(b1 * r1 + (income - b1) * r2);
    return RoundHalfEven(b1 * r1 + b1 * r2 + (income - b2) * r3);
}

long double RateDiscountByRatio(double ratio, long double amount)
{
    double factor = 0;
    // The first threshold the ratio falls below sets the factor: 0.25 gives 2 %, so an amount of
    // 1,000,000 gives 20,000.
    if (ratio < 0.1)
        return 0;
    if (ratio < 0.2)
        factor = 0.01;
    else if (ratio < 0.3)
        factor = 0.02;
    else if (ratio < 0.4)
        factor = 0.03;
    else if (ratio < 0.5)
        factor = 0.04;
    else
        factor = 0.05;
    return RoundHalfEven(amount * static_cast<long double>(factor));
}
