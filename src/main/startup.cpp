#include "main/startup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <cstdio>

namespace Startup {

int run(int &argc, char **argv)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vorlix"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivanta"));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/MobileMainPage.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "lumivanta: the main window could not be loaded\n");
        return 1;
    }
    return app.exec();
}

} // namespace Startup
