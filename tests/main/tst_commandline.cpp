/*
 * Checks the command line at two levels: the parser is called directly with argument lists, and
 * the built program is started as a child process. The parser cases compare the action, the debug
 * flag and the text of the returned request. The process cases look at exit code, output and the
 * files left behind, and need the program's path in LUMIVANTA_PROGRAM.
 */
#include "main/commandline.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

// What the command line asks for, and that help and version need neither a
// display nor the user's files.
class TestCommandLine : public QObject
{
    Q_OBJECT

    static QString program() { return qEnvironmentVariable("LUMIVANTA_PROGRAM"); }

    // Hidden and system entries are included, so dot files count too. Directories are not listed,
    // so an empty folder the program creates does not fail the test.
    static QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }

private slots:
    // The action travels as an int, because a column's type has to be known to Qt's meta-type
    // system.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("says");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList() << int(A::Run) << false << QString();
        QTest::newRow("help") << QStringList{ "--help" } << int(A::PrintHelp) << false << "--version";
        QTest::newRow("short help") << QStringList{ "-h" } << int(A::PrintHelp) << false << "Usage: lumivanta";
        QTest::newRow("version") << QStringList{ "--version" } << int(A::PrintVersion) << false << "Lumivanta " LUMIVANTA_VERSION;
        // Although --debug comes first, the expected debug flag is false: a help request drops the
        // other options. The text looked for is the option's entry in the help.
        QTest::newRow("help wins over the rest") << QStringList{ "--debug", "-v", "--help" } << int(A::PrintHelp) << false << "--debug";
        QTest::newRow("debug") << QStringList{ "--debug" } << int(A::Run) << true << QString();
        QTest::newRow("the road's options") << QStringList{ "--road-model=GoPro_Hero_4", "--road-size=large" } << int(A::Run) << false << QString();
        // The message names the option without its leading dashes.
        QTest::newRow("unknown option") << QStringList{ "--fullscreen" } << int(A::Fail) << false << "unknown option 'fullscreen'";
        QTest::newRow("a file") << QStringList{ "clip.mp4" } << int(A::Fail) << false << "'clip.mp4' is not understood";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(bool, debug);
        QFETCH(QString, says);
        // parse() expects the whole argument list, with the program's name in first place.
        arguments.prepend(QStringLiteral("lumivanta"));
        const CommandLine::Request request = CommandLine::parse(arguments);
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.debug, debug);
        QVERIFY2(request.text.contains(says), qPrintable(request.text));
    }

    // The value counts, not the mere presence of the variable: "1" turns debug on and "0" leaves
    // it off. It is removed at the end because child processes started by later cases inherit this
    // environment.
    void debugByEnvironment()
    {
        qputenv("LUMIVANTA_DEBUG", "1");
        QVERIFY(CommandLine::parse({ QStringLiteral("lumivanta") }).debug);
        qputenv("LUMIVANTA_DEBUG", "0");
        QVERIFY(!CommandLine::parse({ QStringLiteral("lumivanta") }).debug);
        qunsetenv("LUMIVANTA_DEBUG");
    }

    void earlyRequestFindsHelpBesideQtsOptions()
    {
        // argv needs writable characters, which the byte arrays provide; they have to outlive the
        // pointers taken from them.
        QByteArray name("lumivanta"), platform("-platform"), plugin("xcb"), help("--help"), separator("--"), version("--version");
        char* withQt[] = { name.data(), platform.data(), plugin.data(), help.data() };
        // Qt's own -platform xcb must be passed over here without being refused as unknown.
        QCOMPARE(CommandLine::earlyRequest(4, withQt).action, CommandLine::Action::PrintHelp);
        char* afterSeparator[] = { name.data(), separator.data(), version.data() };
        // Behind the "--" separator an argument is no longer an option, so --version asks for
        // nothing.
        QCOMPARE(CommandLine::earlyRequest(3, afterSeparator).action, CommandLine::Action::Run);
    }

    // No display to open and nothing of the user's written.
    void programPrintsAndEndsWithoutWindowOrFiles_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << "--help" << "Usage: lumivanta [options]\n";
        QTest::newRow("version") << "--version" << "Lumivanta " LUMIVANTA_VERSION "\n";
    }

    void programPrintsAndEndsWithoutWindowOrFiles()
    {
        QFETCH(QString, option);
        QFETCH(QString, output);
        QTemporaryDir home;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All four folders point into an empty temporary one. The XDG variables are set as well
        // because they take precedence over HOME and may be set in the inherited environment.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
        // With the xcb platform and no DISPLAY, creating a GUI application would abort, so a
        // normal exit shows that the text is printed before that point.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(program(), { option });
        QVERIFY(process.waitForFinished(TestTime::ms(10000)));
        // Checked ahead of the exit code, which is meaningful only after a normal exit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Only the beginning is compared, since the help goes on with its list of options.
        QVERIFY2(printed.startsWith(output), qPrintable(printed));
        QCOMPARE(filesUnder(home.path()), QStringList());
    }

    void programRefusesWhatItDoesNotUnderstand()
    {
        QProcess process;
        process.start(program(), { QStringLiteral("--no-such-option") });
        QVERIFY(process.waitForFinished(TestTime::ms(20000)));
        // Code 2 sets a refused command line apart from the 0 of help and version.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("lumivanta --help lists the options"));
    }
};

// The test itself runs without a GUI application, so it needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
