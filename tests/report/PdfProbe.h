#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

// Reads a PDF back through poppler's command-line tools, the way a user's viewer would see it.
// Text comes back with Arabic presentation forms folded to letters, bidi controls removed and
// Persian yeh written as the Arabic yeh the program uses, so tests compare logical text.
class PdfProbe
{
public:
    explicit PdfProbe(const QString &pdf)
        : m_pdf(pdf)
    {
    }

    static QString run(const QString &program, const QStringList &args, bool *ok = nullptr)
    {
        QProcess p;
        p.start(program, args);
        const bool finished = p.waitForFinished(60000);
        if (ok)
            *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static QString normalise(QString t)
    {
        t = t.normalized(QString::NormalizationForm_KC);
        QString out;
        out.reserve(t.size());
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
                continue;
            out.append(u == 0x06CC ? QChar(0x064A) : c);
        }
        return out;
    }

    // Text of one page (1-based) in reading order, blanks collapsed.
    QString pageText(int page) const
    {
        const QString t = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_pdf,
                QStringLiteral("-")});
        return normalise(t).simplified();
    }

    // Text of one page as a reader copies it: only the direction marks the extraction adds are
    // dropped, letters are left as they come.
    QString pageTextAsWritten(int page) const
    {
        const QString t = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_pdf,
                QStringLiteral("-")});
        QString out;
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (!(u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)))
                out.append(c);
        }
        return out.simplified();
    }

    // Words of one page with their boxes in points from the top-left corner of the page.
    QList<std::pair<QString, QRectF>> pageWords(int page) const
    {
        const QString html = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), m_pdf, QStringLiteral("-")});
        QList<std::pair<QString, QRectF>> words;
        QRegularExpression re(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        auto it = re.globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            // Boxes come with their letters in the order they stand on the page.
            QString word = normalise(m.captured(5));
            if (std::any_of(
                    word.begin(), word.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; }))
                std::reverse(word.begin(), word.end());
            words.append({word, QRectF(from, to)});
        }
        return words;
    }

    // Text of one page in the order it was drawn, with every blank removed. Diagonal text
    // (the draft mark) only survives extraction this way.
    QString pageTextUnspaced(int page) const
    {
        const QString t = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), m_pdf, QStringLiteral("-")});
        return unspaced(normalise(t));
    }

    static QString unspaced(QString t)
    {
        t.remove(QRegularExpression(QStringLiteral("\\s+")));
        return t;
    }

    int pageCount() const
    {
        const QString info = run(QStringLiteral("pdfinfo"), {m_pdf});
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // Page sizes in points, in page order.
    QList<QSize> pageSizes() const
    {
        const QString info = run(QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), m_pdf});
        QList<QSize> sizes;
        QRegularExpression re(QStringLiteral("Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+)"));
        auto it = re.globalMatch(info);
        while (it.hasNext()) {
            const auto m = it.next();
            sizes.append(QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())));
        }
        return sizes;
    }

    // Number of images drawn on a page.
    int imageCount(int page) const
    {
        const QString list = run(QStringLiteral("pdfimages"),
            {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), m_pdf});
        // Two heading lines, then one line per image.
        return std::max<qsizetype>(0, list.split(u'\n', Qt::SkipEmptyParts).size() - 2);
    }

private:
    QString m_pdf;
};
