/*
 * Builds the explanation of one row's area exemption from the AreaAllocation that computed it. It
 * looks up the row's AreaShare and picks one of three cases: no area, whole area inside the cap,
 * or a share limited by what was left. It hands the line letter, formula, figures, stored text and
 * reason to ExplanationText. Every reason ends with the sharing text, which lists all rows of the
 * group in allocation order.
 */
#include "entry/AreaExemptionExplanation.h"

#include "common/AmountText.h"
#include "entry/FigureExplanation.h"
#include "entry/Table3Lines.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString letter(bool tehran)
{
    // The letter comes from IRentExemption150m for Tehran and IRentExemption300m otherwise.
    return table3LineInfo(tehran ? Table3Line::IRentExemption150m : Table3Line::IRentExemption300m).letter.toString();
}

QString capText(const AreaAllocation &a)
{
    return u"سقف %1 متر %2"_s.arg(FormatAmount(a.cap), a.tehran ? u"تهران"_s : u"ساير شهرها"_s);
}

// "رديف 1 (اولويت 1، 100 متر): 100 متر، رديف 3 (بدون اولويت، 80 متر): 50 متر"
QString sharing(const AreaAllocation &a, const std::function<QString(qint64)> &rowName)
{
    QStringList parts;
    for (const AreaShare &s : a.rows) {
        // A row whose priority is an invalid QVariant is shown with the no-priority text instead
        // of a number.
        const QString priority = s.priority.isValid() ? u"اولويت "_s + s.priority.toString() : u"بدون اولويت"_s;
        parts.append(u"%1 (%2، %3 متر): %4 متر"_s.arg(
            rowName(s.rowIdns), priority, FormatAmount(s.area), FormatAmount(s.metres)));
    }
    return u"تقسيم %1 به ترتيب اولويت: "_s.arg(capText(a)) + parts.join(u"، "_s);
}

} // namespace

QString ExplainAreaShare(
    const AreaAllocation &allocation, qint64 rowIdns, const std::function<QString(qint64)> &rowName)
{
    const AreaShare *s = allocation.find(rowIdns);
    if (!s)
        return {};
    const QString name = letter(allocation.tehran);
    const QString written = AreaExemptionText(s->exemption);
    const QString shared = sharing(allocation, rowName);
    // A row without a positive area gets no formula and no figures, only the stored text and the
    // reason.
    if (s->area <= 0)
        return ExplanationText(
            name, u"بدون مساحت"_s, QString(), written, u"ملکي که مساحت ندارد سهمي از سقف نمي گيرد؛ "_s + shared);
    // metres equal to area means the whole area fitted, so the exemption is the whole rent. For
    // example, the first 100 m2 row under a 150 cap uses 100 metres.
    if (s->metres >= s->area)
        return ExplanationText(name, u"f"_s, FormatAmount(s->rent), written,
            u"مساحت %1 متر تماما در %2 جا مي شود؛ "_s.arg(FormatAmount(s->area), capText(allocation)) + shared);
    // Positive metres below the area mean the row got only the rest of the cap. Zero metres mean
    // earlier rows used it up. For example, an 80 m2 row after that 100 m2 one gets 50 metres,
    // shown as rent × 50 ÷ 80.
    const QString limit = s->metres > 0
        ? u"محدود به %1 متر باقيمانده از %2"_s.arg(FormatAmount(s->metres), capText(allocation))
        : u"%1 را رديف هاي پيش از اين رديف گرفته اند"_s.arg(capText(allocation));
    return ExplanationText(name, u"f × متر سهم ÷ مساحت"_s,
        u"%1 × %2 ÷ %3"_s.arg(FormatAmount(s->rent), FormatAmount(s->metres), FormatAmount(s->area)), written,
        limit + u"؛ "_s + shared);
}

QString ExplainAreaExclusion(bool tehran, const QString &reason)
{
    return ExplanationText(letter(tehran), u"بدون معافيت متراژ"_s, QString(), QString(), reason);
}
