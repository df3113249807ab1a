/*
 * Abstract base of the function page's tiles: it carries what a tile shows and works on, and
 * leaves the action to execute().
 */
#pragma once

#include "app/appmanager.h"
#include "camera/abstractcamera.h"
#include "qmlmodels/propertyhelpers.h"

// One tile of a connected camera's function page.
class AppFunctionItem : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, name)
    LV_READONLY_PROPERTY(QString, iconPath)
    LV_READONLY_PROPERTY(AppManager*, appManager)
    LV_READONLY_PROPERTY(AbstractCamera*, camera)

public:
    // Takes no name or icon, so those are left to the subclass.
    AppFunctionItem(AppManager* appManager, AbstractCamera* camera, QObject* parent = nullptr);

    Q_INVOKABLE virtual void execute() = 0;
};
