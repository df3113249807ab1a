#include "main/startup.h"

#include "app/appmanager.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero4/goprohero4camera.h"
#include "drivers/hero4/goprohero5camera.h"
#include "main/qmlregistration.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/translator.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QUrl>
#include <cstdio>

namespace Startup {

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("com.vorlix"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivanta").replace(QLatin1Char('_'), QLatin1Char(' ')));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

void prepareEngine(QQmlApplicationEngine& engine)
{
    auto* selector = new QQmlFileSelector(&engine, &engine);
    selector->setExtraSelectors({ QStringLiteral("ios") });

    AbstractCamera::registerDriver<GoProHero3Camera>(AbstractCamera::Driver::GoProHero3);
    AbstractCamera::registerDriver<GoProHero4Camera>(AbstractCamera::Driver::GoProHero4);
    AbstractCamera::registerDriver<GoProHero5Camera>(AbstractCamera::Driver::GoProHero5);
    GlobalSettings* settings = GlobalSettings::instance(&engine);
    DatabaseManager::initDatabase(settings->mainDatabasePath(), QStringLiteral("main.db"));

    QQmlContext* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("GlobalSettings"), settings);
    context->setContextProperty(QStringLiteral("Translator"), Translator::instance(&engine));
    context->setContextProperty(QStringLiteral("AppManager"), AppManager::instance(&engine));
}

bool loadRootDocument(QQmlApplicationEngine& engine, const QUrl& url)
{
    engine.load(url);
    return !engine.rootObjects().isEmpty();
}

int run(int& argc, char** argv)
{
    prepareApplication();
    QApplication app(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);

    registerQmlTypes();
    registerApplicationTypes();

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    // Without its window the application could only be ended by killing it.
    if (!loadRootDocument(engine, QUrl(QStringLiteral("qrc:/qml/MobileMainPage.qml"), QUrl::TolerantMode))) {
        std::fprintf(stderr, "lumivanta: the main window could not be loaded\n");
        return 1;
    }
    return app.exec();
}

} // namespace Startup
