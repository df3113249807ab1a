#include "fuzzbodies.h"
#include "jsonstreamdocument.h"
#include "medialistdocument.h"
#include "plainhttpreply.h"

#include "automation/hdritemlist.h"
#include "automation/scriptfile.h"
#include "automation/scriptitemlist.h"
#include "camera/cameranetworkaccessmanager.h"
#include "camera/directhttpreply.h"
#include "camera/httpdownloader.h"
#include "camera/socketdownloader.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero3/hero3records.h"
#include "drivers/hero4/goprohero5camera.h"
#include "drivers/hero4/goproreply.h"
#include "external/sqlite/VsqlStatement.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/gopromedialist.h"
#include "media/gopromediamanager.h"
#include "media/mediafilenames.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/genericfieldlist.h"
#include "storage/databaseimport.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include <sys/socket.h>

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

// The cameras the readers feed live for the whole run: making one costs more
// than reading most inputs. The application object holds them, so that
// nothing of them counts as lost at the end.
template <class Camera, CameraModel::ModelId Model>
Camera& runCamera()
{
    static Camera* camera = [] {
        auto* made = new Camera(QStringLiteral("fuzz"), Model, QCoreApplication::instance());
        made->update_isTemporaryCamera(true);
        made->update_ip(QStringLiteral("127.0.0.1"));
        return made;
    }();
    return *camera;
}

GoProHero5Camera& connectingCamera()
{
    GoProHero5Camera& camera = runCamera<GoProHero5Camera, CameraModel::GoPro_Hero_5>();
    camera.update_connectionState(AbstractCamera::CS_Connecting);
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
    GoProHero5Camera& camera = connectingCamera();
    camera.handleStatusReply(input, GoProHero4Camera::StatusRequest::SelfDescription);
    if (camera.connectionState() == AbstractCamera::CS_Connected) {
        const std::optional<QJsonDocument> document = GoProReply::json(input);
        check(document.has_value(), "a camera connected on a reply that is no JSON document");
        const QJsonObject description = document->object();
        camera.handleStatusReply(statusFor(description, false), GoProHero4Camera::StatusRequest::Status);
        camera.handleStatusReply(statusFor(description, true), GoProHero4Camera::StatusRequest::Status);
        camera.settingsPage()->count();
    }
    camera.disconnectFromCamera();
}

// Status replies to a connected camera. The input holds one or more
// replies, split at form feeds. The small description's settings, filters
// and modes are those of a real camera. The camera stays connected from one
// input to the next; each input finds it as one status reply of the
// description's own left it, and one that dropped the connection has it
// connected again.
void status(const QByteArray& input)
{
    static const QByteArray description =
        HttpHead + readFile(dataPath(QStringLiteral("hero4/small-self-description.json")));
    static const QByteArray firstStatus = statusFor(GoProReply::json(description)->object(), false);
    GoProHero5Camera& camera = runCamera<GoProHero5Camera, CameraModel::GoPro_Hero_5>();
    if (camera.connectionState() != AbstractCamera::CS_Connected) {
        camera.update_connectionState(AbstractCamera::CS_Connecting);
        camera.handleStatusReply(description, GoProHero4Camera::StatusRequest::SelfDescription);
        check(camera.connectionState() == AbstractCamera::CS_Connected, "the small description connects");
    }
    camera.handleStatusReply(firstStatus, GoProHero4Camera::StatusRequest::Status);
    const QList<QByteArray> replies = input.split('\f');
    for (const QByteArray& reply : replies) {
        camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::Status);
        if (camera.connectionState() != AbstractCamera::CS_Connected)
            break;
    }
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

// The camera side of the HTTP inputs: one listener on loopback for the whole
// run. Each complete request goes to `answer`. A connection stays open until
// its camera closes it or the input ends, and then it is reset: a long run
// makes hundreds of thousands of connections, and those that a graceful
// close left waiting in the kernel would use up the ports.
class FuzzCamera : public QTcpServer
{
public:
    std::function<void(QTcpSocket*, const QByteArray&)> answer;

    static FuzzCamera& instance()
    {
        static FuzzCamera* camera = new FuzzCamera;
        return *camera;
    }

    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }

    void resetConnections()
    {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
            if (socket->socketDescriptor() >= 0) {
                const linger reset{1, 0};
                setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            }
            socket->abort();
            delete socket;
        }
        answer = nullptr;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& pending = m_pending[socket];
            pending += socket->readAll();
            int end;
            while ((end = pending.indexOf("\r\n\r\n")) >= 0) {
                const QByteArray request = pending.left(end + 4);
                pending.remove(0, end + 4);
                if (answer)
                    answer(socket, request);
            }
        });
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }

