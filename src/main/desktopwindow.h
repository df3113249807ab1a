#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QKeyEvent;
class QQuickItem;
class QQuickWindow;
class QScreen;

// The phone's full screen as a desktop window: a size that fits the screen it
// opens on, the application's icon, and the keyboard and mouse doing what the
// phone's keys did.
namespace DesktopWindow {

// The size the window opens at when the screen has room for it.
constexpr QSize preferredSize{ 1024, 768 };

// The smallest window every page is laid out for; with a title bar it fits a
// 1366x768 laptop's screen.
constexpr QSize minimumSize{ 400, 560 };

// The room a window manager's title bar and borders take, for as long as the
// window has no frame to measure yet.
constexpr QMargins assumedFrame{ 4, 40, 4, 4 };

// The window's content rectangle, centred in the available part of the screen
// with its frame inside it; never below minimum, even on a tiny screen.
QRect initialGeometry(const QRect& available, const QMargins& frame, const QSize& minimum);

// The same for the screen the window is about to open on.
QRect initialGeometry(const QScreen* screen, const QSize& minimum);

// The application icon of the window and of every later one.
void setApplicationIcon();

// Brings the window up from minimised or hidden and asks for the focus.
void raise(QQuickWindow* window);

// Maps the desktop's keys and mouse buttons onto what the pages handle: Tab
// and Shift+Tab walk the controls in reading order; Enter
// presses the focused button as Space does, and elsewhere in a dialog takes
// its default button (the dialog's defaultAction()), unless the focused
// control uses Enter itself (an open list, a spin box, a text area); Escape, Alt+Left and the
// mouse's back button are the phone's back key for the page stack, a
// dialog's closeAction() (its Cancel, No or Close) when a dialog is on top,
// and go to a menu on top as Escape, which closes as its close policy says;
// Shift+F10 is the Menu key, for the focused item's context menu; Ctrl+Q
// closes the window, which ends the application.
class InputFilter : public QObject
{
    Q_OBJECT

public:
    explicit InputFilter(QQuickWindow* window, QObject* parent = nullptr);

    static InputFilter* install(QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The back key: to the dialog on top as Escape, else to the page stack.
    void goBack(bool fromEscape, bool* passOn);
    // Tab and Shift+Tab in reading order, inside the dialog on top if any.
    bool moveFocus(int direction);
    bool popupHasFocus() const;
    QObject* dialogOnTop() const;
    bool pressesFocusedButton() const;
    bool focusedClaimsEnter() const;
    bool enter(QKeyEvent* key);
    QQuickItem* pageStack();
    void sendKey(QQuickItem* target, int key);

    QPointer<QQuickWindow> m_window;
    // The same window as a plain object: compared with what the filter sees
    // without a cast, since the last events come from QWindow's destructor.
    const QObject* m_windowObject;
    QPointer<QQuickItem> m_pageStack;
    bool m_sending = false;
};

} // namespace DesktopWindow
