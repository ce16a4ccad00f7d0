/*
 * Links widgets to dataset fields in both directions. add() records a Link, subscribes once per
 * dataset through watch(), and shows the field's current value. Each bound widget's change signal
 * calls write(), which converts the text by field type and puts the dataset into edit state only
 * when the value really differs. Two counters break the loop between the directions: m_showing is
 * raised while show() sets a widget, so its change handler does not write back, and m_writing is
 * raised while write() sets a field, so the dataset's fieldChanged echo does not overwrite what is
 * being typed.
 */
#include "entry/ui/TDataBinder.h"

#include "data/TClientDataSet.h"
#include "entry/ui/TDateEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Integer-like and float types; show() compares their text by value rather than by spelling.
bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::AutoInc || t == FieldType::Float;
}

// The value a text stands for in a field of this type; invalid (null) for an empty or
// unreadable number.
QVariant valueOfText(const FieldDef &def, const QString &text)
{
    // A non-numeric field keeps the text unchanged. A Boolean is true only for "True" in any
    // letter case, so "1", "yes" or "" give false.
    if (!isNumeric(def.type)) {
        if (def.type == FieldType::Boolean)
            return QVariant(text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0);
        return QVariant(text);
    }
    // Blanks around a number are ignored, and an empty text gives null, so a cleared number field
    // stores null rather than 0.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    // A float parses as a double ("1.5" gives 1.5). Integer types parse as qlonglong, so "12.5" or
    // "abc" give null.
    if (def.type == FieldType::Float) {
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    const qlonglong v = t.toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

// Two nulls are equal, and a null never equals a value. If either side is a double, both are
// compared as doubles, so a typed "80." (80.0) matches a stored 80.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

TDataBinder::TDataBinder(QObject *parent)
    : QObject(parent)
{
}

void TDataBinder::watch(TClientDataSet *dataSet)
{
    // Each dataset is connected only once; a second connection would refresh every link twice per
    // signal.
    if (std::find(m_watched.begin(), m_watched.end(), dataSet) != m_watched.end())
        return;
    m_watched.push_back(dataSet);
    // Scrolling and reloading refresh every link of this dataset.
    connect(dataSet, &TClientDataSet::afterScroll, this, [this, dataSet] { refresh(dataSet); });
    connect(dataSet, &TClientDataSet::contentsChanged, this, [this, dataSet] { refresh(dataSet); });
    // A field set by code refreshes only the links of that field.
    connect(dataSet, &TClientDataSet::fieldChanged, this, [this, dataSet](int field) {
        for (const Link &l : m_links) {
            if (l.dataSet == dataSet && l.field == field)
                show(l);
        }
    });
}

void TDataBinder::add(Link link)
{
    watch(link.dataSet);
    m_links.push_back(link);
    // The new link shows its field at once, before any user change can be written.
    show(m_links.back());
}

void TDataBinder::bind(QLineEdit *edit, TClientDataSet *dataSet, const QString &field)
{
    // A TDateEdit is told apart at run time: its text is read through storedText(), without
    // trailing blanks.
    const Kind kind = qobject_cast<TDateEdit *>(edit) ? Kind::Date : Kind::Edit;
    // A maxLength of 0 leaves the length of a line edit's text to the dataset.
    add({edit, kind, dataSet, dataSet->field(field), 0});
    // textChanged also fires when show() sets the text; m_showing keeps that from being written
    // back.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        if (const Link *l = linkOf(edit); l && m_showing == 0)
            write(*l);
    });
}

void TDataBinder::bindDisplay(QLineEdit *edit, TClientDataSet *dataSet, const QString &field)
{
    // writes is false: no change handler is connected, and write() returns at once even when
    // writeBack is called, so the field only flows into the edit.
    add({edit, Kind::Edit, dataSet, dataSet->field(field), 0, false});
}

void TDataBinder::bind(QPlainTextEdit *memo, TClientDataSet *dataSet, const QString &field, int maxLength)
{
    const int f = dataSet->field(field);
    // A maxLength of 0 or less falls back to the field's defined size.
    add({memo, Kind::Memo, dataSet, f, maxLength > 0 ? maxLength : dataSet->fieldDefs()[f].size});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
        const Link *l = linkOf(memo);
        if (!l)
            return;
        // A memo has no length limit of its own: cut what goes past the field.
        if (l->maxLength > 0 && memo->toPlainText().size() > l->maxLength) {
            const QString cut = memo->toPlainText().left(l->maxLength);
            // The blocker keeps setPlainText from re-entering this handler. setPlainText moves the
            // caret, so it is put back at the end, and the cut text is then written below.
            const QSignalBlocker block(memo);
            memo->setPlainText(cut);
            memo->moveCursor(QTextCursor::End);
        }
        if (m_showing == 0)
            write(*l);
    });
}

void TDataBinder::bindByText(QComboBox *combo, TClientDataSet *dataSet, const QString &field)
{
    add({combo, Kind::ComboText, dataSet, dataSet->field(field), 0});
    // Only a change of the selected item writes; the stored value is the item's text.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        if (const Link *l = linkOf(combo); l && m_showing == 0)
            write(*l);
    });
}

