/*
 * Checks small platform hooks: holding the screen on, marking files as left out of backups,
 * reading a version number and queueing an opened address. Several of them work on process-wide
 * state, namely the selected screen keeper, the Qt message handler and the global event queue, so
 * each test puts back or empties what it touched.
 */
#include "platform/ios/devicehooks.h"
#include "platform/ios/externalrequestevent.h"
#include "platform/ios/globaleventhandler.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>


namespace {

class RecordingScreenKeeper : public ScreenKeeper
{
public:
    QList<bool> calls;
    void setKeepScreenOn(bool on) override { calls << on; }
};

// At namespace scope because a Qt message handler is a plain function and cannot capture a
// counter.
int s_messages = 0;

void countMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++s_messages;
}

} // namespace

class TestDeviceHooks : public QObject
{
    Q_OBJECT

private slots:
    // The selected keeper is a local of the test, so the backend must not hold its pointer into
    // the next test.
    void cleanup() { ScreenKeeperBackend::select(nullptr); }

    void keepScreenOnFollowsTheSetting()
    {
        RecordingScreenKeeper keeper;
        ScreenKeeperBackend::select(&keeper);
        setKeepScreenOn(true);
        setKeepScreenOn(false);
        QCOMPARE(keeper.calls, (QList<bool>{true, false}));
    }

    void inhibitorWithoutSessionBusOnlyLogs()
    {
        ScreenSaverInhibitor inhibitor;
        // Registered before the call that logs; QtTest fails the test if the message never comes.
        QTest::ignoreMessage(QtDebugMsg, "No session bus: the screen saver cannot be held off");
        inhibitor.setKeepScreenOn(true);
        inhibitor.setKeepScreenOn(false);
    }

    void excludeFromBackupMarksExistingFiles()
    {
        // Made in the build folder, since a system's temporary folder may lie on a file system
        // without user attributes.
        QTemporaryDir dir(QString::fromLocal8Bit(qgetenv("LUMIVANTA_BINARY_DIR")) + QStringLiteral("/xattr-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString database = dir.filePath(QStringLiteral("main.db"));
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        if (!TestSupport::filesystemTakesUserAttributes(database))
            QSKIP("The build folder's file system keeps no user attributes");

        QTest::ignoreMessage(QtDebugMsg, qPrintable("Marked to be left out of backups: " + database + " result: true"));
        QVERIFY(excludeFromBackup(database));
        // The stored value is the word false although the call returns true: one is the
        // attribute's content, the other reports success.
        QCOMPARE(TestSupport::backupAttribute(database), QByteArray("false"));
    }

    void excludeFromBackupOfAMissingFileFailsSilently()
    {
        s_messages = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countMessage);
        const bool marked = excludeFromBackup(QStringLiteral("/no/such/main.db"));
        // Put back before the checks, because a failing QVERIFY returns at once and would leave
        // the counting handler installed.
        qInstallMessageHandler(previous);
        QVERIFY(!marked);
        QCOMPARE(s_messages, 0);
    }

    void versionIsTheLeadingDecimalNumber_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<float>("number");
        // Reading stops at the second dot, so 12.1.2 gives 12.1; likewise 11.4beta stops at the
        // letter, and text with no leading digits gives 0.
        QTest::newRow("three parts") << "12.1.2" << 12.1f;
        QTest::newRow("old system") << "10.3.3" << 10.3f;
        QTest::newRow("two parts") << "11.0" << 11.0f;
        QTest::newRow("major only") << "12" << 12.0f;
        QTest::newRow("suffix") << "11.4beta" << 11.4f;
        QTest::newRow("not a number") << "unknown" << 0.0f;
    }
    void versionIsTheLeadingDecimalNumber()
    {
        QFETCH(QString, version);
        QFETCH(float, number);
        QCOMPARE(leadingVersionNumber(version), number);
    }

    void openedUrlIsQueuedAsExternalRequest()
    {
        QSignalSpy queued(GlobalEventHandler::instance(), &GlobalEventHandler::eventQueued);
        QVERIFY(applicationOpenUrl(QUrl(QStringLiteral("file:///imports/my script.json"))));
        QCOMPARE(queued.count(), 1);
        // Taking the event also takes ownership, so the scoped pointer deletes it even when a
        // later check returns early.
        QScopedPointer<QEvent> event(GlobalEventHandler::takeQueuedEvent());
        QVERIFY(event);
        QCOMPARE(event->type(), ExternalRequestEvent::eventType());
        // The cast relies on the type comparison above, which leaves the test on a mismatch.
        auto *request = static_cast<ExternalRequestEvent *>(event.data());
        QCOMPARE(request->requestType(), int(ExternalRequestEvent::ERT_OpenUrl));
        // The request carries the encoded form: the space in the address comes out as %20.
        QCOMPARE(request->data(), QStringLiteral("file:///imports/my%20script.json"));
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
    }
};

QTEST_MAIN(TestDeviceHooks)
#include "tst_devicehooks.moc"
