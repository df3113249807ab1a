/*
 * Starts the wizard's helper with window id -1.
 */
#include "app/selectcameramodelhelper.h"

SelectCameraModelHelper::SelectCameraModelHelper(QObject* parent)
    : QObject(parent)
    , m_windowId(-1)
{
}
