#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QFrame;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TCheckNavigator;
class TDataBinder;
class TdmTaxreturn;
struct CheckLocation;
struct CompletenessResult;

// The check navigator of the entry form: a button that runs the completeness check on what the
// form holds, its lines in a panel below the pages that follows the user's corrections, and the
// way from a line to its page, row and field, which it frames. It finds a line's field among the
// form's controls by the field the binder shows in it, or by the control that shows an unbound
// choice; the form stores what the screen holds and shows a page or row when asked.
class DeclarationCheckPanel : public QObject
{
    Q_OBJECT

public:
    // The button goes into `buttons`, the panel below the pages into `below`.
    DeclarationCheckPanel(TdmTaxreturn &dm, const TDataBinder &binder, QTabWidget &pages, QBoxLayout &buttons,
        QBoxLayout &below, QWidget *form);

    // Runs the check and shows its lines.
    void checkDeclaration();
    // Opens the page and property row of a line, focuses its field and frames it. False when
    // the line's row is gone.
    bool goToLine(const CheckLocation &where);
    // The field the last line led to, while it is framed.
    QWidget *markedField() const;
    const CompletenessResult &result() const;
    bool shown() const;

Q_SIGNALS:
    // Before a check: the answers and choices on the screen go into the record and the row.
    void storeWanted();
    void pageWanted(QWidget *page);
    // The property row (1-based) is to be shown on `page`.
    void rowWanted(QWidget *page, int row);

private:
    void refresh();
    QWidget *fieldWidget(const CheckLocation &where) const;
    QString captionOf(const CheckLocation &where) const;
    int rowNumberOf(const CheckLocation &where) const;
    void mark(QWidget *field);

    TdmTaxreturn &m_dm;
    const TDataBinder &m_binder;
    QTabWidget &m_pages;
    QWidget *m_form;
    QPushButton *m_button = nullptr;
    QFrame *m_panel = nullptr;
    TCheckNavigator *m_navigator = nullptr;
    QTimer *m_refresh = nullptr;
    QPointer<QFrame> m_mark;
    QPointer<QWidget> m_markedField;
};
