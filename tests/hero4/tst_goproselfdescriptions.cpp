/*
 * Starts a new rig for each JSON file, connects, and checks that the camera ends up with modes and
 * fields. Failing names are collected and reported together at the end, so one bad file does not
 * hide the others.
 */
#include "hero4rig.h"

#include <QDir>

// Connects the driver to a simulated camera serving each self-description of
// a folder: real replies of cameras that no other test was written for.
class TestGoProSelfDescriptions : public QObject
{
    Q_OBJECT

private slots:
    void everyFileConnects();
};

void TestGoProSelfDescriptions::everyFileConnects()
{
    // An unset and an empty variable both fall back to the folder in the test data.
    QString folder = qEnvironmentVariable("LUMIVANTA_SELF_DESCRIPTIONS");
    if (folder.isEmpty())
        folder = TestSupport::dataPath(QStringLiteral("camera-replies"));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Without this check an empty or mistyped folder would pass, as the loop would never run.
    QVERIFY2(!files.isEmpty(), qPrintable("no self-description in " + folder));
    QStringList failures;
    for (const QString &file : files) {
        Hero4Rig rig;
        if (!rig.start(QDir(folder).filePath(file), CameraModel::GoPro_Hero_5)) {
            failures << file;
            qInfo().noquote() << file + ": the simulator cannot serve it";
            continue;
        }
        const bool connected = rig.connect(10000);
        const int modes = rig.camera->cameraModes()->count();
        const int fields = rig.camera->settingsPage()->count();
        const int sections = int(rig.camera->state()->sections.size());
        if (!connected)
            qInfo().noquote() << file + ": did not connect";
        else
            qInfo().noquote() << QStringLiteral("%1: %2 modes, %3 fields, %4 sections, connected")
                                     .arg(file).arg(modes).arg(fields).arg(sections);
        // A connection alone is not enough: no modes or no fields fails the file too, while the
        // section count is only logged.
        if (!connected || modes == 0 || fields == 0)
            failures << file;
        rig.camera->disconnectFromCamera();
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(", ")));
}

QTEST_MAIN(TestGoProSelfDescriptions)
#include "tst_goproselfdescriptions.moc"
