/*
 * Holds what a menu shows for one entry and reports its activation: trigger() emits triggered().
 * Entries nest through subMenus.
 */
#pragma once

#include "qmlmodels/propertyhelpers.h"

// Only declared here: the list's header includes this one, so including it back would be circular.
class MenuInfoItemList;

// One menu entry; its owner connects triggered() to the entry's action.
class MenuInfoItem : public QObject
{
    Q_OBJECT

public:
    enum MenuItemType { MT_Icon = 0, MT_Button = 1 };
    Q_ENUM(MenuItemType)

private:
    LV_READONLY_PROPERTY(MenuInfoItemList *, subMenus)
    LV_READONLY_PROPERTY(bool, visible)
    LV_READONLY_PROPERTY(QString, title)
    LV_READONLY_PROPERTY(QString, icon)
    LV_READONLY_PROPERTY(MenuItemType, menuItemType)
    LV_READONLY_PROPERTY(bool, checked)
    LV_READONLY_PROPERTY(double, widthScale)
    LV_READONLY_PROPERTY(QString, section)
    LV_READONLY_PROPERTY(bool, highlighted)

public:
    explicit MenuInfoItem(QObject *parent = nullptr);

public Q_SLOTS:
    // Virtual, so a subclass can replace the plain emission of triggered().
    virtual void trigger();

Q_SIGNALS:
    void triggered();
};
