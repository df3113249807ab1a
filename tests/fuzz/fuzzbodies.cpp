#include "fuzzbodies.h"
#include "jsonstreamdocument.h"
#include "medialistdocument.h"

#include "automation/hdritemlist.h"
#include "automation/scriptfile.h"
#include "automation/scriptitemlist.h"
#include "camera/socketdownloader.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero3/hero3records.h"
#include "drivers/hero4/goprohero5camera.h"
#include "drivers/hero4/goproreply.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/gopromedialist.h"
#include "media/gopromediamanager.h"
#include "media/mediafilenames.h"
#include "qmlmodels/genericfieldlist.h"
#include "storage/databaseimport.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// A broken rule ends the run as a crash does, so the fuzzer keeps the input.
void check(bool condition, const char* rule)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::fflush(stderr);
    std::abort();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::abort();
    }
    return file.readAll();
}

QString dataPath(const QString& name)
{
    return QStringLiteral(LUMIVANTA_FUZZ_DATA "/") + name;
}

const QByteArray HttpHead = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n";

std::unique_ptr<GoProHero5Camera> connectingCamera()
{
    auto camera = std::make_unique<GoProHero5Camera>(QStringLiteral("fuzz"), CameraModel::GoPro_Hero_5, nullptr);
    camera->update_isTemporaryCamera(true);
    camera->update_ip(QStringLiteral("127.0.0.1"));
    camera->update_connectionState(AbstractCamera::CS_Connecting);
    return camera;
}

// A status reply that names every setting of a description, each with its
// first (or second) option, and the status values 1 to 80.
QByteArray statusFor(const QJsonObject& description, bool second)
{
    QJsonObject settings;
    for (const QJsonValue& mode : description.value(QLatin1String("modes")).toArray()) {
        for (const QJsonValue& setting : mode.toObject().value(QLatin1String("settings")).toArray()) {
            const QJsonArray options = setting.toObject().value(QLatin1String("options")).toArray();
            if (options.isEmpty())
                continue;
            const int pick = second && options.size() > 1 ? 1 : 0;
            settings.insert(setting.toObject().value(QLatin1String("id")).toVariant().toString(),
                            options.at(pick).toObject().value(QLatin1String("value")));
        }
    }
    QJsonObject status;
    for (int id = 1; id <= 80; ++id)
        status.insert(QString::number(id), id == 8 || id == 10 ? 0 : id);
    return HttpHead
           + QJsonDocument(QJsonObject{{"status", status}, {"settings", settings}}).toJson(QJsonDocument::Compact);
}

// The self-description as the connect reads it, the settings page built from
// it, then two status replies that set every setting it names, then the
// disconnect that forgets it.
void selfDescription(const QByteArray& input)
{
    auto camera = connectingCamera();
    camera->handleStatusReply(input, GoProHero4Camera::StatusRequest::SelfDescription);
    if (camera->connectionState() == AbstractCamera::CS_Connected) {
        const std::optional<QJsonDocument> document = GoProReply::json(input);
        check(document.has_value(), "a camera connected on a reply that is no JSON document");
        const QJsonObject description = document->object();
        camera->handleStatusReply(statusFor(description, false), GoProHero4Camera::StatusRequest::Status);
        camera->handleStatusReply(statusFor(description, true), GoProHero4Camera::StatusRequest::Status);
        camera->settingsPage()->count();
    }
    camera->disconnectFromCamera();
}

// Status replies to a connected camera. The input holds one or more
// replies, split at form feeds. The small description keeps each input
// quick; its settings, filters and modes are those of a real camera.
void status(const QByteArray& input)
{
    static const QByteArray description =
        HttpHead + readFile(dataPath(QStringLiteral("hero4/small-self-description.json")));
    auto camera = connectingCamera();
    camera->handleStatusReply(description, GoProHero4Camera::StatusRequest::SelfDescription);
    check(camera->connectionState() == AbstractCamera::CS_Connected, "the small description connects");
    const QList<QByteArray> replies = input.split('\f');
    for (const QByteArray& reply : replies) {
        camera->handleStatusReply(reply, GoProHero4Camera::StatusRequest::Status);
        if (camera->connectionState() != AbstractCamera::CS_Connected)
            break;
    }
    camera->disconnectFromCamera();
}

