#include "main/startup.h"

#include "app/appmanager.h"
#include "livepreview/sgvideoview.h"
#include "main/commandline.h"
#include "main/desktopwindow.h"
#include "main/qmlregistration.h"
#include "main/singleinstance.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/translator.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QQuickWindow>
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
    if (engine.rootObjects().isEmpty())
        return false;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()))
        DesktopWindow::InputFilter::install(window);
    return true;
}

void installLogFilter(bool debug)
{
    // Qt's own categories are quiet already; this quiets ours and the pages'
    // routine lines. QT_LOGGING_RULES, read after these rules, still wins.
    if (!debug)
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nqml.debug=false\njs.debug=false"));
}

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Before the window: the size that fits the screen it opens on, and the
// smallest one every page is laid out for.
void sizeMainWindow(QQmlApplicationEngine& engine)
{
    const QRect geometry = DesktopWindow::initialGeometry(QGuiApplication::primaryScreen(), DesktopWindow::minimumSize);
    engine.setInitialProperties({
        { QStringLiteral("x"), geometry.x() },
        { QStringLiteral("y"), geometry.y() },
        { QStringLiteral("width"), geometry.width() },
        { QStringLiteral("height"), geometry.height() },
        { QStringLiteral("minimumWidth"), DesktopWindow::minimumSize.width() },
        { QStringLiteral("minimumHeight"), DesktopWindow::minimumSize.height() },
    });
}

} // namespace

int run(int& argc, char** argv)
{
    // Help and version work without a display and touch nothing.
    const CommandLine::Request early = CommandLine::earlyRequest(argc, argv);
    if (early.action != CommandLine::Action::Run) {
        print(stdout, early.text);
        return 0;
    }
    installLogFilter(early.debug);
    prepareApplication();
    QApplication app(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    SGVideoView::preferPromptRepaints();
    const CommandLine::Request request = CommandLine::parse(QCoreApplication::arguments());
    if (request.action == CommandLine::Action::Fail) {
        print(stderr, request.text);
        return 2;
    }

    // The settings and the database are opened only by the one instance.
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::OtherRaised:
        print(stderr, QStringLiteral("Lumivanta is running already; its window has been brought to the front.\n"));
        return 0;
    case SingleInstance::Claim::OtherSilent:
        print(stderr, QStringLiteral("Lumivanta is running already (process %1) but did not answer; switch to its "
                                     "window, or end that process and start Lumivanta again.\n")
                          .arg(instance.detail()));
        return 1;
    case SingleInstance::Claim::Failed:
        print(stderr, QStringLiteral("lumivanta: cannot start: %1; check that the folder is yours and writable.\n")
                          .arg(instance.detail()));
        return 1;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vorlix.Lumivanta"));
    DesktopWindow::setApplicationIcon();

    registerQmlTypes();
    registerApplicationTypes();

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    sizeMainWindow(engine);
    // Without its window the application could only be ended by killing it.
    if (!loadRootDocument(engine, QUrl(QStringLiteral("qrc:/qml/MobileMainPage.qml"), QUrl::TolerantMode))) {
        std::fprintf(stderr, "lumivanta: the main window could not be loaded\n");
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QObject::connect(&instance, &SingleInstance::activationRequested, window,
                     [window]() { DesktopWindow::raise(window); });
    return app.exec();
}

} // namespace Startup
