/*
 * Stores the given manager and camera without checking either for null.
 */
#include "app/appfunctionitem.h"

AppFunctionItem::AppFunctionItem(AppManager* appManager, AbstractCamera* camera, QObject* parent)
    : QObject(parent)
{
    m_appManager = appManager;
    m_camera = camera;
}
