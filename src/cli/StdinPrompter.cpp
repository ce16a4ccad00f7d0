/*
 * Answers prompts without a user while installed: it replaces the current prompter on construction
 * and puts back what setPrompter returned on destruction.
 */
#include "cli/StdinPrompter.h"

#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

StdinPrompter::StdinPrompter(QTextStream &err)
    : m_err(err)
{
    m_previous = setPrompter(this);
}

StdinPrompter::~StdinPrompter()
{
    setPrompter(m_previous);
}

int StdinPrompter::message(const PromptMessage &msg)
{
    m_err << msg.title.trimmed() << u": "_s << msg.text << Qt::endl;
    // A message whose default is No and that has a No button is answered No; otherwise the first
    // present of OK, Yes, No and Cancel wins, and mrNone if none is present.
    if (msg.defaultButton == mbNo && (msg.buttons & mbNo))
        return mrNo;
    for (const auto &[button, result] : {std::pair {mbOK, mrOk}, {mbYes, mrYes}, {mbNo, mrNo}, {mbCancel, mrCancel}}) {
        if (msg.buttons & button)
            return result;
    }
    return mrNone;
}

std::optional<QString> StdinPrompter::askSecret(const QString &, const QString &label)
{
    m_err << label << Qt::endl;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = in.readLine();
    // End of input gives no secret; a blank line gives an empty one.
    if (line.isEmpty())
        return std::nullopt;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QString secret = QString::fromUtf8(line);
    line.fill('\0');
    return secret;
}
