#include "main/desktopwindow.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace DesktopWindow {

QRect initialGeometry(const QRect& available, const QMargins& frame, const QSize& minimum)
{
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    const QSize size(qMax(minimum.width(), qMin(preferredSize.width(), roomWidth)),
                     qMax(minimum.height(), qMin(preferredSize.height(), roomHeight)));
    const int outerWidth = size.width() + frame.left() + frame.right();
    const int outerHeight = size.height() + frame.top() + frame.bottom();
    // A screen smaller than the minimum shows the window's top left corner.
    const int left = available.left() + qMax(0, (available.width() - outerWidth) / 2) + frame.left();
    const int top = available.top() + qMax(0, (available.height() - outerHeight) / 2) + frame.top();
    return QRect(QPoint(left, top), size);
}

QRect initialGeometry(const QScreen* screen, const QSize& minimum)
{
    if (!screen)
        return QRect(QPoint(0, 0), preferredSize.expandedTo(minimum));
    return initialGeometry(screen->availableGeometry(), assumedFrame, minimum);
}

void setApplicationIcon()
{
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/images/lumivanta/com.vorlix.Lumivanta.svg")));
}

void raise(QQuickWindow* window)
{
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

InputFilter::InputFilter(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_windowObject(window)
{
}

InputFilter* InputFilter::install(QQuickWindow* window)
{
    auto* filter = new InputFilter(window, window);
    window->installEventFilter(filter);
    return filter;
}

namespace {

bool isEnter(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

bool isAltLeft(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Left && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool isQuit(const QKeyEvent* event)
{
    // Not every platform theme binds the standard Quit key.
    return event->matches(QKeySequence::Quit)
        || (event->key() == Qt::Key_Q && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

// 0 for no Tab, 1 for Tab, -1 for Shift+Tab.
int tabDirection(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return 1;
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return -1;
    return 0;
}

// The controls Tab visits, in reading order: a page's title bar before its
// content and its bottom bar after it, wherever the page keeps them.
void collectTabStops(QQuickItem* item, QList<QQuickItem*>& stops)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        stops.append(item);
    QList<QQuickItem*> children = item->childItems();
    if (item->inherits("QQuickPage")) {
        auto* header = item->property("header").value<QQuickItem*>();
        auto* footer = item->property("footer").value<QQuickItem*>();
        if (header && children.removeAll(header))
            children.prepend(header);
        if (footer && children.removeAll(footer))
            children.append(footer);
    }
    // A view makes and reuses its rows in any order: they are read as placed.
    QQuickItem* view = item->parentItem();
    if (view && view->inherits("QQuickItemView") && view->property("contentItem").value<QQuickItem*>() == item) {
        std::stable_sort(children.begin(), children.end(), [](const QQuickItem* a, const QQuickItem* b) {
            return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
        });
    }
    for (QQuickItem* child : qAsConst(children))
        collectTabStops(child, stops);
}

// The other key of the desktop for the focused item's context menu.
bool isShiftF10(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

bool isEscape(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

} // namespace

bool InputFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The window's last events come from QWindow's destructor, when it is a
    // QQuickWindow no more: any cast of it then, even qobject_cast, reads a
    // half-destroyed object, so it is told apart by its address alone.
    if (m_sending || watched != m_windowObject)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int direction = tabDirection(key)) {
            return moveFocus(direction);
        }
        if (isQuit(key)) {
            m_window->close();
            return true;
        }
        if (isEnter(key))
            return enter(key);
        if (isShiftF10(key)) {
            if (!key->isAutoRepeat())
                sendKey(nullptr, Qt::Key_Menu);
            return true;
        }
        if (isEscape(key) || isAltLeft(key)) {
            bool passOn = false;
            if (!key->isAutoRepeat())
                goBack(isEscape(key), &passOn);
            return !passOn;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key))
            return pressesFocusedButton();
        return isAltLeft(key) || isShiftF10(key) || tabDirection(key) != 0;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::BackButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            bool passOn = false;
            goBack(false, &passOn);
        }
        return true;
    }
    default:
        return false;
    }
}

// A dialog's own buttons and rows are pressed as Space presses them; its
// check boxes and switches are ticked with Space only, as on every desktop,
// so that Enter takes the dialog's default button from them too.
bool InputFilter::pressesFocusedButton() const
{
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton"))
        return false;
    const bool toggle = focused->inherits("QQuickCheckBox") || focused->inherits("QQuickSwitch")
        || focused->inherits("QQuickRadioButton");
    return !(toggle && dialogOnTop());
}

// Controls that use Enter themselves: a text area for its new lines, an
// open drop-down list to pick its highlighted entry, a spin box to take the
// typed number. The dialog around them must not take Enter from them, or a
// choice made by keyboard would be dropped with the dialog.
bool InputFilter::focusedClaimsEnter() const
{
    QQuickItem* focused = m_window->activeFocusItem();
    if (focused && focused->inherits("QQuickTextEdit"))
        return true;
    for (QQuickItem* item = focused; item && !item->inherits("QQuickPopupItem"); item = item->parentItem()) {
        if (item->inherits("QQuickSpinBox") || item->property("keepsEnter").toBool())
            return true;
        if (item->inherits("QQuickComboBox")) {
            auto* list = item->property("popup").value<QObject*>();
            return list && list->property("visible").toBool();
        }
    }
    return false;
}

bool InputFilter::enter(QKeyEvent* key)
{
    if (pressesFocusedButton()) {
        if (!key->isAutoRepeat())
            sendKey(m_window->activeFocusItem(), Qt::Key_Space);
        return true;
    }
    QObject* dialog = dialogOnTop();
    if (!dialog || focusedClaimsEnter())
        return false;
    // A text field ends its editing before the dialog reads it.
    m_sending = true;
    QCoreApplication::sendEvent(m_window, key);
    m_sending = false;
    if (!key->isAutoRepeat())
        QMetaObject::invokeMethod(dialog, "defaultAction");
    return true;
}

void InputFilter::goBack(bool fromEscape, bool* passOn)
{
    if (QObject* dialog = dialogOnTop()) {
        QMetaObject::invokeMethod(dialog, "closeAction");
        return;
    }
    if (popupHasFocus()) {
        // The dialog or menu decides, by its close policy, whether it closes.
        if (fromEscape)
            *passOn = true;
        else
            sendKey(nullptr, Qt::Key_Escape);
        return;
    }
    QQuickItem* stack = pageStack();
    QQuickItem* focused = m_window->activeFocusItem();
    // From inside a page the key travels up through the page to the stack, so
    // a page may answer it first; otherwise it goes to the stack itself.
    sendKey(stack && focused && stack->isAncestorOf(focused) ? nullptr : stack, Qt::Key_Back);
}

bool InputFilter::moveFocus(int direction)
{
    QQuickItem* focused = m_window->activeFocusItem();
    QQuickItem* scope = m_window->contentItem();
    for (QQuickItem* item = focused; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem")) {
            scope = item;
            break;
        }
    }
    if (scope == m_window->contentItem() && popupHasFocus()) {
        // A modal dialog without a focused control: Tab starts in it.
        const auto children = m_window->property("overlay").value<QQuickItem*>()->childItems();
        for (QQuickItem* child : children) {
            if (child->isVisible() && child->inherits("QQuickPopupItem"))
                scope = child;
        }
    }
    QList<QQuickItem*> stops;
    collectTabStops(scope, stops);
    if (stops.isEmpty())
        return false;
    int index = stops.indexOf(focused);
    QList<QQuickItem*> inside;
    if (index < 0) {
        for (QQuickItem* stop : qAsConst(stops)) {
            if (focused && focused->isAncestorOf(stop))
                inside.append(stop);
        }
    }
    // A view gives the focus to its current row, which is no stop itself:
    // Tab goes on from the view that holds the row.
    for (QQuickItem* item = focused; index < 0 && inside.isEmpty() && item && item != scope;
         item = item->parentItem())
        index = stops.indexOf(item);
    QQuickItem* next = nullptr;
    if (index >= 0) {
        next = stops.at((index + direction + stops.size()) % stops.size());
    } else {
        // From a page or a view that holds the focus itself: its first or last control.
        const QList<QQuickItem*>& from = inside.isEmpty() ? stops : inside;
        next = direction > 0 ? from.first() : from.last();
    }
    next->forceActiveFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool InputFilter::popupHasFocus() const
{
    for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
    }
    // A modal dialog owns the keys even where nothing in it has the focus.
    auto* overlay = m_window->property("overlay").value<QQuickItem*>();
    if (!overlay)
        return false;
    const auto children = overlay->childItems();
    for (QQuickItem* child : children) {
        if (child->isVisible() && child->inherits("QQuickPopupItem") && child->parent()
            && child->parent()->property("modal").toBool())
            return true;
    }
    return false;
}

