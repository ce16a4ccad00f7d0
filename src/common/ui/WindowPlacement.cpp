#include "common/ui/WindowPlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

QSettings placementSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"Kelvora"_s, u"windows"_s);
}

QRect availableFor(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 860);
}

} // namespace

namespace WindowPlacement {

void restore(QWidget *window, const QString &name, QSize preferred)
{
    const QRect available = availableFor(window);
    // The window manager's frame around the window, once it is known; until then room for a
    // title bar and borders.
    const QWindow *handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    const QSize frame
        = margins.isNull() ? QSize(16, 48) : QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize fit = available.size() - frame;
    const QByteArray saved = placementSettings().value(name + u"/geometry"_s).toByteArray();
    if (saved.isEmpty() || !window->restoreGeometry(saved)) {
        window->resize(preferred.boundedTo(fit));
        const QSize outer = window->size() + frame;
        window->move(available.topLeft()
            + QPoint((available.width() - outer.width()) / 2, (available.height() - outer.height()) / 2));
    }
    // Saved on a larger screen, or the screen has shrunk since: the window still fits, and
    // its pages scroll.
    const QSize size = window->size().boundedTo(fit);
    if (size != window->size())
        window->resize(size);
    // pos() is where the frame begins.
    const QSize outer = window->size() + frame;
    const QPoint at(std::clamp(window->x(), available.left(), available.right() + 1 - outer.width()),
        std::clamp(window->y(), available.top(), available.bottom() + 1 - outer.height()));
    if (at != window->pos())
        window->move(at);
}

void save(const QWidget *window, const QString &name)
{
    QSettings settings = placementSettings();
    settings.setValue(name + u"/geometry"_s, window->saveGeometry());
    settings.sync();
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(QFileInfo(settings.fileName()).absolutePath(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace WindowPlacement
