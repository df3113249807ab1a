/*
 * Pins how names from a camera turn into local file names. sanitizeFileName cleans a text,
 * uniqueFilePath picks a path in a folder that is still free, and LocalMediaName::fromCameraName
 * splits a camera's name into a base and a suffix or declares it invalid. Most cases are table
 * rows; the tests for free paths and long names also create real files in a temporary folder.
 */
#include "media/mediafilenames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestMediaFileNames : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forbidden run") << "a:b*c" << "a b c";
        // Four forbidden characters in a row become one space, not four.
        QTest::newRow("run is one space") << "a::??b" << "a b";
        QTest::newRow("leading dots") << "..hidden" << " hidden";
        // A device name counts only as the whole text and in capitals, as the next two rows show.
        QTest::newRow("device name") << "CON" << " ";
        QTest::newRow("device name before a suffix stays") << "LPT1.txt" << "LPT1.txt";
        QTest::newRow("lower case device is a name") << "con" << "con";
        QTest::newRow("dots only") << "..." << " ";
        QTest::newRow("slashes") << "a/b\\c" << "a b c";
        // The literal is split because c is a hex digit: written in one piece, the escape would
        // swallow it.
        QTest::newRow("control characters") << QString("a\nb\x01" "c") << "a b c";
        // Zero-width characters are replaced by a space, whereas the direction controls in the
        // rows below vanish without one.
        QTest::newRow("zero width") << QString::fromUtf8("a\u200Bb\u200Cc") << "a b c";
        // Shown with the override, this name would read exe.JPG and pass for a picture.
        QTest::newRow("right-to-left override") << QString::fromUtf8("\u202EGPJ.exe") << "GPJ.exe";
        QTest::newRow("every direction control")
            << QString::fromUtf8("a\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069i\u200Ej\u200Fk\u061Cl")
            << "abcdefghijkl";
        QTest::newRow("right-to-left text stays") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD");
        // The limit here is 255 characters; the limit in bytes is the matter of
        // longNamesFitInUtf8Bytes.
        QTest::newRow("long") << QString(300, 'x') << QString(255, 'x');
    }

    void sanitize()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(sanitizeFileName(name), expected);
    }

    void uniquePathTakesTheNextFreeName()
    {
        QTemporaryDir dir;
        QCOMPARE(uniqueFilePath(dir.path(), "GOPR0001", "MP4"), dir.path() + "/GOPR0001.MP4");
        QCOMPARE(uniqueFilePath(dir.path() + "/", "GOPR0001", "MP4"), dir.path() + "/GOPR0001.MP4");
        // A closing backslash counts as a separator too, so no slash is added after it.
        QCOMPARE(uniqueFilePath("C:\\x\\", "a", "b"), QString("C:\\x\\a.b"));
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        // With the plain name taken, the counter starts at _0, then goes to _1.
        QFile(dir.path() + "/GOPR0001.MP4").open(QIODevice::WriteOnly);
        QCOMPARE(uniqueFilePath(dir.path(), "GOPR0001", "MP4"), dir.path() + "/GOPR0001_0.MP4");
        QFile(dir.path() + "/GOPR0001_0.MP4").open(QIODevice::WriteOnly);
        QCOMPARE(uniqueFilePath(dir.path(), "GOPR0001", "MP4"), dir.path() + "/GOPR0001_1.MP4");
        // Cleaning gives " hidden" and " " for these two names. The path drops that space, so the
        // device name ends up with an empty base.
        QCOMPARE(uniqueFilePath(dir.path(), "..hidden", "txt"), dir.path() + "/hidden.txt");
        QCOMPARE(uniqueFilePath(dir.path(), "CON", "txt"), dir.path() + "/.txt");
    }

    // Names from a camera's media list never leave the download folder and
    // always fit the file system, ".part" ending included.
    void cameraNamesBecomeSafeLocalNames_data()
    {
        QTest::addColumn<QString>("cameraName");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << "GOPR0001.MP4" << true << "GOPR0001" << "MP4";
        // Only the part after the last separator is used, and a name without a suffix gets bin.
        QTest::newRow("climbing") << "../../x" << true << "x" << "bin";
        QTest::newRow("climbing with suffix") << "../../x.JPG" << true << "x" << "JPG";
        QTest::newRow("absolute") << "/etc/passwd" << true << "passwd" << "bin";
        QTest::newRow("backslashes") << "..\\..\\evil.MP4" << true << "evil" << "MP4";
        QTest::newRow("dot dot") << ".." << false << "" << "";
        QTest::newRow("dot") << "." << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
        // A control character makes the whole name invalid here, while sanitizeFileName would put
        // a space in its place.
        QTest::newRow("line break") << "GOPR\n0001.JPG" << false << "" << "";
        QTest::newRow("delete character") << "GOPR\x7f.JPG" << false << "" << "";
        QTest::newRow("trailing slash") << "100GOPRO/" << true << "media" << "bin";
        // The split is at the last dot, which leaves the base empty; media then takes its place.
        QTest::newRow("hidden") << ".profile" << true << "media" << "profile";
        QTest::newRow("device") << "CON.JPG" << true << "media" << "JPG";
        QTest::newRow("separator in suffix") << "a.b:c" << true << "a" << "bc";
        // Never taken for a download that was being written.
        QTest::newRow("ending of a partial download") << "CLIP.part" << true << "CLIP.part" << "bin";
        QTest::newRow("that ending in capitals") << "CLIP.PART" << true << "CLIP.PART" << "bin";
        // Here the leading dot is dropped, so the local name becomes part.bin.
        QTest::newRow("nothing but that ending") << ".part" << true << "part" << "bin";
        QTest::newRow("that ending inside") << "CLIP.part.MP4" << true << "CLIP.part" << "MP4";
        QTest::newRow("an override that turns the suffix") << QString::fromUtf8("GOPR\u202Egpj.exe") << true << "GOPRgpj"
                                                        << "exe";
        QTest::newRow("an override in the suffix") << QString::fromUtf8("GOPR0001.\u202EJPG") << true << "GOPR0001"
                                                 << "JPG";
    }

    void cameraNamesBecomeSafeLocalNames()
    {
        QFETCH(QString, cameraName);
        QFETCH(bool, valid);
        QFETCH(QString, base);
        QFETCH(QString, suffix);
        const LocalMediaName name = LocalMediaName::fromCameraName(cameraName);
        // An invalid name must also leave both parts empty, as those rows expect.
        QCOMPARE(name.valid, valid);
        QCOMPARE(name.baseName, base);
        QCOMPARE(name.suffix, suffix);
    }

    void longNamesFitInUtf8Bytes_data()
    {
        QTest::addColumn<QString>("cameraName");
        QTest::newRow("ascii") << QString(400, 'a') + ".JPG";
        QTest::newRow("umlauts") << QString(300, QChar(0x00e4)) + ".JPG";
        // 200 characters would pass a limit counted in characters, but at three bytes each they
        // take 600 bytes in UTF-8.
        QTest::newRow("cjk") << QString(200, QChar(0x65e5)) + ".MP4";
        // Characters outside the basic plane are never split in two.
        QString emoji;
        for (int i = 0; i < 120; ++i)
            emoji += QString::fromUcs4(U"\U0001F600", 1);
        QTest::newRow("emoji") << emoji + ".JPG";
        QTest::newRow("long suffix") << "a." + QString(100, QChar(0x00e9));
        QTest::newRow("ending of a partial download") << QString(400, 'a') + ".part";
    }

    void longNamesFitInUtf8Bytes()
    {
        QFETCH(QString, cameraName);
        const LocalMediaName name = LocalMediaName::fromCameraName(cameraName);
        QVERIFY(name.valid);
        // The longest name a download can get: a counter and the ".part" ending.
        const QString longest = name.baseName + "_2147483647." + name.suffix + PartialFileSuffix;
        QVERIFY2(longest.toUtf8().size() <= 255, qPrintable(QString::number(longest.toUtf8().size())));
        QVERIFY(!name.baseName.isEmpty());
        // Half of a surrogate pair turns into U+FFFD in this conversion, so finding none shows
        // that the cut fell between whole characters.
        QVERIFY(!name.baseName.toUcs4().contains(0xFFFD));
        QTemporaryDir dir;
        QFile file(dir.path() + '/' + longest);
        // Creating the file lets the file system itself confirm the length.
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }
};

// Names and files need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestMediaFileNames)
#include "tst_mediafilenames.moc"
