#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Where a window opens: where the user last left it, and never larger than, nor outside, the
// screen it opens on. Kept per user (the user's own settings folder), one entry per window.
namespace WindowPlacement {

// Restores the window saved under `name`, else gives it `preferred` (bounded by the screen)
// in the middle of the screen.
void restore(QWidget *window, const QString &name, QSize preferred);
// Remembers the window's size and position under `name`.
void save(const QWidget *window, const QString &name);

} // namespace WindowPlacement
