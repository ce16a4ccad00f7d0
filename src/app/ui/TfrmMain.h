#pragma once

#include <QWidget>

// The main window (placeholder until it is built out).
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
};
