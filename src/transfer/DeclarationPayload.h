#pragma once

#include <QList>
#include <QString>

#include <optional>

class TClientDataSet;

// The submission payload: the declaration record's value list, "$", then the value list of
// every property row. A value is NULL, a bare number, or a text in single quotes with each
// quote inside doubled; values are joined by "," with no record separator.
class DeclarationPayload
{
public:
    // The whole payload: fields 0..lastEstateField of the declaration record (the field at
    // skipIndex written as NULL), "$", fields 0..lastOwnerField of every row. Empty when either
    // dataset is closed or has no fields, and also (with a Persian reason in *error) when a
    // value cannot travel: an amount that is not a number after its separators are removed, or
    // a text with a character outside Windows-1256.
    // The cursors are walked (pending edits are posted) and put back where they were, in the
    // state they had.
    static QString build(TClientDataSet &estate, TClientDataSet &owners, int lastOwnerField, int skipIndex,
        int lastEstateField, QString *error = nullptr);

    // The value list of a dataset: mode 1 writes the field at skipIndex as NULL, mode 2 writes
    // every field. No validation (see build).
    static QString valueList(TClientDataSet &dataSet, int lastField, int mode, int skipIndex);

    // An amount text without its separators: NULL for "", "-" and "."; otherwise, as many
    // times as a third of its length, the first ",", the first Arabic comma and the first
    // "و" are removed.
    static QString cleanAmountText(const QString &text);

    // The text form of a floating value as the declaration files have always written it
    // (15 significant digits, no trailing zeros, "E" exponent).
    static QString floatText(double value);

    // Reading side (the training service).
    struct Value {
        enum Kind { Null, Bare, Quoted };
        Kind kind = Null;
        QString text;
        bool isNull() const { return kind == Null; }
    };
    // Splits a value list; "$" outside quotes ends it (restPosition receives the index after
    // "$", or -1 when the list ran to the end). nullopt with a reason on a malformed list.
    static std::optional<QList<Value>> parseValueList(QStringView text, qsizetype *restPosition, QString *error);

    // The declaration's two lists: estate values and rows of rowWidth values each.
    struct Parsed {
        QList<Value> estate;
        QList<QList<Value>> rows;
    };
    static std::optional<Parsed> parse(QStringView payload, int estateCount, int rowWidth, QString *error);

    inline static const QString kUnfilledDate = QStringLiteral("13  /  /");
    static constexpr int kAmountFieldSize = 23;
};
