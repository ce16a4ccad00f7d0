/*
 * Builds the submission payload from two datasets and reads it back. build walks the estate
 * dataset in mode 1 and the owners dataset in mode 2 through values. values turns each field of
 * each record into NULL, a bare number or a quoted text through fieldValue, and records the first
 * value that cannot travel. parseValueList and parse go the other way: they split the text at ","
 * and "$" outside quotes, and then cut the row values into rows of a fixed width.
 */
#include "transfer/DeclarationPayload.h"

#include "common/Cp1256.h"
#include "data/TClientDataSet.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kNull = u"NULL"_s;

// Trim as the declaration files were always trimmed: every character up to the blank.
QString trimControl(const QString &s)
{
    // Any code unit at or below 0x20 counts as blank, so tabs, line breaks and other control
    // characters are stripped from both ends.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString quoted(const QString &s)
{
    // Doubling each quote is what parseValueList undoes, so "it's" travels as 'it''s'.
    QString out = s;
    out.replace(u'\'', u"''"_s);
    return u'\'' + out + u'\'';
}

bool isNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::SmallInt || type == FieldType::AutoInc
        || type == FieldType::Float;
}

QString numericText(FieldType type, const QVariant &v)
{
    if (!v.isValid())
        return {};
    if (type == FieldType::Float)
        return DeclarationPayload::floatText(v.toDouble());
    return QString::number(v.toLongLong());
}

// One field of the current record. Sets *amount when the value was written by the amount rule.
QString fieldValue(const TClientDataSet &ds, int field, bool *amount)
{
    const FieldDef &def = ds.fieldDefs()[field];
    const QVariant v = ds.value(field);
    *amount = false;
    // For a number, an invalid variant gives an empty text and so NULL. A Boolean never becomes
    // NULL: an invalid value is written as 0.
    if (isNumeric(def.type)) {
        const QString t = trimControl(numericText(def.type, v));
        return t.isEmpty() ? kNull : t;
    }
    if (def.type == FieldType::Boolean)
        return v.toBool() ? u"1"_s : u"0"_s;
    const QString text = v.toString();
    if (text == DeclarationPayload::kUnfilledDate)
        return kNull;
    const QString trimmed = trimControl(text);
    // A non-empty text in a field of kAmountFieldSize characters is treated as an amount. It is
    // written bare after its separators are removed, never quoted.
    if (def.size == DeclarationPayload::kAmountFieldSize && !trimmed.isEmpty()) {
        *amount = true;
        return DeclarationPayload::cleanAmountText(trimmed);
    }
    if (trimmed.isEmpty())
        return kNull;
    // The trimmed text only decides emptiness; the quoted value keeps any blanks around the
    // original text.
    return quoted(text);
}

// Walks every visible record and puts the cursor and edit state back afterwards.
template <typename Fn> void forEachRecord(TClientDataSet &ds, Fn fn)
{
    // The edit state is taken before the walk. A non-positive recNo is not restored, so the cursor
    // is then left where the walk ended.
    const bool wasEditing = ds.state() == TClientDataSet::State::Edit || ds.state() == TClientDataSet::State::Insert;
    const int recNo = ds.recNo();
    for (ds.first(); !ds.eof(); ds.next())
        fn();
    if (recNo > 0)
        ds.setRecNo(recNo);
    if (wasEditing)
        ds.edit();
}

const QRegularExpression &amountPattern()
{
    static const QRegularExpression re(u"^-?[0-9]+(\\.[0-9]+)?$"_s);
    return re;
}

