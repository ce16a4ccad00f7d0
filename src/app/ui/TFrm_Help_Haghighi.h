#pragma once

#include <QWidget>

// The help window (placeholder until it is built out).
class TFrm_Help_Haghighi : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_Help_Haghighi(QWidget *parent = nullptr);
};