private:
    FuzzCamera() { check(listen(QHostAddress::LocalHost, 0), "the camera listens on loopback"); }

    QHash<QTcpSocket*, QByteArray> m_pending;
};

// How one input plays a camera that answers a file or thumbnail request.
// Its first byte picks how the camera and the reader behave (the bits
// below), the next two where the reply is cut into the pieces that arrive
// one after another; the rest is the camera's reply.
struct HttpPlay
{
    // Bit 0: the camera closes the connection after its reply.
    bool closeAfter = false;
    // Bits 1-2: the reader's read buffer size, the downloader's or a few bytes.
    qint64 readBufferSize = HttpDownloader::ReadBufferSize;
    // Bits 3-4: how many bytes the reader takes at a time (0 for all it is
    // given), and whether it takes them as soon as it is told of them; what
    // is left it takes on later turns of the event loop.
    int piece = 0;
    bool readAtOnce = true;
    // Bit 5: the next request leaves from the end of the first, as the
    // thumbnail queue sends it; otherwise once the camera has sent all.
    bool nextFromFinished = false;
    // Bit 6: the reader cancels at the first bytes.
    bool cancel = false;
    // Bit 7: the reader takes nothing before the camera has sent all, as
    // one busy with a slow disk, so the camera sends while the reply holds.
    bool readerWaits = false;
    QList<QByteArray> pieces;
};

HttpPlay httpPlay(const QByteArray& input)
{
    HttpPlay play;
    const int flags = input.isEmpty() ? 0 : quint8(input.at(0));
    play.closeAfter = flags & 1;
    play.readBufferSize = QList<qint64>{HttpDownloader::ReadBufferSize, 1, 7, 64}.at((flags >> 1) & 3);
    const int reader = (flags >> 3) & 3;
    play.piece = QList<int>{0, 1, 16, 4}.at(reader);
    play.readAtOnce = reader != 3;
    play.nextFromFinished = flags & 32;
    play.cancel = flags & 64;
    play.readerWaits = flags & 128;
    const QByteArray reply = input.mid(3);
    QList<int> cuts{0, reply.size()};
    for (int i = 1; i < 3 && i < input.size(); ++i)
        cuts.append(qMin(int(quint8(input.at(i))), reply.size()));
    std::sort(cuts.begin(), cuts.end());
    for (int i = 1; i < cuts.size(); ++i)
        play.pieces.append(reply.mid(cuts.at(i - 1), cuts.at(i) - cuts.at(i - 1)));
    return play;
}

// The camera and the reader both live in this process, so once neither has
// anything left to do, nothing more happens.
void settle()
{
    QEventLoop loop;
    for (int turn = 0, idle = 0; idle < 2; ++turn) {
        check(turn < 100000, "a reply keeps the event loop busy");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idle = loop.processEvents() ? 0 : idle + 1;
    }
}