// The values of one dataset, or an error text in Persian when a value cannot travel.
QStringList values(TClientDataSet &ds, int lastField, int mode, int skipIndex, QString *error)
{
    QStringList out;
    // The bound is clamped to the last field; a negative lastField writes no values but still
    // walks every record.
    const int last = std::min(lastField, ds.fieldCount() - 1);
    forEachRecord(ds, [&] {
        for (int f = 0; f <= last; ++f) {
            // Mode 1 writes NULL in place of skipIndex and skips both fieldValue and the checks
            // for that field.
            if (mode == 1 && f == skipIndex) {
                out.append(kNull);
                continue;
            }
            bool amount = false;
            const QString v = fieldValue(ds, f, &amount);
            // Only the first problem is kept. A null error pointer skips validation entirely, as
            // valueList needs.
            if (error && error->isEmpty()) {
                const QString &name = ds.fieldDefs()[f].name;
                // The amount check runs on the cleaned text. For example, "1,234" becomes "1234"
                // and matches, while "12a" does not and reports the dataset's raw value.
                if (amount && v != kNull && !amountPattern().match(v).hasMatch()) {
                    *error = u"مبلغ «%1» در فيلد %2 (رديف %3) عدد نيست."_s.arg(ds.value(f).toString(), name)
                                 .arg(ds.recNo());
                } else if (!Cp1256::canEncode(v)) {
                    *error = u"متن فيلد %1 (رديف %2) نويسه اي دارد که قابل ارسال نيست."_s.arg(name).arg(ds.recNo());
                }
            }
            out.append(v);
        }
    });
    return out;
}

} // namespace

QString DeclarationPayload::floatText(double value)
{
    // Zero is special-cased so that it is written as "0" and never as "-0" or with an exponent.
    if (value == 0)
        return u"0"_s;
    // An example with an exponent: 1.5e-7 formats as "1.5e-07", which becomes mantissa "1.5" and
    // exponent "-07". The sign is then dropped, the leading zero is stripped, and the result is
    // "1.5E-7". Likewise 1e+20 gives "1E20".
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    if (exponent.startsWith(u'+') || negative)
        exponent.remove(0, 1);
    // At least one digit is kept, so an exponent of "00" shrinks to "0".
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'E' + (negative ? u"-"_s : QString()) + exponent;
}

QString DeclarationPayload::cleanAmountText(const QString &text)
{
    if (text.isEmpty() || text == u"-" || text == u".")
        return kNull;
    QString s = text;
    // One removal per separator kind per round. For example, "1,234,567" has 9 characters and gets
    // 3 rounds, and each round removes one comma, which gives "1234567".
    const qsizetype rounds = text.size() / 3;
    for (qsizetype i = 0; i < rounds; ++i) {
        for (const QChar c : {QChar(u','), QChar(u'\u060C'), QChar(u'\u0648')}) {
            const qsizetype at = s.indexOf(c);
            if (at >= 0)
                s.remove(at, 1);
        }
    }
    return s;
}

QString DeclarationPayload::valueList(TClientDataSet &dataSet, int lastField, int mode, int skipIndex)
{
    if (!dataSet.active())
        return {};
    // No error pointer is passed, so texts outside Windows-1256 and non-numeric amounts still go
    // into the list.
    return values(dataSet, lastField, mode, skipIndex, nullptr).join(u',');
}

QString DeclarationPayload::build(TClientDataSet &estate, TClientDataSet &owners, int lastOwnerField, int skipIndex,
    int lastEstateField, QString *error)
{
    if (error)
        error->clear();
    // Nothing is written for a closed dataset or one with no fields. The error stays cleared in
    // that case, which tells it apart from a value that cannot travel.
    if (!estate.active() || !owners.active() || estate.fieldCount() == 0 || owners.fieldCount() == 0)
        return {};
    QString problem;
    const QStringList head = values(estate, lastEstateField, 1, skipIndex, &problem);
    // The owners are walked only when the estate values were all sendable. An owners dataset with
    // no records still yields the estate values followed by "$".
    const QStringList rows = problem.isEmpty() ? values(owners, lastOwnerField, 2, -1, &problem) : QStringList();
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    return head.join(u',') + u'$' + rows.join(u',');
}

