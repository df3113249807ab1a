#include "main/qmlregistration.h"

#include "app/appmanager.h"
#include "camera/appconstants.h"

#include <QtQml>

namespace {
const char* const uri = "com.vorlix";
const int major = 1;
const int minor = 0;
const QString noReason;
} // namespace

void registerQmlTypes()
{
    // Camera base, transport and camera list
    qmlRegisterUncreatableType<AppConstants>(uri, major, minor, "AppConstants", noReason);
}

void registerApplicationTypes()
{
    // Application manager: known to QML only through the context property.
    qmlRegisterInterface<AppManager>(uri, major);
}
