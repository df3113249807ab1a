/*
 * Takes the process from its raw arguments to the end of the event loop and turns each outcome
 * into an exit code. run() goes from the cheapest check to the costliest: options that need no
 * display, a trial connection to the display, the application object, the claim to be the one
 * instance, and only then settings, database, engine and window. The helpers in the unnamed
 * namespace try the display through plain sockets and the environment, because they run before any
 * Qt application object exists. The order of declarations in run() matters as well, since its
 * locals are destroyed in reverse.
 */
#include "main/startup.h"

#include "app/appmanager.h"
#include "livepreview/sgvideoview.h"
#include "main/commandline.h"
#include "main/desktopwindow.h"
#include "main/qmlregistration.h"
#include "main/singleinstance.h"
#include "main/terminationsignals.h"
#include "platform/ios/desktopurlhandler.h"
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
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Startup {

void prepareApplication()
{
    // QSettings and QStandardPaths derive their default locations from these two names, so
    // changing either one moves whatever is stored through those defaults.
    QCoreApplication::setOrganizationName(QStringLiteral("com.vorlix"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivanta").replace(QLatin1Char('_'), QLatin1Char(' ')));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

void prepareEngine(QQmlApplicationEngine& engine)
{
    // The selector makes the engine prefer a file in a "+ios" folder over its plain namesake. It
    // has to be in place before the root document loads, since files resolved earlier are not
    // looked up again.
    auto* selector = new QQmlFileSelector(&engine, &engine);
    selector->setExtraSelectors({ QStringLiteral("ios") });

    // The settings come first because they supply the database path. The database is then opened
    // before the QML context is filled, so no page can run ahead of it.
    GlobalSettings* settings = GlobalSettings::instance(&engine);
    DatabaseManager::initDatabase(settings->mainDatabasePath(), QStringLiteral("main.db"));

    QQmlContext* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("GlobalSettings"), settings);
    context->setContextProperty(QStringLiteral("Translator"), Translator::instance(&engine));
    context->setContextProperty(QStringLiteral("AppManager"), AppManager::instance(&engine));
}

bool loadRootDocument(QQmlApplicationEngine& engine, const QUrl& url)
{
    // Loading a qrc document is synchronous, so the list of root objects can be examined at once.
    // It stays empty when the document has errors, which is how a failure shows here.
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

// The value of a Qt option ("-platform offscreen"), or empty.
QByteArray qtOption(int argc, char** argv, const char* name)
{
    // The loop stops one short of the end, so an option given last, without a value, reads as
    // absent. The first match wins: "-platform xcb -platform offscreen" gives "xcb".
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return QByteArray(argv[i + 1]);
    }
    return QByteArray();
}

bool canConnect(const QByteArray& path, bool abstract)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An abstract socket name starts with a zero byte, which the zeroed address already holds, so
    // the path is copied one place further in.
    const int offset = abstract ? 1 : 0;
    // The comparison is >= so that a file path keeps room for its terminating zero; a longer one
    // is refused instead of overrunning sun_path.
    if (path.isEmpty() || path.size() + offset >= int(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length must count exactly the bytes used, because in an abstract name trailing zeros are
    // part of the name. For "/tmp/.X11-unix/X0" it is the offset of sun_path plus 1 + 17.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(offset + path.size()));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// A local X display (":0", "unix:0.0") answers on its socket; a display on
// another host is left to Qt, as it cannot be tried without the network.
bool xDisplayAnswers(const QByteArray& display)
{
    const int colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    if (!host.isEmpty() && host != "unix")
        return true;
    // The screen number is dropped, as all screens of a display share one socket: "unix:0.0" has
    // the host "unix" and the number "0", giving "/tmp/.X11-unix/X0". The abstract name is tried
    // first, then the file.
    const QByteArray number = display.mid(colon + 1).split('.').constFirst();
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    return canConnect(path, true) || canConnect(path, false);
}

bool waylandDisplayAnswers()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return false;
    // A relative name lives in the runtime folder: "wayland-0" with XDG_RUNTIME_DIR set to
    // "/run/user/1000" becomes "/run/user/1000/wayland-0". An absolute path is used as it is.
    if (!display.startsWith('/'))
        display = qgetenv("XDG_RUNTIME_DIR") + '/' + display;
    return canConnect(display, false);
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Before the window: the size that fits the screen it opens on, and the
// smallest one every page is laid out for.
void sizeMainWindow(QQmlApplicationEngine& engine)
{
    // Needs the application object, which knows the screens, and must run before the document is
    // loaded: initial properties are applied while the root object is being created.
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

QString displayProblem(int argc, char** argv)
{
    // The option outranks the environment variable, and "xcb" stands in when neither is set. With
    // "wayland;xcb", one answering display is enough for an empty result.
    QByteArray platforms = qtOption(argc, argv, "-platform");
    if (platforms.isEmpty())
        platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "xcb";
    // Qt tries the platforms of a list in turn.
    for (const QByteArray& platform : platforms.split(';')) {
        // A platform may carry arguments after a colon, which play no part in the choice here.
        const QByteArray name = platform.split(':').constFirst();
        if (name == "xcb") {
            QByteArray display = qtOption(argc, argv, "-display");
            if (display.isEmpty())
                display = qgetenv("DISPLAY");
            if (xDisplayAnswers(display))
                return QString();
        } else if (name.startsWith("wayland")) {
            if (waylandDisplayAnswers())
                return QString();
        } else if (!name.isEmpty()) {
            // Platforms other than xcb and wayland, such as offscreen, are accepted without a
            // trial. An empty entry in the list is passed over.
            return QString();
        }
    }
    return QStringLiteral("lumivanta: there is no display to show the window on (DISPLAY is \"%1\"); start it in a "
                          "desktop session, or with -platform offscreen to run it without a window\n")
        .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
}

int run(int& argc, char** argv)
{
    // Help and version work without a display and touch nothing.
    const CommandLine::Request early = CommandLine::earlyRequest(argc, argv);
    if (early.action != CommandLine::Action::Run) {
        print(stdout, early.text);
        return 0;
    }
    const QString noDisplay = displayProblem(argc, argv);
    if (!noDisplay.isEmpty()) {
        print(stderr, noDisplay);
        return 1;
    }
    installLogFilter(early.debug);
    prepareApplication();
    // Removes the options Qt handles itself from argc and argv. It keeps a reference to argc, so
    // the caller's variable must outlive it.
    QApplication app(argc, argv);
    TerminationSignals termination;
    // A signal that arrives during the rest of start-up leaves its byte in the socket pair, and
    // the quit follows once an event loop reads it.
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);
    QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    SGVideoView::preferPromptRepaints();
    // Parsed from what Qt left over, so "-platform offscreen" is not mistaken for an unknown
    // option. A bad command line ends with 2, which sets it apart from the 1 of a failed start.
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
        // The launch achieved what the user wanted, so it counts as a success.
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
    // The window is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted window.
    QObject::connect(&instance, &SingleInstance::activationRequested, window,
                     [window]() { DesktopWindow::raise(window); });
    // A file, folder or help page that no application opens is told in the window.
    DesktopUrlHandler urlHandler;
    urlHandler.install();
    QObject::connect(&urlHandler, &DesktopUrlHandler::failed, AppManager::instance(), &AppManager::reportUnopened);
    return app.exec();
}

} // namespace Startup