// Linear search. The first link of the widget wins.
const TDataBinder::Link *TDataBinder::linkOf(const QWidget *widget) const
{
    for (const Link &l : m_links) {
        if (l.widget == widget)
            return &l;
    }
    return nullptr;
}

QString TDataBinder::fieldOf(const QWidget *widget) const
{
    const Link *l = linkOf(widget);
    return l ? l->dataSet->fieldDefs()[l->field].name : QString();
}

TClientDataSet *TDataBinder::dataSetOf(const QWidget *widget) const
{
    const Link *l = linkOf(widget);
    return l ? l->dataSet : nullptr;
}

QString TDataBinder::widgetText(const Link &link) const
{
    switch (link.kind) {
    // The static casts rely on kind matching the widget type chosen when the widget was bound.
    case Kind::Edit: return static_cast<QLineEdit *>(link.widget.data())->text();
    case Kind::Date: return static_cast<TDateEdit *>(link.widget.data())->storedText();
    case Kind::Memo: return static_cast<QPlainTextEdit *>(link.widget.data())->toPlainText();
    case Kind::ComboText: return static_cast<QComboBox *>(link.widget.data())->currentText();
    }
    return {};
}

QString TDataBinder::fieldText(const Link &link) const
{
    // An inactive dataset or a null value shows as empty text.
    if (!link.dataSet->active())
        return {};
    const QVariant v = link.dataSet->value(link.field);
    if (!v.isValid())
        return {};
    const FieldDef &def = link.dataSet->fieldDefs()[link.field];
    // Up to 15 significant digits, so 1234567.5 shows as "1234567.5". This is the same format the
    // grid uses.
    if (def.type == FieldType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    // The same spelling that valueOfText reads back, so a Boolean survives a round trip.
    if (def.type == FieldType::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

void TDataBinder::show(const Link &link)
{
    // Skipped when the widget was deleted (the QPointer is null), or while a write is in progress,
    // so the field's echo leaves the text being typed alone.
    if (!link.widget || m_writing > 0)
        return;
    const FieldDef &def = link.dataSet->fieldDefs()[link.field];
    const QString wanted = fieldText(link);
    const QString shown = widgetText(link);
    // An equal text is not set again, so the caret and the selection stay where they are.
    if (shown == wanted)
        return;
    // "80." or "080" being typed into a number field already hold the stored value.
    if (isNumeric(def.type) && link.kind != Kind::ComboText && link.dataSet->active()
        && sameValue(valueOfText(def, shown), link.dataSet->value(link.field)))
        return;
    // Change handlers fired by the setters below see m_showing > 0 and do not write.
    ++m_showing;
    switch (link.kind) {
    case Kind::Edit: static_cast<QLineEdit *>(link.widget.data())->setText(wanted); break;
    case Kind::Date: static_cast<TDateEdit *>(link.widget.data())->setDateText(wanted); break;
    case Kind::Memo: static_cast<QPlainTextEdit *>(link.widget.data())->setPlainText(wanted); break;
    case Kind::ComboText: {
        auto *combo = static_cast<QComboBox *>(link.widget.data());
        // findText gives -1 when no item matches, so a null or unknown value leaves the combo with
        // no selection.
        combo->setCurrentIndex(combo->findText(wanted));
        break;
    }
    }
    --m_showing;
}

void TDataBinder::write(const Link &link)
{
    TClientDataSet *ds = link.dataSet;
    // Nothing is written to an inactive dataset or through a display-only link.
    if (!link.widget || !ds->active() || !link.writes)
        return;
    const FieldDef &def = ds->fieldDefs()[link.field];
    QVariant v;
    // A combo with no selection stores null, not its current text.
    if (link.kind == Kind::ComboText && static_cast<QComboBox *>(link.widget.data())->currentIndex() < 0)
        v = QVariant();
    else
        v = valueOfText(def, widgetText(link));
    // Outside Edit and Insert, an unchanged value leaves the dataset alone, so a refresh echo
    // never puts the record into edit state. Otherwise edit() is called first.
    if (ds->state() != TClientDataSet::State::Edit && ds->state() != TClientDataSet::State::Insert) {
        if (sameValue(v, ds->value(link.field)))
            return;
        ds->edit();
    }
    // While this is raised, the fieldChanged handler's show() skips every link.
    ++m_writing;
    ds->setValue(link.field, v);
    --m_writing;
}

void TDataBinder::writeBack(QWidget *widget)
{
    // An unbound widget is ignored.
    if (const Link *l = linkOf(widget))
        write(*l);
}

void TDataBinder::refresh(TClientDataSet *dataSet)
{
    for (const Link &l : m_links) {
        if (l.dataSet == dataSet)
            show(l);
    }
}

void TDataBinder::refreshAll()
{
    for (const Link &l : m_links)
        show(l);
}
