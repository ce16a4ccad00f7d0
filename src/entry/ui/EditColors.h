#pragma once

#include "entry/ControlStateRules.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// Background colours of the entry form's edits, shared by its pages: the colour says whether a
// field applies, is wrong or comes from the registration.
inline const QColor InactiveColor {QRgb(InactiveColorRgb)};
inline const QColor ErrorColor {QRgb(ErrorColorRgb)};
inline const QColor LockedIdentityColor {QRgb(LockedIdentityColorRgb)};

// Colours an edit's background.
inline void setEditColor(QWidget *edit, const QColor &color)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, color);
    // A disabled edit keeps the colour too: "does not apply" is what the colour says.
    pal.setColor(QPalette::Disabled, QPalette::Base, color);
    edit->setPalette(pal);
}

inline QColor editColor(const QWidget *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Base);
}
