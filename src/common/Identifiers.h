#pragma once

#include <QString>

// Tests of identifiers and free text. They read digits 0-9 only: any other character where a
// digit is expected makes the test false (a typed or imported character never throws).

// National code of a natural person: 10 digits, not one digit repeated, check digit mod 11.
bool CheckNationalCode(QStringView code);
// National identifier of a legal person: 11 digits with the weighted check digit.
bool CheckLegalNationalId(QStringView id);
// Comprehensive code of a foreign national: any number of digits, the last a Luhn check digit.
bool CheckForeignNationalCode(QStringView code);
// Postal code: 10 digits; no 0 or 2 in the first five, the fifth not 5, the sixth not 0, not one
// digit repeated.
bool IsValidPostalCode(QStringView code);
// The nine digits of a mobile number after its fixed "09" start with 1 or 3.
bool IsValidMobileStart(QStringView text);
// Every character is 0-9; the empty text counts as all digits.
bool IsAllDigits(QStringView text);
// Free text without the characters the administration refuses. Mode 0: no "$" "," "." "?" and
// none of the code-page bytes 135, 140, 178, 179, 180, 191; mode 1: no "$" "," "?" and no byte
// 191; other modes accept only the empty text. A character the code page cannot hold is refused
// as well, because the text could not be stored or sent.
bool IsValidTextChars(QStringView text, int mode);

// Message of the first half of a postal code when leaving it; empty when it is accepted
// (or empty).
QString PostalCodeHalfError(QStringView firstHalf);
// Message of the whole postal code when leaving its second half; empty when accepted (or empty).
QString PostalCodeError(QStringView firstHalf, QStringView secondHalf);

// Person types and nationalities as the identity combos give them.
enum PersonType { ptNone = 0, ptNatural = 1, ptLegal = 2 };
enum Nationality { natIranian = 0, natForeign = 1 };
// Message for a person's identifier; empty when it is accepted (or empty).
QString PersonIdError(QStringView id, int personType, int nationality);
