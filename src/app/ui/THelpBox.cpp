/*
 * Builds the floating help boxes: a framed panel with a light background whose vertical layout
 * holds an optional dark-red bold title and then the paragraphs added by addText, in call order.
 * Boxes start hidden, popUp shows one above its siblings, and any press on it hides it. Also draws
 * the round question-mark picture that opens such boxes.
 */
#include "app/ui/THelpBox.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

THelpBox::THelpBox(const QString &objectName, const QString &title, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xfe, 0xfc, 0xe9)); // TColor 15334654
    pal.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        auto *caption = new QLabel(title, this);
        caption->setObjectName(objectName + u"_Title"_s);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        // The title reuses the box's palette, so it keeps the box background and only its text
        // colour changes.
        pal.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        caption->setPalette(pal);
        layout->addWidget(caption);
    }
    // Hidden from the start, so a box built during window setup stays out of sight until popUp.
    hide();
}

QLabel *THelpBox::addText(const QString &objectName, const QString &text, bool leftToRight)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setMargin(2); // room for the glyphs that reach past the first letter of a line
    if (leftToRight) {
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xc0));
        label->setPalette(pal);
    }
    // The cast relies on the constructor having given the box a QVBoxLayout, so addText only works
    // on a constructed box and nothing may replace that layout.
    static_cast<QVBoxLayout *>(layout())->addWidget(label);
    return label;
}

void THelpBox::popUp()
{
    show();
    raise();
}

void THelpBox::mousePressEvent(QMouseEvent *e)
{
    // The texts pass their clicks on to the box, so a click anywhere on it closes it.
    e->accept();
    hide();
}

QPixmap helpPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.5));
    p.setBrush(QColor(0xff, 0xd9, 0x66));
    // Inset by one pixel on each side, so the 1.5-pixel outline is not cut off at the edges of the
    // pixmap.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f(u"Noto Sans"_s);
    // Integer arithmetic: a 24-pixel picture gets a 16-pixel question mark, and a 20-pixel one
    // gets 13.
    f.setPixelSize(size * 2 / 3);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, u"?"_s);
    return pm;
}
