/*
 * Opens the main window once inside the test process and checks what startup left behind: the
 * objects published to QML, the database, the page on the stack, the camera tiles, the menus and
 * the picture on the screen. The tests share that window and run in the order of their
 * declaration, so a camera added by one is still there for those after it. The last two do without
 * it: one starts the real program, the other gives an engine of its own a document that does not
 * exist.
 */
#include "quickpagetest.h"

#include "testcamera.h"
#include "camera/cameralistmodel.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/translator.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QQmlContext>
#include <QQuickItem>

using namespace QuickPageTest;

// The application comes up headless as the program starts it and shows the
// camera list in a dark window.
class TestStartup : public QObject
{
    Q_OBJECT

    MainWindow m_main;

private slots:
    void initTestCase()
    {
        // If this fails, QtTest skips the test functions, so they use the window and the engine
        // without checking for null.
        QVERIFY(m_main.open());
    }

    void cleanupTestCase()
    {
        delete m_main.engine;
    }

    void publishesTheProcessWideObjects()
    {
        QQmlContext* context = m_main.engine->rootContext();
        QCOMPARE(context->contextProperty(QStringLiteral("GlobalSettings")).value<QObject*>(), GlobalSettings::instance());
        QCOMPARE(context->contextProperty(QStringLiteral("Translator")).value<QObject*>(), Translator::instance());
        QCOMPARE(context->contextProperty(QStringLiteral("AppManager")).value<QObject*>(), AppManager::instance());
        // As children of the engine these two are destroyed with it in cleanupTestCase. The
        // translator has no parent, so the engine's end does not take it along.
        QCOMPARE(GlobalSettings::instance()->parent(), m_main.engine);
        QCOMPARE(AppManager::instance()->parent(), m_main.engine);
        QCOMPARE(Translator::instance()->parent(), nullptr);
    }

    void opensTheDatabaseInTheSettingsFolder()
    {
        QVERIFY(DatabaseManager::instance());
        QCOMPARE(DatabaseManager::instance()->databasePath(),
                 QDir(GlobalSettings::instance()->mainDatabasePath()).filePath(QStringLiteral("main.db")));
    }

    void showsTheCameraListPage()
    {
        QCOMPARE(m_main.window->title(), QStringLiteral("Lumivanta"));
        QCOMPARE(m_main.window->size(), QSize(400, 800));
        QObject* stack = m_main.window->findChild<QObject*>(QStringLiteral("stackView"));
        QVERIFY(stack);
        auto* current = stack->property("currentItem").value<QQuickItem*>();
        QVERIFY(current);
        QCOMPARE(current->objectName(), QStringLiteral("mainPage"));
        // A depth of 1 means that no other page lies below the main page.
        QCOMPARE(stack->property("depth").toInt(), 1);
        QVERIFY(findItem(current, QStringLiteral("btnAddNewCamera")));
        QVERIFY(findItem(current, QStringLiteral("camerasListView")));
    }

    void listedCamerasAppearAsTiles()
    {
        TestCamera::installAsEveryDriver();
        auto* camera = AbstractCamera::createCamera(QStringLiteral("Garage"), CameraModel::GoPro_Hero_5, nullptr);
        CameraListModel::instance()->addCamera(camera);
        QQuickItem* grid = findItem(m_main.window->contentItem(), QStringLiteral("camerasListView"));
        // The view takes up the new camera only when the event loop runs, hence the retry. Exactly
        // one tile is expected, so no test before this may leave a camera in the list.
        QTRY_COMPARE(grid->property("count").toInt(), 1);
        QQuickItem* tile = nullptr;
        // itemAtIndex gives null until the view has created the delegate, so both the call and a
        // tile that is not null are retried.
        QTRY_VERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, 0)) && tile);
        QCOMPARE(tile->property("camera").value<QObject*>(), camera);
        QCOMPARE(tile->property("mainTitle").toString(), QStringLiteral("Garage"));
        QCOMPARE(tile->property("subTitle").toString(), camera->model()->name());
    }

    void footerShowsTheTopMenus()
    {
        QCOMPARE(AppManager::instance()->topMenus()->count(), 3);
    }

    void screenshotIsDark()
    {
        m_main.window->update();
        QSignalSpy frames(m_main.window, &QQuickWindow::frameSwapped);
        // Goes on as soon as a frame has been swapped, or after the timeout with whatever was
        // drawn last.
        frames.wait(TestTime::ms(2000));
        // The software scene graph hands QQuickWindow::grabWindow nothing on
        // the offscreen platform; the platform keeps what was drawn.
        const QImage shot = m_main.window->screen()->grabWindow(m_main.window->winId()).toImage();
        QVERIFY(!shot.isNull());
        const QString folder = qEnvironmentVariable("LUMIVANTA_BINARY_DIR") + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + QStringLiteral("/mainwindow.png")));
        // Samples one point in the lower middle, (200, 600) in a picture of 400 by 800. qGray runs
        // from 0 to 255, so below 64 is the darkest quarter.
        QVERIFY(qGray(shot.pixel(shot.width() / 2, shot.height() * 3 / 4)) < 64);
    }

    void programStartsHeadlessAndKeepsRunning()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("LUMIVANTA_PROGRAM"), QStringList());
        QVERIFY(program.waitForStarted());
        // Here a timeout is the success: the program must still be running. If it ended early, its
        // error output becomes the failure message.
        QVERIFY2(!program.waitForFinished(TestTime::ms(1500)), program.readAllStandardError().constData());
        program.kill();
        program.waitForFinished();
        const QByteArray errors = program.readAllStandardError();
        // QML messages name the document they come from, so this path in the output points to an
        // error or warning in one of the program's pages.
        QVERIFY2(!errors.contains("qrc:/qml/"), errors.constData());
    }

    void aRootDocumentThatFailsIsReported()
    {
        // A separate engine keeps the failed load away from the shared window.
        QQmlApplicationEngine engine;
        QVERIFY(!Startup::loadRootDocument(engine, QUrl(QStringLiteral("qrc:/qml/NoSuchPage.qml"))));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
