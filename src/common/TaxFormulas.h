#pragma once

// The tax schedule and the rate discount. Amounts are whole rials in 80-bit extended
// precision; the rates are the nearest double values of their decimal constants, so results
// agree to the rial with the amounts the administration computes (10 rials give a tax of 1:
// 10 x 0.15 lies just below 1.5 in binary).

// Nearest whole number, ties to the even neighbour, whatever the current rounding mode.
long double RoundHalfEven(long double value);

// 15 % up to 500,000,000; 20 % of the part up to 1,000,000,000; 25 % of the part above;
// nothing for a non-positive income. Rounded, ties to even.
long double ProgressiveRentTax(long double income);

// Discount on the tax rate by the increase ratio r (0.1 = 10 %): 1 % of the amount from 0.1,
// 2 % from 0.2, ... 5 % from 0.5; nothing below 0.1. Rounded, ties to even.
long double RateDiscountByRatio(double ratio, long double amount);
