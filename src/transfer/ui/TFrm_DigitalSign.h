#pragma once

#include <QWidget>

// The certificate window (placeholder until it is built out).
class TFrm_DigitalSign : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_DigitalSign(QWidget *parent = nullptr);
};
