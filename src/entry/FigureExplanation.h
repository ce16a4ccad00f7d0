#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How a computed figure was reached, as one line the user reads:
// "n = f − m = 600,000,000 − 0 = 600,000,000؛ note". The step that computes the figure writes
// it from its own operands, so the text and the figure cannot disagree.

// `name = formula = numbers = written`; an empty `numbers` is left out, an empty `written`
// reads "(خالي)", and a note follows after "؛ ".
QString ExplanationText(
    QStringView name, const QString &formula, const QString &numbers, const QString &written, const QString &note = {});

// The figure an explanation ends in (after its last " = ", before its notes); empty for
// "(خالي)".
QString ExplainedFigure(QStringView explanation);

// The name of a computed figure of the declaration record as an explanation starts with it:
// "جمع f" for a column total of table 3, "جمع جدول 1", "بند ب رديف 3", ...; empty for a
// field no step explains.
QString DeclarationFigureName(QStringView field);
// Every explained field of the declaration record, in the order of the form: the column
// totals of table 3, table 1, table 4, section B.
QStringList DeclarationFigureFields();
