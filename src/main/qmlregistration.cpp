#include "main/qmlregistration.h"

#include "app/appmanager.h"
#include "camera/appconstants.h"
#include "settings/globalsettings.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QtQml>

namespace {
const char* const uri = "com.vorlix";
const int major = 1;
const int minor = 0;
const QString noReason;
} // namespace

void registerQmlTypes()
{
    // Interface texts and icon glyphs
    qmlRegisterType<FontAwesomeSymbols>(uri, major, minor, "FontAwesomeSymbols");

    // Camera base, transport and camera list
    qmlRegisterUncreatableType<AppConstants>(uri, major, minor, "AppConstants", noReason);
}

void registerApplicationTypes()
{
    // Known to QML only through the context properties of the same names.
    qmlRegisterInterface<AppManager>(uri, major);
    qmlRegisterInterface<Translator>(uri, major);
    qmlRegisterInterface<GlobalSettings>(uri, major);
}