// The dialog of ours that holds the focus, or the modal one on top where
// nothing has the focus; a menu or a combo box's list on top is none.
QObject* InputFilter::dialogOnTop() const
{
    QQuickItem* popupItem = nullptr;
    for (QQuickItem* item = m_window->activeFocusItem(); item && !popupItem; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            popupItem = item;
    }
    auto* overlay = m_window->property("overlay").value<QQuickItem*>();
    if (!popupItem && overlay) {
        const auto children = overlay->childItems();
        for (QQuickItem* child : children) {
            if (child->isVisible() && child->inherits("QQuickPopupItem") && child->parent()
                && child->parent()->property("modal").toBool())
                popupItem = child;
        }
    }
    QObject* popup = popupItem ? popupItem->parent() : nullptr;
    if (!popup || !popup->inherits("QQuickDialog"))
        return nullptr;
    return popup->metaObject()->indexOfMethod("closeAction()") >= 0 ? popup : nullptr;
}

QQuickItem* InputFilter::pageStack()
{
    if (!m_pageStack)
        m_pageStack = m_window->contentItem()->findChild<QQuickItem*>(QStringLiteral("stackView"));
    return m_pageStack;
}

void InputFilter::sendKey(QQuickItem* target, int key)
{
    m_sending = true;
    QObject* receiver = target ? static_cast<QObject*>(target) : static_cast<QObject*>(m_window.data());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &release);
    m_sending = false;
}

} // namespace DesktopWindow
