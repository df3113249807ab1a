#pragma once

#include "qmlmodels/menuinfoitemlist.h"
#include "qmlmodels/propertyhelpers.h"

class AbstractAppManager;

// Base of the page controllers: a page declares one, hands it the
// application manager, and shows its top and bottom menus, which the
// controller fills in fillMenus() on every change of the manager.
class AbstractQmlHelper : public QObject
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(AbstractAppManager *, appManager)
    LV_READONLY_PROPERTY(MenuInfoItemList *, topMenus)
    LV_READONLY_PROPERTY(MenuInfoItemList *, bottomMenus)
    // The uniqueWindowId of the page that shows this controller, -1 for none;
    // the page's close requests name it.
    LV_WRITABLE_PROPERTY(int, windowId)

public:
    explicit AbstractQmlHelper(QObject *parent = nullptr);

    // Asks the application manager to close this controller's page.
    void requestPageClose();

    // The application manager's class lives above this layer (app/), which
    // installs at start-up how a page's close request reaches it.
    using PageCloser = void (*)(AbstractAppManager* manager, int windowId);
    static void setPageCloser(PageCloser closer);

Q_SIGNALS:
    void requestClose();

protected Q_SLOTS:
    // Runs on every change of appManager, also when it becomes null.
    virtual void fillMenus() = 0;
};
