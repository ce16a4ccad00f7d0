#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TClientDataSet;

// The entry form's data-aware controls: each bound widget shows one field of the current
// record and writes it back on every change of its text, and every bound widget is refreshed
// when its dataset scrolls, is reloaded or has a field changed by code. A widget's own change
// handlers run for refreshes too, as they would for typing.
class TDataBinder : public QObject
{
    Q_OBJECT
public:
    explicit TDataBinder(QObject *parent = nullptr);

    // Line edits (TDateEdit included); texts longer than the field are cut by the dataset.
    void bind(QLineEdit *edit, TClientDataSet *dataSet, const QString &field);
    // An edit that shows its field, whose changes the form writes itself (through its own
    // rules, which need the field's previous text).
    void bindDisplay(QLineEdit *edit, TClientDataSet *dataSet, const QString &field);
    // A memo; maxLength characters at most (0: the field's size).
    void bind(QPlainTextEdit *memo, TClientDataSet *dataSet, const QString &field, int maxLength = 0);
    // A combo whose item texts are the stored values ("1".."30" in an integer field); no
    // selection stores null.
    void bindByText(QComboBox *combo, TClientDataSet *dataSet, const QString &field);

    // Shows the current field values again (all widgets of one dataset, or all).
    void refresh(TClientDataSet *dataSet);
    void refreshAll();

    // The field a widget is bound to; empty when unbound.
    QString fieldOf(const QWidget *widget) const;
    TClientDataSet *dataSetOf(const QWidget *widget) const;
    // Writes the widget's current text into its field now.
    void writeBack(QWidget *widget);

private:
    enum class Kind { Edit, Date, Memo, ComboText };
    struct Link {
        QPointer<QWidget> widget;
        Kind kind;
        TClientDataSet *dataSet;
        int field;
        int maxLength;
        bool writes = true;
    };

    void add(Link link);
    void watch(TClientDataSet *dataSet);
    void show(const Link &link);
    void write(const Link &link);
    const Link *linkOf(const QWidget *widget) const;
    QString widgetText(const Link &link) const;
    QString fieldText(const Link &link) const;

    std::vector<Link> m_links;
    std::vector<TClientDataSet *> m_watched;
    int m_showing = 0; // refreshing widgets: their changes are not written back
    int m_writing = 0; // writing a widget: the dataset's echo does not rewrite it
};
