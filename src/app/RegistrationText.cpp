#include "app/RegistrationText.h"

#include "common/Cp1256.h"
#include "common/ReferenceTables.h"
#include "data/TClientDataSet.h"

using namespace Qt::StringLiterals;

namespace RegistrationText {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The text between an opening single quote and its closing one, '' standing for one quote;
// an unclosed quote runs to the end. Empty when the element does not start with a quote.
QString quotedInner(const QString &element)
{
    if (!element.startsWith(u'\''))
        return {};
    QString inner;
    for (qsizetype i = 1; i < element.size(); ++i) {
        const QChar c = element[i];
        if (c == u'\'') {
            if (i + 1 < element.size() && element[i + 1] == u'\'') {
                inner += u'\'';
                ++i;
                continue;
            }
            break;
        }
        inner += c;
    }
    return inner;
}

} // namespace

QStringList Elements(QStringView text)
{
    // A NUL ends the text, as it ended the strings the service's texts were made for.
    if (const qsizetype nul = text.indexOf(u'\0'); nul >= 0)
        text = text.left(nul);

    QStringList raw;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        while (pos < n && (text[pos] == u' ' || isLineBreak(text[pos])))
            ++pos;
        const qsizetype start = pos;
        QChar quote; // null while outside quotes
        while (pos < n) {
            const QChar c = text[pos];
            if (quote.isNull() && (c == u',' || isLineBreak(c)))
                break;
            if (c == u'\'' || c == u'"') {
                if (quote.isNull())
                    quote = c;
                else if (quote == c)
                    quote = QChar();
            }
            ++pos;
        }
        if (pos > start)
            raw.append(text.sliced(start, pos - start).toString());
        ++pos; // past the separator
    }

    QStringList elements;
    elements.reserve(raw.size());
    for (const QString &element : raw) {
        const QString inner = quotedInner(element);
        elements.append((inner.isEmpty() ? element : inner).trimmed());
    }
    return elements;
}

bool IsSkipped(const QString &element)
{
    return element == u"''"_s;
}

QString BirthDateText(const QString &element)
{
    const QString digits = Cp1256::normalizeDigits(element);
    bool allDigits = digits.size() == 8;
    for (QChar c : digits)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (!allDigits)
        return element;
    return digits.left(4) + u'/' + digits.sliced(4, 2) + u'/' + digits.sliced(6, 2);
}

bool FillEstate(const QStringList &elements, TClientDataSet &qEstate, QString &searchPostalCode)
{
    if (elements.size() < RequiredElements)
        return false;

    // The service may send the Persian yeh and Persian digits, which the stored code page
    // cannot hold.
    const auto text
        = [&](int position) { return Cp1256::normalizePersianText(Cp1256::normalizeDigits(elements[position])); };
    const auto put = [&](int position, QStringView field, const QString &value) {
        if (!IsSkipped(elements[position]))
            qEstate.setValue(field, value);
    };

    put(0, u"NationalCode", text(0));
    put(1, u"TaxPayerCellPhone", text(1));
    put(4, u"TaxPayerFirstName", text(4));
    put(5, u"TaxPayerLastName", text(5));
    put(6, u"TaxPayerFatherName", text(6));
    put(7, u"TaxPayerBirthDate", BirthDateText(text(7)));
    put(8, u"TaxPayerIDNO", text(8));

    if (elements[15] == u"'True'"_s) {
        qEstate.setValue(u"TaxPayerNationality", 1);
        qEstate.setValue(u"TaxPayerLivingCountry", ReferenceTables::IranCountryCode);
        qEstate.setValue(u"TaxPayerNatCountry", ReferenceTables::IranCountryCode);
    } else {
        qEstate.setValue(u"TaxPayerNationality", 0);
    }

    put(19, u"WorkPlacePostCode1", text(19));
    put(20, u"WorkPlaceAddress1", text(20));
    if (!IsSkipped(elements[21])) {
        // A code that is no number, or one outside the table, leaves the province unchosen.
        bool ok = false;
        const int code = text(21).toInt(&ok);
        qEstate.setValue(
            u"WorkPlaceProvince1", ok ? EdareKolCodeToProvinceIndex(code) : ReferenceTables::ProvinceNotChosen);
    }

    // The list afterwards shows the declarations of the postal code the new one carries.
    searchPostalCode = qEstate.asString(u"WorkPlacePostCode1");
    return true;
}

} // namespace RegistrationText
