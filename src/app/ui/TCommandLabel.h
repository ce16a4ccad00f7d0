#pragma once

#include <QColor>
#include <QLabel>

// A command of the main window drawn as a text label: its colour turns red while the mouse is
// over it and back when it leaves; a click runs the command while it is enabled. It takes the
// focus by Tab, shows it with a frame, and Enter or Space runs it as a click does.
class TCommandLabel : public QLabel
{
    Q_OBJECT
public:
    TCommandLabel(const QString &objectName, const QString &caption, const QColor &colour, QWidget *parent);

    void setBaseColour(const QColor &colour);
    QColor currentColour() const { return m_current; }

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void paintIn(const QColor &colour);

    QColor m_base;
    QColor m_current;
};