// What is waited for comes at once on loopback; only a broken reply reaches
// the limit, and under the fuzzer the second each input has ends it first.
bool waitFor(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(5000);
    while (!done() && limit.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The errors of a transfer that went wrong on its way, not of a status.
bool failedInTransit(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError)
        || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// The length a reply's headers frame its body with; -1 for chunks or none.
// A transfer coding of any kind frames the body itself (chunked as the last
// coding) or leaves its end to the close: a length beside it says nothing.
qint64 framedLength(const QNetworkReply& reply)
{
    bool isNumber = false;
    const qint64 length = reply.rawHeader("Content-Length").toLongLong(&isNumber);
    const QList<QByteArray> codings = reply.rawHeader("Transfer-Encoding").split(',');
    bool coded = false;
    for (const QByteArray& coding : codings)
        coded = coded || !coding.trimmed().isEmpty();
    if (!isNumber || coded)
        return -1;
    return length;
}

// One request marked as the downloaders mark theirs, read by a reader as
// the input chooses it.
struct Fetch
{
    std::unique_ptr<QNetworkReply> reply;
    QByteArray body;
    int finished = 0;
    int redirects = 0;
    bool readQueued = false;
    bool waiting = false;
    std::function<void()> whenFinished;

    void start(QNetworkAccessManager& manager, const QString& url, const HttpPlay& play)
    {
        QNetworkRequest request{QUrl(url)};
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
        // A redirect stays on loopback.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        request.setMaximumRedirectsAllowed(2);
        request.setAttribute(CameraNetworkAccessManager::DirectTransferAttribute, true);
        reply.reset(manager.get(request));
        check(qobject_cast<DirectHttpReply*>(reply.get()) != nullptr, "a marked request takes the direct road");
        reply->setReadBufferSize(play.readBufferSize);
        waiting = play.readerWaits;
        QNetworkReply* r = reply.get();
        QObject::connect(r, &QNetworkReply::readyRead, [this, play] { readyRead(play); });
        QObject::connect(r, &QNetworkReply::downloadProgress,
                         [this] { check(finished == 0, "a reply told of progress after it finished"); });
        QObject::connect(r, &QNetworkReply::redirected, [this] { ++redirects; });
        QObject::connect(r, &QNetworkReply::finished, [this] {
            ++finished;
            if (whenFinished)
                whenFinished();
        });
    }

    void readyRead(const HttpPlay& play)
    {
        check(finished == 0, "a reply told of bytes after it finished");
        const qint64 held = reply->bytesAvailable();
        check(held <= play.readBufferSize, "a reply held more than its read buffer size");
        const qint64 length = framedLength(*reply);
        check(length < 0 || body.size() + held <= length, "a reply handed on more than its Content-Length");
        if (play.cancel)
            reply->abort();
        else if (waiting)
            return;
        else if (play.readAtOnce)
            take(play);
        else
            takeLater(play);
    }

    void take(const HttpPlay& play)
    {
        body += play.piece > 0 ? reply->read(play.piece) : reply->readAll();
        if (reply->bytesAvailable() > 0)
            takeLater(play);
    }

    void stopWaiting(const HttpPlay& play)
    {
        waiting = false;
        if (reply->bytesAvailable() > 0)
            take(play);
    }

    void takeLater(const HttpPlay& play)
    {
        if (readQueued)
            return;
        readQueued = true;
        QMetaObject::invokeMethod(
            reply.get(), [this, play] {
                readQueued = false;
                take(play);
            },
            Qt::QueuedConnection);
    }
};

// The first reply, read from the input's bytes; `answers` are what the
// camera gave the requests after the first.
void checkFirstReply(const Fetch& fetch, const HttpPlay& play, const QByteArray& bytes, const QList<QByteArray>& answers)
{
    const QNetworkReply& reply = *fetch.reply;
    check(fetch.finished == 1, "a reply did not finish once after its camera closed");
    int headerBytes = 0;
    for (const QNetworkReply::RawHeaderPair& header : reply.rawHeaderPairs())
        headerBytes += header.first.size() + header.second.size();
    check(headerBytes <= DirectHttpReply::MaxHeaderBytes, "a reply holds more headers than it may");
    const QNetworkReply::NetworkError error = reply.error();
    if (play.cancel && error == QNetworkReply::OperationCanceledError)
        return;
    check(error != QNetworkReply::OperationCanceledError, "a reply nobody cancelled ended as cancelled");
    const bool transferred = !failedInTransit(error);
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (transferred) {
        check(status >= 200, "a reply that finished well has no final status");
        check((status < 400) == (error == QNetworkReply::NoError), "a reply's error is not its status's");
        const qint64 length = framedLength(reply);
        if (status == 204 || status == 304)
            check(fetch.body.isEmpty(), "a reply without content gave a body");
        else if (length >= 0)
            check(fetch.body.size() == length, "a reply that finished well gave other than its Content-Length");
    }
    if (fetch.redirects > 0) {
        check(!transferred || answers.contains(fetch.body), "a redirected reply gave other than the new place's body");
        return;
    }
    const PlainHttpReply plain = PlainHttpReply::read(bytes);
    if (!plain.plain)
        return;
    if (!plain.complete) {
        check(error == QNetworkReply::RemoteHostClosedError, "a reply cut short did not end as closed");
        check(plain.body.startsWith(fetch.body), "a reply cut short gave bytes its camera did not send");
        return;
    }
    check(transferred, "a plain reply failed");
    check(status == plain.status, "a plain reply was given another status");
    check(fetch.body == plain.body, "a plain reply's body was read otherwise");
}

// A camera's reply to a file or thumbnail request, arriving in pieces, on a
// connection the camera then closes or keeps. A second request follows on
// the same manager: whatever the first reply left on its connection, the
// second reads its own reply.
void directHttp(const QByteArray& input)
{
    const HttpPlay play = httpPlay(input);
    FuzzCamera& camera = FuzzCamera::instance();
    QPointer<QTcpSocket> firstConnection;
    QList<QByteArray> answers;
    camera.answer = [&](QTcpSocket* socket, const QByteArray& request) {
        if (!firstConnection) {
            firstConnection = socket;
            return;
        }
        const QByteArray answer = "answer:" + request.mid(4, request.indexOf(' ', 4) - 4);
        answers.append(answer);
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
    };
    CameraNetworkAccessManager manager;
    Fetch first;
    Fetch next;
    bool allSent = false;
    HttpPlay nextPlay = play;
    nextPlay.cancel = false;
    nextPlay.readerWaits = false;
    const auto askNext = [&] { next.start(manager, camera.url("/next"), nextPlay); };
    first.whenFinished = [&] {
        if (play.nextFromFinished && allSent)
            askNext();
    };
    first.start(manager, camera.url("/first"), play);
    check(waitFor([&] { return !firstConnection.isNull(); }), "the camera was asked");
    for (int i = 0; i < play.pieces.size(); ++i) {
        firstConnection->write(play.pieces.at(i));
        firstConnection->flush();
        if (i == play.pieces.size() - 1) {
            allSent = true;
            if (play.closeAfter)
                firstConnection->disconnectFromHost();
        }
        settle();
    }
    first.stopWaiting(play);
    settle();
    if (!first.finished) {
        firstConnection->disconnectFromHost();
        settle();
    }
    checkFirstReply(first, play, input.mid(3), answers);
    if (!next.reply)
        askNext();
    check(waitFor([&] { return next.finished > 0; }), "the next request finished");
    settle();
    check(first.finished == 1, "a reply finished again");
    check(next.finished == 1, "the next request finished more than once");
    check(next.reply->error() == QNetworkReply::NoError && next.body == "answer:/next",
          "the next request read other than its own reply");
    camera.resetConnections();
}

// A media list of a camera that probes for RAW twins, into its media items.
// The streaming reader must read every input as a whole QJsonDocument does:
// the same refusals, the same values, the same entries (the document read
// without the members Qt would leak; the tests compare with plain ones).
void mediaList(const QByteArray& input)
{
    const QByteArray difference = streamedDocumentDifference(input, DocumentRoad::WithoutEarlierRepeats);
    if (!difference.isEmpty())
        std::fprintf(stderr, "%s\n", difference.constData());
    check(difference.isEmpty(), "the streaming reader reads JSON unlike QJsonDocument");
    GoProMediaList::List streamed, document;
    const bool streamRead = GoProMediaList::read(input, &streamed);
    const bool documentRead = mediaListFromDocument(input, &document, DocumentRoad::WithoutEarlierRepeats);
    if (streamRead != documentRead || streamed != document)
        std::fprintf(stderr, "document road:\n%sstream:\n%s", describeMediaList(documentRead, document).constData(),
                     describeMediaList(streamRead, streamed).constData());
    check(streamRead == documentRead && streamed == document, "the media list reads unlike its QJsonDocument road");
    // A list of more files than are made at once gets its items in slices,
    // which the media list tests follow. Every photo of a group costs what
    // any other does, and a 4 KB input of whole groups stands for a million.
    if (streamed.files() > GoProMediaManager::FilesAtOnce)
        return;

    GoProHero5Camera& camera = runCamera<GoProHero5Camera, CameraModel::GoPro_Hero_6>();
    auto* manager = qobject_cast<GoProMediaManager*>(camera.ensureMediaManager());
    check(manager && manager->checkRemoteFiles(), "the HERO6 media manager probes for RAW twins");
    manager->update_cameraPort(1);
    manager->clear();
    camera.mediaItems()->clear();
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
        GoProHero3Camera& camera = runCamera<GoProHero3Camera, CameraModel::GoPro_Hero_3>();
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

// The objects of a database file and how each was made.
QStringList schemaOf(const QString& path)
{
    Vsql::SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY, nullptr);
    Vsql::SQLiteStatement statement(&database);
    statement.Prepare("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY 1;");
    QStringList objects;
    while (statement.FetchRow())
        objects.append(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return objects;
}

// An import file: the check that decides whether it replaces the database,
// and for a file it passes, its data copied into a new database and the
// stored items read from that.
void database(const QByteArray& input)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/maindb_import.sqlite");
    const QString copy = folder.path() + QStringLiteral("/main.db.import");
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
    if (!DatabaseImport::copyData(path, copy, &reason)) {
        check(!reason.isEmpty(), "a copy that failed says why");
        check(!QFile::exists(copy), "a copy that failed leaves no file");
        return;
    }
    static const QStringList ownSchema = [] {
        const QString fresh = folder.path() + QStringLiteral("/fresh.db");
        DatabaseManager::makeEmptyDatabase(fresh, nullptr);
        return schemaOf(fresh);
    }();
    check(schemaOf(copy) == ownSchema, "the copy of an import holds only the objects the program makes");
    DatabaseManager manager(copy);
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
        {"database", database},               {"directhttp", directHttp},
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
