#pragma once

#include <QFrame>

class QLabel;

// A small help box: a title and a text on a light background, hidden until its button or
// picture shows it; a click on the box or on its text hides it again.
class THelpBox : public QFrame
{
    Q_OBJECT
public:
    THelpBox(const QString &objectName, const QString &title, QWidget *parent);

    // Adds a paragraph; a left-to-right one (a web address) keeps its own direction.
    QLabel *addText(const QString &objectName, const QString &text, bool leftToRight = false);

    // Shows the box above its neighbours.
    void popUp();

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

// A small round "?" picture, for the buttons and pictures that show a help box.
QPixmap helpPicture(int size);
