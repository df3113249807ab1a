// How the program ends: without a display before Qt can abort, and on the
// signals of a logout, a terminal's Ctrl+C or a kill as on Ctrl+Q.

#include "main/singleinstance.h"
#include "main/startup.h"
#include "main/terminationsignals.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <thread>

namespace {

// With LUMIVANTA_BINARY_DIR unset the path shrinks to /lumivanta, so the tests that start the
// program need the variable.
QString program()
{
    return qEnvironmentVariable("LUMIVANTA_BINARY_DIR") + QStringLiteral("/lumivanta");
}

// Works on a copy, so the test process keeps its own variables. All three have to go: the first
// would name a platform outright, the other two would lead Qt to a display.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

class TestProcessEnd : public QObject
{
    Q_OBJECT

private slots:
    // Both names decide which file a plain QSettings() uses. The settings test below looks for the
    // file the program itself writes, so they have to be the program's own names.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("com.vorlix"));
        QCoreApplication::setApplicationName(QStringLiteral("Lumivanta"));
    }

    void displayProblem_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("problem");
        // The empty values are set as empty variables, not removed, so this row also covers a
        // variable that exists without content.
        QTest::newRow("nothing set") << QStringList() << QByteArray() << QByteArray() << true;
        QTest::newRow("no X server") << QStringList() << QByteArray() << QByteArray(":4711") << true;
        QTest::newRow("xcb without X server") << QStringList() << QByteArray("xcb") << QByteArray(":4711.0") << true;
        QTest::newRow("offscreen by variable") << QStringList() << QByteArray("offscreen") << QByteArray() << false;
        QTest::newRow("offscreen by option") << QStringList{ "-platform", "offscreen" } << QByteArray() << QByteArray() << false;
        // One entry of the list that needs no display is enough, even though xcb comes first.
        QTest::newRow("a list with a fallback") << QStringList() << QByteArray("xcb;offscreen") << QByteArray() << false;
        QTest::newRow("X server elsewhere") << QStringList() << QByteArray() << QByteArray("remote:10.0") << false;
    }

    void displayProblem()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(bool, problem);
        const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", platform);
        qputenv("DISPLAY", display);
        // The list owns the bytes that argv points into, so it is filled before the pointers are
        // taken and lives until the call is over. For the option row argv becomes lumivanta,
        // -platform, offscreen, with a count of 3.
        QList<QByteArray> bytes{ "lumivanta" };
        for (const QString& argument : arguments)
            bytes << argument.toLocal8Bit();
        QVector<char*> argv;
        for (QByteArray& argument : bytes)
            argv << argument.data();
        const QString text = Startup::displayProblem(argv.size(), argv.data());
        // Done before the comparisons, because a failing QCOMPARE leaves the function at once and
        // the row's platform would stay set for the tests that follow.
        qputenv("QT_QPA_PLATFORM", oldPlatform);
        qunsetenv("DISPLAY");
        QCOMPARE(!text.isEmpty(), problem);
        if (problem)
            QCOMPARE(text.count(QLatin1Char('\n')), 1);
    }

    // Qt would abort (exit 134) before the options are read.
    void withoutDisplayTheProgramSaysSoAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no options") << QStringList();
        // There is no column for an expected message: both rows must end with the display message,
        // so a complaint about the option instead would fail.
        QTest::newRow("a wrong option") << QStringList{ "--no-such-option" };
    }

    void withoutDisplayTheProgramSaysSoAndEnds()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.setProcessEnvironment(withoutDisplay());
        process.start(program(), arguments);
        QVERIFY(process.waitForFinished(60000));
        const QByteArray errors = process.readAllStandardError();
        // Checked before the exit code, which means something only after a normal exit. An abort
        // counts as CrashExit and stops the test here.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() != 0, errors.constData());
        // Exactly one line break, so further lines beside the message fail the test too.
        QCOMPARE(errors.count('\n'), 1);
        QVERIFY2(errors.contains("no display"), errors.constData());
    }

    void signalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalsReachTheEventLoop()
    {
        QFETCH(int, signalNumber);
        TerminationSignals termination;
        // Without a handler the default action of these signals would end the test process itself
        // at the raise below.
        QVERIFY(termination.isInstalled());
        QSignalSpy received(&termination, &TerminationSignals::received);
        ::raise(signalNumber);
        // raise() returns once the handler has run, but the Qt signal comes from the event loop,
        // which turns only while this macro waits.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
    }

    // Signals that come faster than the event loop reads them (here: while
    // it does not run at all) fill the pair; the handler neither waits nor
    // leaves its own errno to the code it interrupted.
    void aFloodOfSignalsNeitherBlocksNorChangesErrno()
    {
        // Kept when the handler blocks: closing the pair under it would end
        // the process with SIGPIPE instead of a failed test.
        auto* termination = new TerminationSignals;
        QVERIFY(termination->isInstalled());
        // The raising thread counts while the test thread reads, hence the atomic. The promise
        // tells the test that the loop came to its end, which a bare join could only wait for
        // without limit.
        struct Flood {
            std::atomic<int> changedErrno{0};
            std::promise<void> done;
        };
        // Shared with the thread, which outlives this test when it blocks.
        auto flood = std::make_shared<Flood>();
        std::future<void> finished = flood->done.get_future();
        std::thread raiser([flood] {
            // The test thread sits in wait_for meanwhile and runs no event loop, so nothing
            // empties the pair. raise() signals the calling thread, so the handler runs here and
            // meets this thread's errno.
            for (int i = 0; i < 5000; ++i) {
                // Set anew in each round: if a handler left another value behind, that round adds
                // one to the count and the next starts from EDOM again.
                errno = EDOM;
                ::raise(SIGTERM);
                if (errno != EDOM)
                    ++flood->changedErrno;
            }
            flood->done.set_value();
        });
        if (finished.wait_for(std::chrono::milliseconds(TestTime::ms(10000))) != std::future_status::ready) {
            // Destroying a thread that is still joinable calls std::terminate, and QFAIL returns
            // from the function.
            raiser.detach();
            QFAIL("the signal handler blocked on a full socket pair");
        }
        raiser.join();
        QCOMPARE(flood->changedErrno.load(), 0);
        QSignalSpy received(termination, &TerminationSignals::received);
        // At least one is asked for, not 5000, since signals that find the pair full need not be
        // delivered one by one.
        QTRY_VERIFY_WITH_TIMEOUT(received.count() > 0, 10000);
        delete termination;
    }

    // The program ends as it does on Ctrl+Q: normally, settings saved.
    void aSignalEndsTheProgramWithTheSettingsSaved_data() { signalsReachTheEventLoop_data(); }

    void aSignalEndsTheProgramWithTheSettingsSaved()
    {
        QFETCH(int, signalNumber);
        const QString settings = QSettings().fileName();
        // Removed first, so that the file found at the end must come from this run.
        QFile::remove(settings);
        QProcess process;
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());
        // It answers later launches once it runs; the window comes next.
        const QString socket = SingleInstance().socketPath();
        // A started process may not have its handlers yet, and a signal would then kill it by
        // default. Waiting for the socket avoids that, and the second condition ends the wait
        // early if the program quits by itself.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(socket) || process.state() == QProcess::NotRunning; },
                                60000));
        ::kill(pid_t(process.processId()), signalNumber);
        QVERIFY(process.waitForFinished(60000));
        // A process ended by the signal's default action would show as CrashExit. NormalExit with
        // code 0 means that it caught the signal and returned from main or called exit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(settings));
    }
};

QTEST_MAIN(TestProcessEnd)
#include "tst_processend.moc"