// The raw reply of the socket transport, whole and cut where the bytes so
// far may have arrived.
void httpReply(const QByteArray& input)
{
    for (const QByteArray& received : {input, input.left(input.size() / 2), input.left(input.size() - 1)}) {
        const QString problem = SocketDownloader::replyProblem(received);
        const bool complete = SocketDownloader::isReplyComplete(received);
        if (problem.isEmpty()) {
            check(received.startsWith("HTTP/"), "a reply without a status line was taken as good");
            check(received.contains("\n\n") || received.contains("\r\n\r\n"),
                  "a reply without the end of its headers was taken as good");
        }
        // Bytes after the announced length never make the reply incomplete again.
        if (complete)
            check(SocketDownloader::isReplyComplete(received + "x"), "more bytes made a complete reply incomplete");
        GoProReply::json(received);
    }
}

// A media list of a camera that probes for RAW twins, into its media items.
// The streaming reader must read every input as a whole QJsonDocument does:
// the same refusals, the same values, the same entries (the document read
// without the members Qt would leak; the tests compare with plain ones).
void mediaList(const QByteArray& input)
{
    const QByteArray difference = streamedDocumentDifference(input, DocumentRoad::WithoutLostMembers);
    if (!difference.isEmpty())
        std::fprintf(stderr, "%s\n", difference.constData());
    check(difference.isEmpty(), "the streaming reader reads JSON unlike QJsonDocument");
    GoProMediaList::List streamed, document;
    const bool streamRead = GoProMediaList::read(input, &streamed);
    const bool documentRead = mediaListFromDocument(input, &document, DocumentRoad::WithoutLostMembers);
    if (streamRead != documentRead || streamed != document)
        std::fprintf(stderr, "document road:\n%sstream:\n%s", describeMediaList(documentRead, document).constData(),
                     describeMediaList(streamRead, streamed).constData());
    check(streamRead == documentRead && streamed == document, "the media list reads unlike its QJsonDocument road");

    GoProHero5Camera camera(QStringLiteral("fuzz"), CameraModel::GoPro_Hero_6, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_ip(QStringLiteral("127.0.0.1"));
    auto* manager = qobject_cast<GoProMediaManager*>(camera.ensureMediaManager());
    check(manager && manager->checkRemoteFiles(), "the HERO6 media manager probes for RAW twins");
    manager->update_cameraPort(1);
    const AppConstants::CommandResult result = manager->parseMediaList(input, CommandCallback(), false);
    if (result != AppConstants::CR_Success)
        check(manager->itemCount() == 0, "a media list that failed still added items");
    for (MediaItem* item : camera.mediaItems()->items()) {
        auto* file = qobject_cast<AbstractFileDirMediaItem*>(item);
        check(file != nullptr, "a media list item is a camera file");
        check(!LocalMediaName::isUnusable(file->filename()), "a listed file name could leave the download folder");
        check(!LocalMediaName::isUnusable(file->directory()), "a listed folder could leave the download folder");
    }
    // A second reading of the same list replaces the first.
    manager->clear();
    camera.mediaItems()->clear();
    manager->parseMediaList(input, CommandCallback(), false);
}

// The byte records of the older generation. The first byte picks the record,
// the second the camera type of a camera status; the rest is the reply.
void hero3Records(const QByteArray& input)
{
    if (input.isEmpty())
        return;
    const int kind = quint8(input.at(0)) % 5;
    const QByteArray reply = input.mid(1);
    switch (kind) {
    case 0: {
        Hero3Records::PasswordRecord record;
        const bool read = Hero3Records::readPasswordRecord(reply, &record);
        check(!read || !reply.isEmpty(), "an empty password record was read");
        check(read || !record.valid, "a short password record is valid");
        break;
    }
    case 1: {
        Hero3Records::BacpacInfo record;
        if (Hero3Records::readBacpacInfo(reply, &record))
            check(reply.size() >= Hero3Records::BacpacInfoSize, "a short Wifi module record was read");
        break;
    }
    case 2: {
        Hero3Records::BacpacStatus record;
        if (Hero3Records::readBacpacStatus(reply, &record))
            check(reply.size() >= Hero3Records::BacpacStatusSize, "a short Wifi module status was read");
        break;
    }
    case 3: {
        Hero3Records::CameraInfo record;
        Hero3Records::readCameraInfo(reply, &record);
        break;
    }
    case 4: {
        const int cameraType = reply.isEmpty() ? 0 : quint8(reply.at(0));
        const QByteArray record = reply.mid(1);
        const bool extended = cameraType >= 2;
        Hero3Records::CameraStatus status;
        if (!Hero3Records::readCameraStatus(record, extended, &status))
            break;
        check(record.size() >= (extended ? Hero3Records::CameraStatusExtendedSize
                                         : Hero3Records::CameraStatusBaseSize),
              "a short camera status was read");
        GoProHero3Camera camera(QStringLiteral("fuzz"), CameraModel::GoPro_Hero_3, nullptr);
        camera.update_isTemporaryCamera(true);
        camera.update_ip(QStringLiteral("127.0.0.1"));
        camera.applyReportedSettings(cameraType, status.settings);
        // A second record changes what the first set.
        for (auto& setting : status.settings)
            setting.second ^= 1;
        camera.applyReportedSettings(cameraType, status.settings);
        break;
    }
    }
}

// A script file as the import reads it, its rows into the script and the
// exposure-series lists; rows saved from a list read back unchanged.
void script(const QByteArray& input)
{
    const ScriptFile::Content content = ScriptFile::parse(input);
    if (!content.ok) {
        check(!content.error.isEmpty(), "a refused script file says why");
        return;
    }
    DbKeyValueItem preset(SIT_Script);
    preset.loadFromStorage(content.stored);
    const QVariantMap rows = preset.value().toMap();

    ScriptItemList steps;
    steps.loadRows(rows);
    const QVariantMap saved = steps.saveRows();
    ScriptItemList again;
    const QStringList problems = again.loadRows(saved);
    check(problems.isEmpty(), "rows saved from a script list have problems when read back");
    check(again.saveRows() == saved, "rows saved from a script list change when read back");
    check(!ScriptFile::toJson(saved).isEmpty(), "saved rows write as JSON");

    HdrItemList shots;
    shots.loadRows(rows);
    const QVariantMap savedShots = shots.saveRows();
    HdrItemList shotsAgain;
    shotsAgain.loadRows(savedShots);
    check(shotsAgain.saveRows() == savedShots, "rows saved from an exposure series change when read back");
}

// An import file: the check that decides whether it replaces the database,
// and for a file it passes, the stored presets read from it.
void database(const QByteArray& input)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/maindb_import.sqlite");
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "the import file is written");
    }
    QString reason;
    if (!DatabaseImport::isValidDatabase(path, &reason)) {
        check(!reason.isEmpty(), "a refused import file says why");
        return;
    }
    DatabaseManager manager(path);
    if (!manager.isOpen())
        return;
    for (int type : {int(SIT_Script), int(SIT_HdrPreset), int(SIT_Camera)}) {
        DbKeyValueItem prototype(type);
        const QList<AbstractDatabaseStorageItemInterface*> items = manager.loadStorageItems(&prototype);
        for (AbstractDatabaseStorageItemInterface* item : items)
            delete item;
    }
    manager.closeDatabase();
}

} // namespace

