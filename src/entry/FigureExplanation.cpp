/*
 * Builds and reads back the one-line explanations of computed figures, and names the declaration
 * fields they explain. ExplanationText joins the parts with " = " and "؛ ", and ExplainedFigure
 * splits on the same separators, so the two must stay in step. Names come first from the table 3
 * column totals, then from a fixed list. DeclarationFigureFields returns the fields in that same
 * order.
 */
#include "entry/FigureExplanation.h"

#include "entry/Table3Lines.h"

using namespace Qt::StringLiterals;

QString ExplanationText(
    QStringView name, const QString &formula, const QString &numbers, const QString &written, const QString &note)
{
    QString text = name.toString() + u" = "_s + formula;
    if (!numbers.isEmpty())
        text += u" = "_s + numbers;
    text += u" = "_s + (written.isEmpty() ? u"(خالي)"_s : written);
    if (!note.isEmpty())
        text += u"؛ "_s + note;
    return text;
}

QString ExplainedFigure(QStringView explanation)
{
    // With no note, indexOf gives -1, and left(-1) keeps the whole text. A note is cut off first,
    // so a " = " inside it is never taken.
    const QStringView figures = explanation.left(explanation.indexOf(u'؛'));
    // The search runs from the end, so the written figure is taken even though the formula and the
    // numbers also contain " = ". For example, "n = a + b = 1 + 2 = 3؛ x" gives "3".
    const qsizetype at = figures.lastIndexOf(u" = ");
    const QStringView last = at < 0 ? QStringView() : figures.mid(at + 3);
    // Reverses ExplanationText's "(خالي)" back to an empty figure.
    return last == u"(خالي)" ? QString() : last.toString();
}

namespace {

const std::pair<QStringView, QStringView> names[] = {
    {u"Exempt_Helps", u"جدول 1 رديف 2"},
    {u"ExemptSum", u"جمع جدول 1"},
    {u"HelpAcceptable1", u"جدول 4 رديف 1 مبلغ پذيرفته"},
    {u"HelpAcceptable2", u"جدول 4 رديف 2 مبلغ پذيرفته"},
    {u"HelpAcceptable3", u"جدول 4 رديف 3 مبلغ پذيرفته"},
    {u"HelpAcceptable4", u"جدول 4 رديف 4 مبلغ پذيرفته"},
    {u"HelpAcceptableN", u"جدول 4 رديف 5 مبلغ پذيرفته"},
    {u"HelpPriceS", u"جمع جدول 4 مبلغ پرداختي"},
    {u"HelpAcceptableS", u"جمع جدول 4 مبلغ پذيرفته"},
    {u"CRemainingPayableTaxFirstHand", u"بند ب رديف 1"},
    {u"CRemainingPayableTaxSecondHand", u"بند ب رديف 2"},
    {u"CRemainingPayableTax", u"بند ب رديف 3"},
    {u"CExemption", u"بند ب معافيت ها"},
    {u"CTaxableIncome", u"بند ب درآمد مشمول ماليات"},
    {u"CTax", u"بند ب ماليات"},
    {u"CPaidTax", u"بند ب پرداختي"},
};

} // namespace

QString DeclarationFigureName(QStringView field)
{
    for (int i = 0; i < Table3LineCount; ++i) {
        const Table3LineInfo &info = table3LineInfo(table3LineAt(i));
        // Lines without a total field are skipped, so an empty field name cannot match them.
        if (!info.totalField.isEmpty() && info.totalField == field)
            return u"جمع "_s + info.letter.toString();
    }
    for (const auto &[f, name] : names) {
        if (f == field)
            return name.toString();
    }
    return {};
}

QStringList DeclarationFigureFields()
{
    QStringList out;
    for (int i = 0; i < Table3LineCount; ++i) {
        const QStringView total = table3LineInfo(table3LineAt(i)).totalField;
        if (!total.isEmpty())
            out.append(total.toString());
    }
    // The list entries follow the table 3 totals, in the list's own order.
    for (const auto &[f, name] : names)
        out.append(f.toString());
    return out;
}
