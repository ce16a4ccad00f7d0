#pragma once

#include <QString>

// Solar (Persian calendar) dates as the declaration holds them: "yyyy/mm/dd", positions 1-based
// in the comments below. An untouched date edit shows HelperText::kEmptyDateText ("13  /  /  "),
// which counts as no date.

// Month (characters 6-7) 1..12 and day (9-10) 1..31 in months 1-6, 1..30 in months 7-12; the
// text must have at least 10 characters and no blank. Day 30 of month 12 is accepted in every
// year; the year is not checked. Characters other than 0-9 in the month or day make it false.
bool IsValidSolarDate(QStringView text);

// The message CheckTaxYearDate would show for the date (empty when it accepts it): the year
// (characters 1-4, compared as text) must not come after lastYear and the date must be valid.
QString TaxYearDateError(QStringView text, int lastYear);
// Checks a date typed on the form against the last accepted tax year (setting TaxYearLast) and
// shows the message through the prompter when it refuses it.
bool CheckTaxYearDate(QStringView text);

// Pads the parts of a date typed with blanks: a two-digit year gets "13" in front, a one-digit
// month or day above 0 gets a "0". The empty text comes back unchanged.
QString PadSolarDate(const QString &text);
// The empty-date text when the year's last two digits, the month or the day is missing;
// otherwise the date, padded when it holds a blank.
QString NormalizeDateText(const QString &text);

// The year (characters 1-4) lies between the accepted tax years of the settings (TaxYearFirst,
// TaxYearLast), compared as text.
bool IsInTaxYearRange(QStringView text);
bool IsInTaxYearRange(QStringView text, int firstYear, int lastYear);
