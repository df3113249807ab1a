// Start-up of the real application (offscreen, software renderer, in a
// private network namespace) with a waiting import file: none, the largest
// import that is taken (1,000 cameras and 10,000 scripts, as many as the
// bounds allow) and one far past them (20,000 cameras), which is refused.
// For each it prints:
//
// - check_ms: the import check alone, in this process;
// - copy_ms: the copy of a file that passed it into a new database, in this
//   process;
// - start_ms: from the start of the process to its first rendered frame, the
//   median of several rounds;
// - peak_rss_mb: the application's peak resident memory at that frame;
// - taken: whether the import replaced the database.
//
// The targets: under 2 s and 200 MB with the largest import taken.

#include "benchfigures.h"
#include "childenvironment.h"
#include "camera/abstractcamera.h"
#include "automation/scriptfile.h"
#include "external/sqlite/VsqlStatement.h"
#include "storage/abstractdatabasestorageiteminterface.h"
#include "storage/databaseimport.h"
#include "storage/databasemanager.h"
#include "storage/databasestorageitemhandler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Rounds = 3;
const QByteArray FirstFrameMark = "Frame rendered";

// The map a camera of the model stores, as the program writes it.
QVariantMap storedCamera(CameraModel::ModelId model, int number)
{
    std::unique_ptr<AbstractCamera> camera(AbstractCamera::createCamera(QStringLiteral("Camera %1").arg(number), model, nullptr));
    QVariantMap map = camera ? camera->saveToStorage() : QVariantMap{{QStringLiteral("modelId"), int(model)}};
    map.insert(QStringLiteral("name"), QStringLiteral("Camera %1").arg(number));
    return map;
}

void writeImport(const QString& path, int cameras, int scripts)
{
    delete new DatabaseManager(path);
    Vsql::SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READWRITE, nullptr);
    Vsql::SQLiteStatement statement(&database);
    statement.ExecuteSql("BEGIN");
    const QList<CameraModel::ModelId> models{CameraModel::GoPro_Hero_5, CameraModel::GoPro_Hero_4, CameraModel::GoPro_Hero_3};
    const QVariantMap script = ScriptFile::read(QStringLiteral(SCRIPT_FIXTURE)).stored;
    auto insert = [&statement](int type, const QByteArray& bytes) {
        statement.Prepare("INSERT INTO STORAGE_ENTRIES (storage_type, storage_data) VALUES (?, ?)");
        statement.BindInt(1, type);
        statement.BindBlob(2, bytes.constData(), bytes.size());
        statement.ExecuteAndFinalize();
    };
    for (int i = 0; i < cameras; ++i)
        insert(SIT_Camera, DatabaseStorageItemHandler::encodeMap(storedCamera(models.at(i % models.size()), i)));
    for (int i = 0; i < scripts; ++i) {
        QVariantMap named = script;
        named.insert(QStringLiteral("name"), QStringLiteral("Script %1").arg(i));
        insert(SIT_Script, DatabaseStorageItemHandler::encodeMap(named));
    }
    statement.ExecuteSql("COMMIT");
}

qint64 peakResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Start
{
    double ms = -1;
    qint64 peakKiB = 0;
};

// One start of the application in a fresh home whose data folder holds the
// import file; it runs in a private network namespace, so it cannot reach out.
Start startWith(const QString& importFile, bool* taken)
{
    QTemporaryDir home;
    const QString documents = home.path() + QStringLiteral("/.local/share/com.vorlix/Lumivanta/Documents");
    QDir().mkpath(documents);
    if (!importFile.isEmpty())
        QFile::copy(importFile, documents + QStringLiteral("/maindb_import.sqlite"));
    QProcess process;
    process.setProcessEnvironment(environmentFor(home.path(), RenderTiming::Logged));
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral(LUMIVANTA)});
    Start start;
    QByteArray seen;
    while (start.ms < 0 && process.waitForReadyRead(60000)) {
        seen += process.readAll();
        if (seen.contains(FirstFrameMark)) {
            start.ms = clock.nsecsElapsed() / 1e6;
            start.peakKiB = peakResidentKiB(process.processId());
        }
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (start.ms < 0)
        std::fprintf(stderr, "The application rendered no frame; its output:\n%s\n", seen.constData());
    *taken = !importFile.isEmpty() && !QFileInfo::exists(documents + QStringLiteral("/maindb_import.sqlite"));
    return start;
}

void runCase(const char* name, const QString& importFile)
{
    double checkMs = 0;
    double copyMs = 0;
    if (!importFile.isEmpty()) {
        QElapsedTimer clock;
        clock.start();
        const bool sound = DatabaseImport::check(importFile).sound;
        checkMs = clock.nsecsElapsed() / 1e6;
        const QString copy = importFile + QStringLiteral(".copy");
        QString reason;
        clock.restart();
        if (sound && DatabaseImport::copyData(importFile, copy, &reason))
            copyMs = clock.nsecsElapsed() / 1e6;
        QFile::remove(copy);
    }
    std::vector<double> times;
    qint64 peak = 0;
    bool taken = false;
    for (int round = 0; round < Rounds; ++round) {
        const Start start = startWith(importFile, &taken);
        if (start.ms >= 0)
            times.push_back(start.ms);
        peak = std::max(peak, start.peakKiB);
    }
    std::printf("%-44s file_mb=%6.1f check_ms=%7.1f copy_ms=%7.1f start_ms=%7.1f peak_rss_mb=%6.1f taken=%s\n", name,
                importFile.isEmpty() ? 0.0 : QFileInfo(importFile).size() / 1048576.0, checkMs, copyMs,
                median(times, -1), peak / 1024.0, importFile.isEmpty() ? "-" : (taken ? "yes" : "no"));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // The cameras made here to write realistic entries read the settings;
    // they must not touch the user's folders.
    QTemporaryDir ownHome;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(ownHome.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ownHome.path() + QStringLiteral("/runtime")));
    QDir(ownHome.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(ownHome.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir files;
    const QString largest = files.filePath(QStringLiteral("largest.sqlite"));
    const QString tooMany = files.filePath(QStringLiteral("too-many.sqlite"));
    writeImport(largest, DatabaseImport::MaxCameras, DatabaseImport::MaxPresets);
    writeImport(tooMany, 20000, 0);
    std::printf("load average: %s\n", qPrintable(loadAverage()));
    runCase("no import", QString());
    runCase("largest taken: 1,000 cameras, 10,000 scripts", largest);
    runCase("refused: 20,000 cameras", tooMany);
    return 0;
}
