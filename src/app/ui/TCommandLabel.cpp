#include "app/ui/TCommandLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TCommandLabel::TCommandLabel(const QString &objectName, const QString &caption, const QColor &colour, QWidget *parent)
    : QLabel(caption, parent)
    , m_base(colour)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab; a click runs the command without taking the focus from the field the
    // user was in, as a label never did.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    setFixedHeight(28);
    QFont f = font();
    f.setBold(true);
    f.setUnderline(true);
    setFont(f);
    paintIn(m_base);
}

void TCommandLabel::setBaseColour(const QColor &colour)
{
    m_base = colour;
    paintIn(m_base);
}

void TCommandLabel::paintIn(const QColor &colour)
{
    m_current = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, colour);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8c, 0x8c, 0x8c));
    setPalette(pal);
}

void TCommandLabel::enterEvent(QEnterEvent *e)
{
    paintIn(Qt::red);
    QLabel::enterEvent(e);
}

void TCommandLabel::leaveEvent(QEvent *e)
{
    paintIn(m_base);
    QLabel::leaveEvent(e);
}

void TCommandLabel::mousePressEvent(QMouseEvent *e)
{
    // Taken here so that the press does not reach the group behind the command.
    e->accept();
}

void TCommandLabel::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void TCommandLabel::changeEvent(QEvent *e)
{
    // A command disabled under the mouse gets no leave event: show it in its own colour again.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        paintIn(m_base);
    QLabel::changeEvent(e);
}

void TCommandLabel::keyPressEvent(QKeyEvent *e)
{
    const bool activates = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (activates && e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (isEnabled())
            Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void TCommandLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // The focus frame hugs the caption, so it reads as the command that Enter will run.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 8;
    QRect box = contentsRect();
    box.setWidth(std::min(box.width(), textWidth));
    option.rect = QStyle::visualRect(layoutDirection(), contentsRect(), box);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
