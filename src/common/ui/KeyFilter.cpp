/*
 * Attaches a per-edit key rule as a Qt event filter that is a child of the edit, so it is
 * destroyed with it. Each printable key press, each backspace and each character an input method
 * commits goes through apply. There it is remapped by the Persian layout when the edit takes
 * Persian text and that keyboard is active, normalised, then judged by the rule against the text
 * the edit would hold. A null result swallows the key and an unchanged one lets it through. A
 * different one is resent to the edit as a replacement event, while m_resending keeps the filter
 * from judging its own event.
 */
#include "common/ui/KeyFilter.h"

#include "common/PersianKeyboard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The text a line edit would hold with c typed at its caret (replacing the selection).
QString textWithTyped(const QWidget *edit, QChar c)
{
    // Widgets other than QLineEdit are read through a "text" property and typed at the end; a
    // widget without that property yields just c.
    const auto *line = qobject_cast<const QLineEdit *>(edit);
    if (!line)
        return edit->property("text").toString() + c;
    QString text = line->text();
    if (line->hasSelectedText()) {
        const qsizetype start = line->selectionStart();
        // Example: in "12345" with "34" selected from 2, typing 9 gives "1295".
        text.replace(start, line->selectedText().size(), c);
        return text;
    }
    // With no selection the character goes in at the caret: caret 1 in "ab" with x gives "axb".
    return text.insert(line->cursorPosition(), c);
}

} // namespace

// The edit is dereferenced here and becomes the parent, so it must not be null.
KeyFilter::KeyFilter(QWidget *edit, Rule rule, bool persianText)
    : QObject(edit)
    , m_rule(std::move(rule))
    , m_persianText(persianText)
{
    edit->installEventFilter(this);
}

KeyFilter *KeyFilter::install(QWidget *edit, Rule rule, bool persianText)
{
    return new KeyFilter(edit, std::move(rule), persianText);
}

KeyFilter *KeyFilter::install(QWidget *edit, KeyClass keyClass)
{
    // The key class alone decides; the would-be text is ignored.
    return install(
        edit, [keyClass](QChar key, const QString &) { return filterKey(keyClass, key); },
        isPersianTextClass(keyClass));
}

KeyFilter *KeyFilter::installPostalCode(QWidget *edit, int kind)
{
    return install(
        edit,
        [kind](QChar key, const QString &textAfterKey) {
            return PostalCodeDigit_Key(isDigit_Key(key), textAfterKey, kind);
        },
        false);
}

QChar KeyFilter::apply(QWidget *edit, QChar typed) const
{
    QChar c = typed;
    // Layout remapping comes before normalising, and the rule sees the final character both as the
    // key and inside the would-be text.
    if (m_persianText && PersianKeyboardActive())
        c = PersianLayoutChar(c);
    c = normalizeTypedChar(c);
    return m_rule(c, textWithTyped(edit, c));
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QWidget *>(watched);
    // While a replacement is being sent this filter sees it again; returning false lets the edit
    // handle it without a second judgement.
    if (m_resending || !edit)
        return false;

    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false; // shortcuts (copy, undo, select all...)
        QChar typed;
        if (key->key() == Qt::Key_Backspace)
            typed = kBackspaceKey;
        else if (key->text().size() == 1 && key->text()[0].unicode() >= 0x20 && key->text()[0].unicode() != 0x7F)
            typed = key->text()[0];
        else
            return false; // not a character: Enter, Tab, arrows, Delete, function keys

        const QChar result = apply(edit, typed);
        // Consumed without resending, so the edit never sees the key.
        if (result.isNull())
            return true;
        if (result == typed)
            return false;
        // Type the normalised character instead, through the edit's own key handling so that
        // its length limit, mask and undo stay in force.
        QKeyEvent replacement(
            key->type(), key->key(), key->modifiers(), QString(result), key->isAutoRepeat(), key->count());
        m_resending = true;
        QCoreApplication::sendEvent(edit, &replacement);
        m_resending = false;
        // The original event reports what the edit did with the replacement.
        event->setAccepted(replacement.isAccepted());
        return true;
    }

    if (event->type() == QEvent::InputMethod) {
        // Text composed by an input method is filtered character by character as well.
        auto *im = static_cast<QInputMethodEvent *>(event);
        if (im->commitString().isEmpty())
            return false;
        QString accepted;
        for (QChar c : im->commitString()) {
            // Each character is judged against the edit's current text plus that one character,
            // not the ones accepted before it in the same commit.
            const QChar result = apply(edit, c);
            if (!result.isNull() && result != kBackspaceKey)
                accepted.append(result);
        }
        if (accepted == im->commitString())
            return false;
        // Preedit and attributes are kept so composition goes on; only the committed part changes.
        QInputMethodEvent replacement(im->preeditString(), im->attributes());
        replacement.setCommitString(accepted, im->replacementStart(), im->replacementLength());
        m_resending = true;
        QCoreApplication::sendEvent(edit, &replacement);
        m_resending = false;
        return true;
    }
    return false;
}
