// The reference for bench_app's start-up: a minimal Qt Quick Controls
// application, built and started like the real one.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/minimal.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
