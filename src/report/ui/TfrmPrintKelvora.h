#pragma once

#include <QWidget>

// The report host (placeholder until it is built out).
class TfrmPrintKelvora : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPrintKelvora(QWidget *parent = nullptr);
};
