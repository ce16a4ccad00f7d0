#include "entry/ui/ExplanationTip.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

// Arithmetic reads left to right: a part that computes something ("a = b + c").
bool isArithmetic(const QString &part)
{
    return part.contains(u" = "_s);
}

// A number right after Persian words would take their direction and be laid out with them
// (120 × 80 after "مساحت = " read backwards); a left-to-right mark after each Persian phrase
// keeps the arithmetic in its order and the phrase itself whole.
QString markPhrases(QString part)
{
    static const QRegularExpression phrase(uR"((\p{Arabic}+(?:\s+\p{Arabic}+)*))"_s);
    return part.replace(phrase, u"\\1\u200E"_s);
}

} // namespace

QString ExplanationTip(const QString &explanation)
{
    if (explanation.isEmpty())
        return {};
    const QStringList parts = explanation.split(u"؛ "_s);
    QString html = u"<html>"_s;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The separator stays with the part before it, so the text reads back as it was written.
        const QString part = parts[i] + (i + 1 < parts.size() ? u"؛"_s : QString());
        const bool arithmetic = isArithmetic(part);
        html += u"<p dir=\"%1\" style=\"margin:0\">%2</p>"_s.arg(
            arithmetic ? u"ltr"_s : u"rtl"_s, (arithmetic ? markPhrases(part) : part).toHtmlEscaped());
    }
    return html + u"</html>"_s;
}

QString ExplanationTipText(const QString &tip)
{
    QString text = QTextDocumentFragment::fromHtml(tip).toPlainText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.remove(QChar(0x200E));
    return text.replace(u"؛\n"_s, u"؛ "_s).trimmed();
}
