/*
 * Checks identifiers and free text for the entry forms, and turns the postal-code and
 * person-identifier checks into HelperText messages. Every test reads only ASCII 0-9, and digit
 * values come from subtracting '0'. Each check-digit routine tests length and digits before it
 * calls digitAt. PersonIdError picks a check from the person type and nationality. The postal-code
 * message functions apply part of the IsValidPostalCode rules to one half or to both halves as
 * typed.
 */
#include "common/Identifiers.h"

#include "common/Cp1256.h"
#include "common/HelperText.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// There is no range or digit check here. Callers index only inside a text already found to be all
// digits, so the result is 0-9.
int digitAt(QStringView s, qsizetype i)
{
    return s[i].unicode() - u'0';
}

// True when every character equals the first one. The empty text does not count as repeated, so
// callers test for emptiness themselves.
bool isRepeatedDigit(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c != s.front())
            return false;
    }
    return true;
}

} // namespace

bool IsAllDigits(QStringView text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// The first nine digits are weighted 10 down to 2, and the sum is taken mod 11. A remainder of 0
// or 1 must equal the check digit itself; any other remainder r needs 11 - r. Example 0012345679:
// 8+14+18+20+20+18+14 = 112, and 112 mod 11 = 2, so the check digit must be 9.
bool CheckNationalCode(QStringView code)
{
    if (code.size() != 10 || !IsAllDigits(code) || isRepeatedDigit(code))
        return false;
    int s = 0;
    for (int i = 0; i < 9; ++i)
        s += (10 - i) * digitAt(code, i);
    const int r = s % 11;
    const int c = digitAt(code, 9);
    return r < 2 ? c == r : c == 11 - r;
}

bool CheckLegalNationalId(QStringView id)
{
    if (id.size() != 11 || !IsAllDigits(id))
        return false;
    static constexpr int kWeights[10] = {29, 27, 23, 19, 17, 29, 27, 23, 19, 17};
    // The tenth digit plus 2 is added to each of the first ten digits before weighting, so it
    // shifts the whole sum, not only its own term.
    const int t = digitAt(id, 9) + 2;
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += (digitAt(id, i) + t) * kWeights[i];
    int r = s % 11;
    // A remainder of 10 cannot be a single check digit, so it folds onto 0.
    if (r == 10)
        r = 0;
    return r == digitAt(id, 10);
}

bool CheckForeignNationalCode(QStringView code)
{
    if (code.isEmpty() || !IsAllDigits(code))
        return false;
    // A one-digit code has an empty body, a sum of 0 and a check of 0, so at that length only "0"
    // passes.
    const QStringView body = code.first(code.size() - 1);
    int sum = 0;
    bool doubled = true; // the rightmost digit of the body is doubled
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        int v = digitAt(body, i);
        if (doubled) {
            v *= 2;
            // Doubled digits are even, so this test catches 10-18 and maps them to their digit
            // sums 1-9.
            if (v >= 9)
                v -= 9;
        }
        sum += v;
        doubled = !doubled;
    }
    // Example "59": the body '5' doubled gives 10, minus 9 gives 1. The sum is 1, so the check is
    // (10 - 1) mod 10 = 9, which matches the last digit.
    const int check = (10 - sum % 10) % 10;
    return check == digitAt(code, code.size() - 1);
}

bool IsValidPostalCode(QStringView code)
{
    const QStringView trimmed = code.trimmed();
    if (trimmed.isEmpty() || !IsAllDigits(code) || trimmed.size() != 10)
        return false;
    const QStringView firstFive = code.first(5);
    if (firstFive.contains(u'0') || firstFive.contains(u'2'))
        return false;
    // Index 4 is the fifth digit and index 5 the sixth. The code is all digits with a trimmed
    // length of 10, so both places exist.
    if (code[4] == u'5' || code[5] == u'0')
        return false;
    return !isRepeatedDigit(code);
}

bool IsValidMobileStart(QStringView text)
{
    return text.startsWith(u'1') || text.startsWith(u'3');
}

bool IsValidTextChars(QStringView text, int mode)
{
    // Any mode other than 0 or 1 accepts only the empty text, before any character is looked at.
    if (mode != 0 && mode != 1)
        return text.isEmpty();
    for (QChar c : text) {
        const int byte = Cp1256::byteOfChar(c);
        if (byte < 0)
            return false;
        // The switch compares the code-page byte, not the character, so each quoted character
        // stands for its ASCII byte value.
        switch (byte) {
        case '$':
        case ',':
        case '?':
        case 191: return false;
        case '.':
        case 135:
        case 140:
        case 178:
        case 179:
        case 180:
            // These bytes are refused in mode 0 only; mode 1 lets them through.
            if (mode == 0)
                return false;
            break;
        default: break;
        }
    }
    return true;
}

QString PostalCodeHalfError(QStringView firstHalf)
{
    if (firstHalf.isEmpty())
        return {};
    if (firstHalf.size() != 5)
        return HelperText::kMsgPostalTooShort.toString();
    // Only a five-character half reaches this test. It is accepted when its fifth character is not
    // 5, it holds no 0 or 2, and every character is a digit; anything else gets the first-half
    // message.
    if (firstHalf[4] != u'5' && !firstHalf.contains(u'0') && !firstHalf.contains(u'2') && IsAllDigits(firstHalf))
        return {};
    return HelperText::kMsgPostalFirstHalf.toString();
}

QString PostalCodeError(QStringView firstHalf, QStringView secondHalf)
{
    const QString t = firstHalf.toString() + secondHalf.toString();
    // Two empty halves give no message. Any total other than ten characters gets the too-short
    // message, even when the total is longer.
    if (t.isEmpty())
        return {};
    if (t.size() != 10)
        return HelperText::kMsgPostalTooShort.toString();
    // Digits only as well: the key filters keep others out, but a pasted or stored text may not.
    if (t[4] != u'5' && t[5] != u'0' && IsAllDigits(t))
        return {};
    return HelperText::kMsgPostalInvalid.toString();
}

// The checks run in order: an empty id gives no message, a missing person type asks for one, then
// comes the check for the type and nationality. A natural person with neither nationality value,
// or any other type value, gets no message.
QString PersonIdError(QStringView id, int personType, int nationality)
{
    if (id.isEmpty())
        return {};
    if (personType == ptNone)
        return HelperText::kMsgChoosePersonType.toString();
    if (personType == ptNatural && nationality == natIranian && !CheckNationalCode(id))
        return HelperText::kMsgInvalidNationalCode.toString();
    if (personType == ptLegal && !CheckLegalNationalId(id))
        return HelperText::kMsgInvalidLegalId.toString();
    if (personType == ptNatural && nationality == natForeign && !CheckForeignNationalCode(id))
        return HelperText::kMsgInvalidForeignCode.toString();
    return {};
}
