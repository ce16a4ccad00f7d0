#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The start window: the first window of the run. "ادامه" opens the main window, "خروج" ends
// the program; each time it becomes active it rewrites the data folder's version marker.
class TfrmLogin : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    void FormActivate();
    void btnLoginClick();
    void btnExitClick();

    // How many times the version marker was refreshed (for tests of the activation rule).
    int activationCount() const { return m_activations; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QLabel *Image1 = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *btnExit = nullptr;
    QPlainTextEdit *meStr = nullptr;
    int m_activations = 0;
};
