/*
 * Starts the real program under made-up users, each a set of folders below one temporary root, and
 * checks which launch stays and which ends. A user name is turned into an environment, the first
 * launch is awaited until it answers on its socket, and a second launch is then run to its end and
 * its exit code and output compared. Each of these tests has users of its own, so nothing left by
 * one reaches another. The last two tests start no program and use SingleInstance inside the test
 * process.
 */
#include "main/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

// One Lumivanta per user, with the real program: a second launch raises the
// first and ends before it opens anything; a user with other folders (a test,
// another account) has an instance of their own; a lock left by a program
// that was killed does not keep the next one out.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // The same name gives the same paths on each call, which is how two launches come to share an
    // instance and how startFirst finds the runtime folder again.
    QProcessEnvironment environmentFor(const QString& user) const
    {
        const QString home = m_root.filePath(user);
        QDir().mkpath(home + QStringLiteral("/runtime"));
        // Qt accepts a runtime folder only if its owner alone has access, so the mode is set
        // outright instead of being left to the umask.
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        // Offscreen and software rendering let the program run without a display or graphics
        // hardware.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        return environment;
    }

    static QString program() { return qEnvironmentVariable("LUMIVANTA_BINARY_DIR") + QStringLiteral("/lumivanta"); }

    // Started, and answering later launches once its socket is there.
    bool startFirst(QProcess& process, const QString& user)
    {
        process.setProcessEnvironment(environmentFor(user));
        process.start(program(), QStringList());
        if (!process.waitForStarted())
            return false;
        const QString runtime = environmentFor(user).value(QStringLiteral("XDG_RUNTIME_DIR"));
        // A socket file alone may be left from a killed instance; one that answers is not.
        return QTest::qWaitFor([&]() {
            // A program that has quit is not reported as ready, whatever files it left; the wait
            // then runs out and startFirst returns false.
            if (process.state() != QProcess::Running)
                return false;
            // Sockets are not regular files, and entryList leaves them out unless QDir::System is
            // given.
            const QStringList sockets = QDir(runtime).entryList({ QStringLiteral("lumivanta-*.socket") }, QDir::System);
            if (sockets.isEmpty())
                return false;
            // A new probe in each round, closed when the lambda returns, so a refused attempt does
            // not affect the next one.
            QLocalSocket probe;
            probe.connectToServer(QDir(runtime).filePath(sockets.constFirst()));
            return probe.waitForConnected(TestTime::ms(200));
        }, TestTime::ms(20000));
    }

    struct Outcome
    {
        // Stays at -1 when the launch did not end in time, so a comparison with 0 fails.
        int exitCode = -1;
        QByteArray errors;
        qint64 milliseconds = 0;
    };

    // Needs a running instance of the same user. Without one this launch would become the first
    // itself, keep running and be killed after the timeout.
    Outcome launchAgain(const QString& user)
    {
        QProcess second;
        second.setProcessEnvironment(environmentFor(user));
        QElapsedTimer clock;
        clock.start();
        second.start(program(), QStringList());
        Outcome outcome;
        if (!second.waitForFinished(TestTime::ms(20000))) {
            second.kill();
            second.waitForFinished();
            return outcome;
        }
        outcome.exitCode = second.exitCode();
        outcome.errors = second.readAllStandardError();
        outcome.milliseconds = clock.elapsed();
        return outcome;
    }

    // On Unix terminate() sends SIGTERM, which leaves the program time for an orderly end; kill()
    // follows only if that takes too long. Either way the process is waited for, so that its
    // QProcess is not destroyed while it runs.
    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(TestTime::ms(5000))) {
            process.kill();
            process.waitForFinished();
        }
    }

