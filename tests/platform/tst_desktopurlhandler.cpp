/*
 * Opens addresses through QDesktopServices with a DesktopUrlHandler installed, and checks what the
 * opener process received and which failure signal came back. PATH is narrowed to a temporary
 * folder for the whole run, so the opener found there is the script a test has just written. The
 * script leaves its argument in a file beside itself, which the tests poll because the opener runs
 * as a separate process. Cleanup after each test or data row removes both files, so each starts
 * without an opener.
 */
#include "platform/ios/desktopurlhandler.h"

#include "testtime.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The desktop's opener, played by a script named xdg-open first on PATH:
// what it was given, and what the user is told when it fails.
class TestDesktopUrlHandler : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bin;
    QByteArray m_path;

    void playOpener(const QByteArray& body)
    {
        QFile script(m_bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" > \"${0%/*}/given\"\n" + body + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    // Empty until the script has written its record, which lets callers poll it; trimming drops
    // the newline that printf adds.
    QString given() const
    {
        QFile file(m_bin.filePath(QStringLiteral("given")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_path = qgetenv("PATH");
        // Replaced rather than extended, so that an xdg-open installed on the machine cannot be
        // picked up when the script is absent.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }

    void cleanupTestCase()
    {
        qputenv("PATH", m_path);
    }

    void cleanup()
    {
        // A leftover script would give the missing-opener test an opener, and a leftover record
        // could satisfy the next row's poll before its own script had run.
        QFile::remove(m_bin.filePath(QStringLiteral("xdg-open")));
        QFile::remove(m_bin.filePath(QStringLiteral("given")));
    }

    void aFailureIsReportedWithItsReason_data()
    {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("reason");
        // The space shows that a local file arrives as one plain path argument, not split and not
        // as %20.
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/media/GOPR 0001.JPG"));
        const QUrl page(QStringLiteral("https://example.invalid/help?topic=wizard"));
        QTest::newRow("opened") << QByteArray("exit 0") << file << "/media/GOPR 0001.JPG" << QString();
        QTest::newRow("page opened") << QByteArray("exit 0") << page << page.toString() << QString();
        QTest::newRow("no application, its words")
            << QByteArray("echo 'xdg-open: no method available for opening it' >&2; exit 3") << file
            << "/media/GOPR 0001.JPG" << "xdg-open: no method available for opening it";
        QTest::newRow("no application, silent") << QByteArray("exit 3") << page << page.toString()
                                                 << "The desktop has no application for it.";
        QTest::newRow("application failed") << QByteArray("exit 4") << file << "/media/GOPR 0001.JPG"
                                             << "The desktop's application for it did not start.";
    }

    void aFailureIsReportedWithItsReason()
    {
        QFETCH(QByteArray, opener);
        QFETCH(QUrl, url);
        QFETCH(QString, argument);
        QFETCH(QString, reason);
        playOpener(opener);
        DesktopUrlHandler handler;
        handler.install();
        QSignalSpy failures(&handler, &DesktopUrlHandler::failed);
        // True even for the rows whose opener fails: the failure comes later, through the signal.
        QVERIFY(QDesktopServices::openUrl(url));
        QTRY_COMPARE_WITH_TIMEOUT(given(), argument, TestTime::ms(5000));
        if (reason.isEmpty()) {
            // The opener has ended once no process of the handler is left.
            QTRY_VERIFY_WITH_TIMEOUT(handler.findChildren<QProcess*>().isEmpty(), TestTime::ms(5000));
            QCOMPARE(failures.count(), 0);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, TestTime::ms(5000));
        QCOMPARE(failures.at(0).at(0).toUrl(), url);
        QCOMPARE(failures.at(0).at(1).toString(), reason);
    }

    void aDesktopWithoutAnOpenerIsReported()
    {
        DesktopUrlHandler handler;
        handler.install();
        QSignalSpy failures(&handler, &DesktopUrlHandler::failed);
        QVERIFY(QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.invalid/"))));
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, TestTime::ms(5000));
        QVERIFY(failures.at(0).at(1).toString().contains(QStringLiteral("xdg-open is missing")));
    }
};

QTEST_MAIN(TestDesktopUrlHandler)
#include "tst_desktopurlhandler.moc"
