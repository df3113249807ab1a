#pragma once

#include "app/menuinfoitemlist.h"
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

public:
    explicit AbstractQmlHelper(QObject *parent = nullptr);

Q_SIGNALS:
    void requestClose();

protected Q_SLOTS:
    // Runs on every change of appManager, also when it becomes null.
    virtual void fillMenus() = 0;
};