std::optional<QList<DeclarationPayload::Value>> DeclarationPayload::parseValueList(
    QStringView text, qsizetype *restPosition, QString *error)
{
    QList<Value> out;
    if (restPosition)
        *restPosition = -1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // An empty text is an empty list and not an error, and restPosition stays -1.
    if (n == 0)
        return out;
    for (;;) {
        Value v;
        // A quote starts a quoted value only at the very start of a value. Inside it, two quotes
        // in a row give one literal quote.
        if (i < n && text[i] == u'\'') {
            v.kind = Value::Quoted;
            ++i;
            for (;;) {
                if (i >= n) {
                    if (error)
                        *error = u"unterminated quoted value %1"_s.arg(out.size());
                    return std::nullopt;
                }
                if (text[i] == u'\'') {
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        v.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v.text += text[i++];
            }
        } else {
            const qsizetype start = i;
            // A bare value ends at ",", at "$" or at a quote. Text such as "12'x'" therefore stops
            // at the quote and then fails the separator check.
            while (i < n && text[i] != u',' && text[i] != u'$' && text[i] != u'\'')
                ++i;
            const QStringView bare = text.mid(start, i - start);
            if (bare == u"NULL") {
                v.kind = Value::Null;
            } else {
                // The pattern accepts the forms that floatText and QString::number write. An empty
                // value, as between ",," or after a trailing ",", fails it.
                static const QRegularExpression re(u"^-?[0-9]+(\\.[0-9]+)?(E-?[0-9]+)?$"_s);
                if (!re.match(bare).hasMatch()) {
                    if (error)
                        *error = u"value %1 \"%2\" is neither NULL, a number nor a quoted text"_s.arg(out.size())
                                     .arg(bare.left(30));
                    return std::nullopt;
                }
                v.kind = Value::Bare;
                v.text = bare.toString();
            }
        }
        out.append(v);
        if (i >= n)
            return out;
        // The index returned is relative to the view passed in. parse can use it directly only
        // because its first call passes the whole payload.
        if (text[i] == u'$') {
            if (restPosition)
                *restPosition = i + 1;
            return out;
        }
        if (text[i] != u',') {
            if (error)
                *error = u"a value runs on after its closing quote at %1"_s.arg(i);
            return std::nullopt;
        }
        ++i;
    }
}

std::optional<DeclarationPayload::Parsed> DeclarationPayload::parse(
    QStringView payload, int estateCount, int rowWidth, QString *error)
{
    qsizetype rest = -1;
    auto estate = parseValueList(payload, &rest, error);
    if (!estate)
        return std::nullopt;
    // A payload without "$" has no owner part at all, which build never writes.
    if (rest < 0) {
        if (error)
            *error = u"the payload has no \"$\""_s;
        return std::nullopt;
    }
    if (estate->size() != estateCount) {
        if (error)
            *error = u"the declaration record has %1 values, expected %2"_s.arg(estate->size()).arg(estateCount);
        return std::nullopt;
    }
    qsizetype after = -1;
    // The second list is parsed from just after the "$". A further "$" in it shows up as after >=
    // 0.
    auto rows = parseValueList(payload.mid(rest), &after, error);
    if (!rows)
        return std::nullopt;
    if (after >= 0) {
        if (error)
            *error = u"the payload has a second \"$\""_s;
        return std::nullopt;
    }
    // A row width of zero or less is refused before the modulo. For example, 6 row values with a
    // width of 3 give two rows, while 7 give an error.
    if (rowWidth <= 0 || rows->size() % rowWidth != 0) {
        if (error)
            *error = u"%1 row values are not a whole number of rows of %2"_s.arg(rows->size()).arg(rowWidth);
        return std::nullopt;
    }
    Parsed parsed;
    parsed.estate = *estate;
    for (qsizetype r = 0; r < rows->size(); r += rowWidth)
        parsed.rows.append(rows->mid(r, rowWidth));
    return parsed;
}
