#pragma once

#include <QDialog>

// The users' guide: read-only pages on the windows, the road from a new declaration to
// sending it, the tables of the declaration, and the small signs of the entry form.
class TFrm_Help_Haghighi : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Help_Haghighi(QWidget *parent = nullptr);
};