private slots:
    void initTestCase()
    {
        // These names are part of the folder that placesFollowTheUsersFolders compares the lock
        // path with.
        QCoreApplication::setOrganizationName(QStringLiteral("com.vorlix"));
        QCoreApplication::setApplicationName(QStringLiteral("Lumivanta"));
    }

    void secondLaunchRaisesTheFirstAndEnds()
    {
        QProcess first;
        QVERIFY(startFirst(first, QStringLiteral("one")));

        const Outcome again = launchAgain(QStringLiteral("one"));
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.errors.contains("Lumivanta is running already; its window has been brought to the front."),
                 again.errors.constData());
        // Checked after the second launch has ended: the first must have survived being raised.
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    void otherFoldersHaveAnInstanceOfTheirOwn()
    {
        QProcess first;
        QVERIFY(startFirst(first, QStringLiteral("two")));
        QProcess other;
        QVERIFY2(startFirst(other, QStringLiteral("three")), other.readAllStandardError().constData());
        // Runs the event loop for half a second, so that QProcess can notice if the other instance
        // gives up shortly after it answered.
        QTest::qWait(500);
        QCOMPARE(other.state(), QProcess::Running);
        stop(other);
        stop(first);
    }

    void aKilledInstanceDoesNotKeepTheNextOut()
    {
        QProcess first;
        QVERIFY(startFirst(first, QStringLiteral("four")));
        // SIGKILL gives the program no chance to clean up, so its lock and socket files can stay
        // behind.
        first.kill();
        first.waitForFinished();
        QProcess next;
        QVERIFY2(startFirst(next, QStringLiteral("four")), next.readAllStandardError().constData());
        // Starting is not enough: the new instance must also have taken over the socket so that
        // later launches reach it.
        const Outcome again = launchAgain(QStringLiteral("four"));
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.errors.contains("brought to the front"));
        stop(next);
    }

    // The lock sits beside the settings and the socket in the runtime folder,
    // both named after this user's folders.
    void placesFollowTheUsersFolders()
    {
        SingleInstance instance;
        QCOMPARE(QFileInfo(instance.lockPath()).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
        QCOMPARE(QFileInfo(instance.socketPath()).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        // The system limits the length of a socket path in bytes, not characters, so the UTF-8
        // form is measured: an umlaut counts as two. At most 107 bytes pass.
        QVERIFY(instance.socketPath().toUtf8().size() < 108);
        QCOMPARE(instance.claim(), SingleInstance::Claim::First);
        QVERIFY(QFile::exists(instance.lockPath()));
    }

    // A settings folder that cannot be had names what stands in the way.
    void aFolderThatCannotBeHadIsNamed_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a file where the folder belongs") << false;
        QTest::newRow("a folder that cannot be written") << true;
    }

    void aFolderThatCannotBeHadIsNamed()
    {
        QFETCH(bool, readOnly);
        if (readOnly && ::geteuid() == 0)
            QSKIP("root writes into every folder whatever its mode");
        const QString blocker = m_root.filePath(readOnly ? QStringLiteral("read-only") : QStringLiteral("a-file"));
        if (readOnly) {
            QVERIFY(QDir().mkpath(blocker));
            // Reading and searching stay allowed, so the path can be looked up and only creating
            // something inside fails.
            QVERIFY(QFile::setPermissions(blocker, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        // The settings folder is asked for below the blocker, for example a-file/config, which
        // cannot be created because a-file is no folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker + QStringLiteral("/config")));
        SingleInstance instance;
        const SingleInstance::Claim claim = instance.claim();
        // Restored before the comparisons, which return on failure and would leave the later code
        // with the blocked folder.
        qputenv("XDG_CONFIG_HOME", before);
        // The temporary root can be removed at the end only if its folders are writable again.
        QFile::setPermissions(blocker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(claim, SingleInstance::Claim::Failed);
        // The message must name the blocker itself, not the config folder below it that was asked
        // for. Only its beginning is compared.
        const QString expected = readOnly ? QStringLiteral("the folder %1 cannot be written").arg(blocker)
                                          : QStringLiteral("%1 is a file, where the folder").arg(blocker);
        QVERIFY2(instance.detail().startsWith(expected), qPrintable(instance.detail()));
    }
};

// No GUI application is needed here: the windows belong to the child processes.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
