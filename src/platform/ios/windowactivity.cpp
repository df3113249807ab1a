/*
 * Tracks whether the application has a window on show and emits shownChanged only when the answer
 * changes. Events seen by the application-wide filter and the signals of followed windows all lead
 * to update, which works the answer out afresh and compares it with the stored one. Once the
 * application is about to quit, the answer stays false.
 */
#include "platform/ios/windowactivity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

bool isShownWindow(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized) && type != Qt::Popup
        && type != Qt::ToolTip;
}

} // namespace

WindowActivity::WindowActivity(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_quitting = true;
            update();
        });
    }
    for (QWindow* window : QGuiApplication::topLevelWindows())
        follow(window);
    // Stored without a signal, as nothing can be connected during construction.
    m_shown = isShown();
}

bool WindowActivity::isShown() const
{
    // The cast fails both without an application and with one that has no GUI.
    if (m_quitting || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (isShownWindow(window))
            return true;
    }
    return false;
}

// A window is followed from its first show on; its state signals come after
// the state has changed, so the answer read then is the new one.
bool WindowActivity::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            follow(window);
            update();
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowActivity::follow(QWindow* window)
{
    // follow runs again at each show, hide and state change; UniqueConnection keeps the signals
    // from being connected twice.
    connect(window, &QWindow::visibleChanged, this, &WindowActivity::update, Qt::UniqueConnection);
    connect(window, &QWindow::windowStateChanged, this, &WindowActivity::update, Qt::UniqueConnection);
    // Queued because destroyed is emitted from within the destructor; update then runs after the
    // window has gone.
    connect(window, &QObject::destroyed, this, &WindowActivity::update,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void WindowActivity::update()
{
    const bool shown = isShown();
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged(shown);
}
