/*
 * Starts the real QML interface in a window and steers it by item names, clicks and keys. A test
 * calls MainWindow::open() first and goes on only if it returns true, because appPage(),
 * openPages() and onlyDialog() use window unchecked. findItem() or itemProperty() then gives an
 * item for click(), which waits for its layout before it aims.
 */
#pragma once

// The application's own engine and main window, made as start-up makes them,
// for tests that drive the pages with simulated input.

#include "app/appmanager.h"
#include "main/qmlregistration.h"
#include "main/startup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <QtQuickTest/quicktest.h>

namespace QuickPageTest {

// Searches depth first through the visual children, leaving out root itself. A hidden match is
// passed over, so of two items with one name the shown one is found.
inline QQuickItem* findItem(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == objectName && child->isVisible())
            return child;
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

inline QQuickItem* itemProperty(QObject* object, const char* name)
{
    return object ? object->property(name).value<QQuickItem*>() : nullptr;
}

// Layouts such as a dialog's button box place their items when polished.
inline void waitUntilPlaced(QQuickItem* item)
{
    // An ancestor's polish can still move the item, so the walk goes up to the top.
    for (QQuickItem* it = item; it; it = it->parentItem())
        QQuickTest::qWaitForItemPolished(it);
}

inline void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
{
    // A failed QVERIFY leaves only click(); the calling test function runs on with the failure
    // recorded.
    QVERIFY(item);
    waitUntilPlaced(item);
    // Scene coordinates are the window's: an unscaled item of 100 x 40 at 10, 20 is pressed at 60,
    // 40.
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), button, Qt::NoModifier, centre);
}

inline void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The popup, once its opening transition has ended.
inline bool waitUntilOpened(QObject* popup)
{
    return popup && QTest::qWaitFor([popup]() { return popup->property("opened").toBool(); }, TestTime::ms(2000));
}

class MainWindow
{
public:
    bool open()
    {
        // Names and QML types are set once per process, while each open() makes a new engine.
        static bool registered = false;
        if (!registered) {
            QCoreApplication::setOrganizationName(QStringLiteral("com.vorlix"));
            QCoreApplication::setApplicationName(QStringLiteral("Lumivanta"));
            registerQmlTypes();
            registerApplicationTypes();
            registered = true;
        }
        engine = new QQmlApplicationEngine;
        Startup::prepareEngine(*engine);
        if (!Startup::loadRootDocument(*engine, QUrl(QStringLiteral("qrc:/qml/MobileMainPage.qml"))))
            return false;
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        return window && QTest::qWaitForWindowExposed(window);
    }

    QObject* appPage() const
    {
        return window->findChild<QObject*>(QStringLiteral("appPage"));
    }

    // The dialog pages and toasts that the main page made and still holds.
    QList<QObject*> openPages(const char* className) const
    {
        QList<QObject*> pages;
        // Only direct children count; the class is matched by name, base classes included.
        const auto children = appPage()->children();
        for (QObject* child : children) {
            if (child->inherits(className))
                pages.append(child);
        }
        return pages;
    }

    // Null also when several are open, so that a test does not pick one by chance.
    QObject* onlyDialog() const
    {
        const QList<QObject*> dialogs = openPages("QQuickDialog");
        return dialogs.size() == 1 ? dialogs.constFirst() : nullptr;
    }

    AppManager* manager() const
    {
        return AppManager::instance();
    }

    QQmlApplicationEngine* engine = nullptr;
    QQuickWindow* window = nullptr;
};

} // namespace QuickPageTest