namespace FuzzBodies {

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all = {
        {"selfdescription", selfDescription}, {"status", status},       {"httpreply", httpReply},
        {"medialist", mediaList},             {"hero3records", hero3Records}, {"script", script},
        {"database", database},
    };
    return all;
}

Body find(const QString& name)
{
    for (const Reader& reader : readers()) {
        if (name == QLatin1String(reader.name))
            return reader.body;
    }
    return nullptr;
}

void run(Body body, const QByteArray& input)
{
    body(input);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void warmUp(const QString& reader)
{
    // Readers with no stored inputs of their own warm up on a fixture that
    // takes their whole way (a camera connected, a script's rows loaded):
    // an input that fails early would leave most of Qt's set-up to the
    // first real input.
    static const std::map<QString, QString> fixtures = {
        {QStringLiteral("selfdescription"), QStringLiteral("hero4/small-self-description.json")},
        {QStringLiteral("script"), QStringLiteral("scripts/every-step.cjs")},
    };
    const Body body = find(reader);
    if (!body)
        return;
    const QDir folder(dataPath(QStringLiteral("fuzz/") + reader));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    const auto fixture = fixtures.find(reader);
    if (fixture != fixtures.end())
        run(body, readFile(dataPath(fixture->second)));
    else if (!files.isEmpty())
        run(body, readFile(folder.filePath(files.first())));
}

void isolateHome()
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
}

} // namespace FuzzBodies
