#pragma once

// The fault matrix: each request a user can start, for one camera
// generation, times each way a camera on a shared Wifi can fail it. A cell
// passes when the request fails cleanly: the caller hears an error (never a
// success), the camera ends connected or disconnected (never still
// connecting), every progress dialog that opened has closed, a failed
// download leaves no file, and nothing answers twice or late.

#include "app/abstractappmanager.h"
#include "camera/abstractdownloader.h"
#include "camera/abstractipcamera.h"
#include "media/abstractmediamanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"
#include "media/mediathumbnails.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/questionobject.h"
#include "formfield.h"
#include "noroute.h"
#include "simtypes.h"
#include "testsupport.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace FaultMatrix {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif
#else
constexpr bool SanitizedBuild = false;
#endif

// Every wait of a transfer ends after this long in the matrix (the product's
// own time-outs are seconds); a delayed reply comes well after it. It grows
// with the time factor, which the sanitized builds double; their good replies
// need longer still (the pairing's TLS handshake took over 250 ms there on a
// loaded machine).
inline const int TimeoutCeilingMs = TestTime::ms(SanitizedBuild ? 375 : 250);
inline const int DelayMs = 3 * TimeoutCeilingMs;
// How long a cell may take at most before it counts as hanging.
constexpr int CellLimitMs = 8000;

enum class Fault {
    None,
    DelayPastTimeout,
    KeptOpen,
    EarlyClose,
    HttpError,
    Garbage,
    StallAfterBytes,
    Refused,
    // The camera's address unreachable (a policy rule), as when the only
    // Wifi drops: every connect fails at once, inside connectToHost.
    NoRoute,
    // 3xx replies: none holds an answer, and another server's is not the camera's.
    MultipleChoices,
    RedirectAway,
    NotModified,
    InvalidLength,
    // Replies that frame a file badly: a group photo, which has no size of
    // its own in the list, must not take any of them for its copy.
    NoContent,
    EmptyBody,
    CutByCleanClose,
    LyingLength,
    EndlessBody,
    // Other answers a camera gives that say nothing of a file: busy, a link
    // at the edge of its range.
    Unavailable,
    SlowLink,
    // The card changes between the list and the request (the camera's own
    // delete, the next shot taking a freed number, another card): the
    // file under the listed name is another one, or none.
    ChangedOnCard,
    GoneFromCard,
    CardSwapped
};

inline const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::DelayPastTimeout: return "delay";
    case Fault::KeptOpen: return "kept-open";
    case Fault::EarlyClose: return "early-close";
    case Fault::HttpError: return "http-error";
    case Fault::Garbage: return "garbage";
    case Fault::StallAfterBytes: return "stall";
    case Fault::Refused: return "refused";
    case Fault::NoRoute: return "no-route";
    case Fault::MultipleChoices: return "300";
    case Fault::RedirectAway: return "302-away";
    case Fault::NotModified: return "304";
    case Fault::InvalidLength: return "bad-length";
    case Fault::NoContent: return "204";
    case Fault::EmptyBody: return "empty-body";
    case Fault::CutByCleanClose: return "cut-clean-close";
    case Fault::LyingLength: return "lying-length";
    case Fault::EndlessBody: return "endless-body";
    case Fault::Unavailable: return "503";
    case Fault::SlowLink: return "slow-link";
    case Fault::ChangedOnCard: return "changed-on-card";
    case Fault::GoneFromCard: return "gone-from-card";
    case Fault::CardSwapped: return "card-swapped";
    }
    return "?";
}

inline bool cardFault(Fault fault)
{
    return fault == Fault::ChangedOnCard || fault == Fault::GoneFromCard || fault == Fault::CardSwapped;
}

inline QList<Fault> cardFaults()
{
    return {Fault::ChangedOnCard, Fault::GoneFromCard, Fault::CardSwapped};
}

inline QList<Fault> allFaults()
{
    return {Fault::None,    Fault::DelayPastTimeout, Fault::KeptOpen,     Fault::EarlyClose,
            Fault::HttpError, Fault::Garbage,        Fault::StallAfterBytes, Fault::Refused, Fault::NoRoute,
            Fault::MultipleChoices, Fault::RedirectAway, Fault::NotModified, Fault::InvalidLength};
}

// One request kind: where its request goes and how the fault is shaped for
// it. The byte counts are chosen so the cut lands inside the reply the
// simulator would send for this kind.
struct KindShape
{
    QString path;              // a fault rule's path; "*" at the end is a prefix
    QString server;            // the simulator's server name
    qint64 closeAfterBytes;    // early close: bytes of the whole reply sent
    qint64 stallAfterBodyBytes; // stall: body bytes sent before the silence
    // Garbage: the body of a 200 reply in place of the real one. A kind whose
    // successful reply carries nothing to read (a command answered "{}" or one
    // byte) cannot tell a garbage body from a good one: for it the garbage
    // replaces the whole reply (bytes that are not HTTP), the nearest form a
    // caller can notice.
    bool garbageReplacesReply = false;
    QByteArray garbageBody;    // empty: the simulator's own non-JSON text
};

// elsewhere: the base URL of another of the camera's servers, which serves
// the same target, so a client that follows the redirect gets a good reply
// from a host and port that are not the ones it asked.
inline SimFault simFault(Fault fault, const KindShape &shape, const QByteArray &elsewhere)
{
    switch (fault) {
    case Fault::DelayPastTimeout: return SimFault::delay(DelayMs);
    case Fault::KeptOpen: return SimFault::silent();
    case Fault::EarlyClose: return SimFault::closeEarly(shape.closeAfterBytes);
    case Fault::HttpError: return SimFault::httpError(500, "{\"error\":\"busy\"}");
    case Fault::Garbage:
        return shape.garbageReplacesReply ? SimFault::notHttp(shape.garbageBody) : SimFault::garbage(shape.garbageBody);
    case Fault::StallAfterBytes: return SimFault::stall(shape.stallAfterBodyBytes);
    case Fault::MultipleChoices: return SimFault::httpError(300);
    case Fault::RedirectAway: return SimFault::redirect(302, elsewhere);
    case Fault::NotModified: return SimFault::httpError(304);
    case Fault::InvalidLength: return SimFault::badLength("12abc");
    case Fault::NoContent: return SimFault::noContent(204);
    case Fault::EmptyBody: return SimFault::unframed(0);
    case Fault::CutByCleanClose: return SimFault::unframed(shape.stallAfterBodyBytes);
    case Fault::LyingLength: return SimFault::badLength(QByteArray::number(shape.stallAfterBodyBytes));
    case Fault::EndlessBody: return SimFault::endless();
    // A link at the edge of its range: far slower than any time-out here.
    case Fault::Unavailable: return SimFault::httpError(503, "{\"error\":\"busy\"}");
    case Fault::SlowLink: return SimFault::slowLink(20);
    case Fault::None:
    case Fault::Refused:
    case Fault::NoRoute:
    case Fault::ChangedOnCard:
    case Fault::GoneFromCard:
    case Fault::CardSwapped: break;
    }
    return SimFault();
}

// The dialogs a manager was asked for: progress and question dialogs stay
// open until their object says it is finished (or is gone).
class DialogWatch : public QObject
{
public:
    explicit DialogWatch(AbstractManager *manager)
    {
        connect(manager, &AbstractManager::showMessageDialog, this,
                [this](const QString &title, const QString &text) { messages << title + QStringLiteral(": ") + text; });
        connect(manager, &AbstractManager::showProgressDialog, this, [this](ProgressObject *progress) {
            const int index = open.size();
            open << QPointer<QObject>(progress);
            ++opened;
            connect(progress, &ProgressObject::finished, this, [this, index] { open[index] = nullptr; });
        });
        connect(manager, &AbstractManager::showQuestionDialog, this, [this](QuestionObject *question) {
            const int index = open.size();
            open << QPointer<QObject>(question);
            ++opened;
            questions << question->message();
            connect(question, &QuestionObject::finished, this, [this, index] { open[index] = nullptr; });
        });
    }

    int openCount() const
    {
        int count = 0;
        for (const QPointer<QObject> &dialog : open)
            count += dialog ? 1 : 0;
        return count;
    }

    QStringList messages;
    QStringList questions;
    int opened = 0;

private:
    QList<QPointer<QObject>> open;
};

// What the request's callback heard.
struct Answer
{
    int count = 0;
    AppConstants::CommandResult result = AppConstants::CR_Success;
    QString message;

    CommandCallback callback()
    {
        return [this](AppConstants::CommandResult r, const QString &text, const QByteArray &) {
            ++count;
            result = r;
            message = text;
        };
    }
};

// What the kind checks once its request is over.
enum class Expect {
    Answer,          // the callback answers
    Connect,         // a connect through the manager ends
    StatusLoss,      // polls fail until the camera is disconnected
    StatusKept,      // polls go on and the camera stays connected
    Thumbnail,       // the thumbnail request is over
    Told,            // a failure reaches the user as a message, once
};

inline bool consistent(AbstractCamera::ConnectionState state)
{
    return state == AbstractCamera::CS_Connected || state == AbstractCamera::CS_Disconnected;
}

// Files in a folder, hidden ones and ".part" files included.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// One simulated camera of a generation with its driver pointed at it.
class Generation
{
public:
    virtual ~Generation() = default;
    virtual bool start(bool https) = 0;
    virtual AbstractIPCamera *camera() = 0;
    virtual void setFault(const QString &path, const SimFault &fault, const QString &server) = 0;
    virtual void setRefusing(const QString &server, bool refusing) = 0;
    // The address every server of the camera listens on.
    virtual QHostAddress address() const = 0;
    // "http://address:port" of one of the camera's servers other than SERVER.
    virtual QByteArray elsewhere(const QString &server) const = 0;
    virtual QList<SimRequestRecord> requests() const = 0;
    // One photo on the card, the file the media kinds work on.
    virtual void addPhoto() = 0;
    // A burst of photos instead, listed as one group.
    virtual void addGroupPhotos() = 0;
    // The card's change of a card fault, to the photo of addPhoto.
    virtual void changeCard(Fault fault) = 0;
    virtual bool onCard(const QString &name) const = 0;
    virtual void stop() = 0;
};

struct Cell;

struct Kind
{
    QString name;
    KindShape shape;
    Expect expect = Expect::Answer;
    bool connectFirst = true;
    bool listFirst = false;     // the card is listed before the fault is set
    bool groupCard = false;     // the card holds a burst group, not a single photo
    bool https = false;
    bool listSharesServer = false; // the media list comes from the kind's server
    bool copyStays = false;     // a fault leaves the download's copy (of a delete after download)
    bool toldWithoutFault = false; // a told kind whose every cell ends in a message
    // The faults that make sense for the kind; a refused port, for one, fails
    // every request of that server, not only the kind's own.
    QList<Fault> faults = allFaults();
    std::function<void(Cell &)> trigger;
    // Checks of the kind's own state after the request; failed: a fault was set.
    std::function<void(Cell &, bool failed)> check;
};

struct Cell
{
    Generation *generation = nullptr;
    AbstractAppManager *manager = nullptr;
    DialogWatch *dialogs = nullptr;
    Fault fault = Fault::None;
    Answer answer;
    QString folder;
    AbstractIPCamera *camera() const { return generation->camera(); }
    MediaItem *listed() const
    {
        const QList<MediaItem *> items = camera()->mediaItems()->items();
        return items.isEmpty() ? nullptr : items.first();
    }
};

// The rows of the matrix: "kind/fault" with the kind's index and the fault.
inline void addRows(const QList<Kind> &kinds)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fault");
    for (int k = 0; k < kinds.size(); ++k) {
        for (Fault fault : kinds.at(k).faults)
            QTest::newRow(qPrintable(kinds.at(k).name + QLatin1Char('/') + QLatin1String(faultName(fault))))
                << k << int(fault);
    }
}

// Whether the simulator has answered a request for a path (before the "?").
inline bool served(const Generation &generation, const QString &path)
{
    for (const SimRequestRecord &request : generation.requests()) {
        if (request.path == path.toLatin1() && request.finishedMs >= 0)
            return true;
    }
    return false;
}

// Every request of the simulator has ended (replied, or its connection gone).
inline bool simulatorIdle(const Generation &generation)
{
    for (const SimRequestRecord &request : generation.requests()) {
        if (!request.method.isEmpty() && request.finishedMs < 0)
            return false;
    }
    return true;
}

// The setup before a fault is set: the camera connects, and the card is
// listed. None of their requests has a second try, so a host that stalls
// the test for longer than the time-out ceiling (a busy machine shared with
// others) fails one now and then; the setup then tries again, as a user
// would, and only a setup that keeps failing fails the cell.
constexpr int SetupAttempts = 3;

inline void connectCamera(Cell &cell)
{
    AbstractIPCamera *camera = cell.camera();
    for (int attempt = 1; attempt <= SetupAttempts; ++attempt) {
        cell.manager->connectToCamera(camera);
        if (waitUntil([&] { return camera->connectionState() == AbstractCamera::CS_Connected && cell.dialogs->openCount() == 0; },
                      CellLimitMs))
            return;
        qWarning("the camera did not connect without a fault (attempt %d of %d)", attempt, SetupAttempts);
        if (!waitUntil([&] { return camera->connectionState() == AbstractCamera::CS_Disconnected && cell.dialogs->openCount() == 0; },
                       CellLimitMs))
            break;
    }
    QFAIL("the camera did not connect without a fault");
}

inline void listCard(Cell &cell)
{
    for (int attempt = 1; attempt <= SetupAttempts; ++attempt) {
        Answer listing;
        cell.camera()->refreshMediaItems(listing.callback(), false);
        QVERIFY(waitUntil([&] { return listing.count > 0; }, CellLimitMs));
        if (listing.result == AppConstants::CR_Success && cell.listed())
            return;
        qWarning("the card was not listed without a fault (attempt %d of %d)", attempt, SetupAttempts);
    }
    QFAIL("the card was not listed without a fault");
}

// Whether the kind's request is over.
inline bool requestOver(Cell &cell, const Kind &kind, Fault fault, int statusRequestsBefore,
                        const QString &statusPath)
{
    AbstractIPCamera *camera = cell.camera();
    switch (kind.expect) {
    case Expect::Answer:
        return cell.answer.count > 0 && cell.dialogs->openCount() == 0;
    case Expect::Connect:
        return cell.dialogs->opened > 0 && cell.dialogs->openCount() == 0 && consistent(camera->connectionState());
    case Expect::Told:
        return cell.dialogs->openCount() == 0
               && (fault == Fault::None && !kind.toldWithoutFault ? served(*cell.generation, kind.shape.path)
                                                                  : !cell.dialogs->messages.isEmpty());
    case Expect::StatusLoss:
    case Expect::StatusKept: {
        if (fault != Fault::None && kind.expect == Expect::StatusLoss)
            return camera->connectionState() == AbstractCamera::CS_Disconnected;
        if (camera->connectionState() == AbstractCamera::CS_Disconnected)
            return true;
        int polls = 0;
        for (const SimRequestRecord &request : cell.generation->requests())
            polls += request.path == statusPath.toLatin1() && request.finishedMs >= 0 ? 1 : 0;
        return polls >= statusRequestsBefore + 3;
    }
    case Expect::Thumbnail: {
        // The thumbnail of a listed file is asked for a turn of the event
        // loop after the list has answered; until then no downloader exists.
        // A picture the database held shows without one. A fetched picture
        // shows once the list's worker has decoded it.
        auto *manager = camera->findChild<AbstractMediaManager *>();
        AbstractThumbnailDownloader *thumbnails = manager ? manager->currentThumbnailDownloader() : nullptr;
        const MediaThumbnails *pictures = manager ? manager->findChild<MediaThumbnails *>() : nullptr;
        const MediaItem *listed = cell.listed();
        const bool fetched = thumbnails && thumbnails->pendingCount() == 0 && !(pictures && pictures->isBusy());
        return cell.answer.count > 0 && (!listed || fetched || !listed->icon().isNull());
    }
    }
    return false;
}

// The camera's address is unreachable while this lives, whatever way the
// cell ends.
class Unreachable
{
public:
    explicit Unreachable(const QHostAddress &address) : m_address(address)
    {
        m_set = NoRoute::setUnreachable(m_address, true, &m_error);
    }
    ~Unreachable() { lift(); }
    void lift()
    {
        if (m_set)
            NoRoute::setUnreachable(m_address, false);
        m_set = false;
    }
    bool isSet() const { return m_set; }
    QString error() const { return m_error; }

private:
    QHostAddress m_address;
    bool m_set = false;
    QString m_error;
};

// Runs one cell; the QTest macros fail the running row.
inline void runCell(Generation &generation, AbstractAppManager *manager, const Kind &kind, Fault fault,
                    const QString &statusPath)
{
    if (fault == Fault::NoRoute && !NoRoute::unavailableReason().isEmpty())
        QSKIP(qPrintable(NoRoute::unavailableReason()));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(generation.start(kind.https));
    DialogWatch dialogs(manager);
    Cell cell;
    cell.generation = &generation;
    cell.manager = manager;
    cell.dialogs = &dialogs;
    cell.folder = folder.path();
    cell.fault = fault;
    AbstractIPCamera *camera = generation.camera();
    manager->registerCamera(camera);
    if (kind.listFirst && kind.groupCard)
        generation.addGroupPhotos();
    else if (kind.listFirst)
        generation.addPhoto();
    if (kind.connectFirst) {
        connectCamera(cell);
        if (QTest::currentTestFailed())
            return;
    }
    // The camera's current mode comes with its first status.
    if (kind.connectFirst)
        waitUntil([camera] { return camera->currentCameraModeIndex() >= 0; }, 1000);
    if (kind.listFirst) {
        listCard(cell);
        if (QTest::currentTestFailed())
            return;
    }
    dialogs.messages.clear();
    int statusBefore = 0;
    for (const SimRequestRecord &request : generation.requests())
        statusBefore += request.path == statusPath.toLatin1() ? 1 : 0;

    std::unique_ptr<Unreachable> noRoute;
    if (fault == Fault::NoRoute) {
        noRoute.reset(new Unreachable(generation.address()));
        QVERIFY2(noRoute->isSet(), qPrintable(noRoute->error()));
    } else if (cardFault(fault))
        generation.changeCard(fault);
    else if (fault == Fault::Refused)
        generation.setRefusing(kind.shape.server, true);
    else if (fault != Fault::None)
        generation.setFault(kind.shape.path, simFault(fault, kind.shape, generation.elsewhere(kind.shape.server)),
                            kind.shape.server);
    kind.trigger(cell);
    const bool over = waitUntil([&] { return requestOver(cell, kind, fault, statusBefore, statusPath); }, CellLimitMs);
    if (fault == Fault::Refused)
        generation.setRefusing(kind.shape.server, false);
    if (noRoute)
        noRoute->lift();
    QVERIFY2(over, qPrintable(QStringLiteral("the request did not end; camera state %1, %2 dialog(s) open")
                                  .arg(int(camera->connectionState()))
                                  .arg(dialogs.openCount())));
    // A late reply must change nothing: wait until the simulator has sent
    // whatever it still meant to send.
    waitUntil([&] { return simulatorIdle(generation); }, 2 * DelayMs + 1000);
    QTest::qWait(10);

    const bool failed = fault != Fault::None;
    QVERIFY2(waitUntil([&] { return consistent(camera->connectionState()); }, 3000),
             qPrintable(QStringLiteral("the camera stays in state %1").arg(int(camera->connectionState()))));
    QVERIFY2(dialogs.openCount() == 0, "a dialog was left open");
    QVERIFY2(dialogs.questions.isEmpty(), qPrintable(dialogs.questions.join(QLatin1Char('\n'))));
    if (kind.expect == Expect::Answer || kind.expect == Expect::Thumbnail) {
        QCOMPARE(cell.answer.count, 1);
        // A thumbnail's fault leaves the list itself alone, unless the list
        // comes from the same refused port.
        const bool listOnly = kind.expect == Expect::Thumbnail;
        // No route fails the list of every kind as well.
        if (!(listOnly && ((fault == Fault::Refused && kind.listSharesServer) || fault == Fault::NoRoute)))
            QCOMPARE(cell.answer.result, failed && !listOnly ? AppConstants::CR_Error : AppConstants::CR_Success);
    }
    if (kind.expect == Expect::Connect || kind.expect == Expect::StatusLoss) {
        QCOMPARE(camera->connectionState(), failed ? AbstractCamera::CS_Disconnected : AbstractCamera::CS_Connected);
        // A camera that did not connect, or was lost, is named to the user.
        QCOMPARE(!dialogs.messages.isEmpty(), failed);
    }
    // Nothing answered: the user is told so, not of a device that answered wrongly.
    if (kind.expect == Expect::Connect && fault == Fault::NoRoute) {
        const QString told = dialogs.messages.join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QLatin1String("cannot be reached")), qPrintable(told));
    }
    if (kind.expect == Expect::StatusKept) {
        QCOMPARE(camera->connectionState(), AbstractCamera::CS_Connected);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join(QLatin1Char('\n'))));
    }
    if (kind.expect == Expect::Told) {
        QCOMPARE(!dialogs.messages.isEmpty(), failed || kind.toldWithoutFault);
        QStringList once = dialogs.messages;
        QVERIFY2(once.removeDuplicates() == 0, qPrintable(dialogs.messages.join(QLatin1Char('\n'))));
    }
    if (kind.check)
        kind.check(cell, failed);
    // The camera connected or not; a failed download leaves nothing in any case.
    if (failed && !kind.copyStays)
        QVERIFY2(filesIn(cell.folder).isEmpty(), qPrintable(filesIn(cell.folder).join(QLatin1Char(' '))));
}

// A connected camera whose address stops being reachable is shown as lost
// once its polls have failed past its tolerance; once the route is back it
// connects again and its card lists with thumbnails.
inline void lostAndBack(Generation &generation, AbstractAppManager *manager)
{
    if (!NoRoute::unavailableReason().isEmpty())
        QSKIP(qPrintable(NoRoute::unavailableReason()));
    QVERIFY(generation.start(false));
    DialogWatch dialogs(manager);
    Cell cell;
    cell.generation = &generation;
    cell.manager = manager;
    cell.dialogs = &dialogs;
    AbstractIPCamera *camera = generation.camera();
    camera->update_connectionFailureCountTolerance(3);
    manager->registerCamera(camera);
    connectCamera(cell);
    if (QTest::currentTestFailed())
        return;
    generation.addPhoto();
    dialogs.messages.clear();
    {
        Unreachable noRoute(generation.address());
        QVERIFY2(noRoute.isSet(), qPrintable(noRoute.error()));
        QVERIFY2(waitUntil([&] { return camera->connectionState() == AbstractCamera::CS_Disconnected; }, CellLimitMs),
                 "a camera out of reach was not shown as lost");
        QVERIFY2(dialogs.messages.join(QLatin1Char('\n')).contains(QLatin1String("was lost")),
                 qPrintable(dialogs.messages.join(QLatin1Char('\n'))));
    }
    connectCamera(cell);
    if (QTest::currentTestFailed())
        return;
    Answer listing;
    camera->refreshMediaItems(listing.callback(), true);
    QVERIFY2(waitUntil([&] { return listing.count > 0 && cell.listed() && !cell.listed()->icon().isNull(); }, CellLimitMs),
             "no listed thumbnail once the camera was back");
    QCOMPARE(listing.result, AppConstants::CR_Success);
}

// Ends a cell whatever its outcome: the camera goes, then the simulator once
// its requests are over.
inline void endCell(Generation &generation)
{
    if (AbstractIPCamera *camera = generation.camera()) {
        if (camera->connectionState() != AbstractCamera::CS_Disconnected)
            camera->disconnectFromCamera();
    }
    MediaDownloadManager::instance()->clear();
    waitUntil([&] { return simulatorIdle(generation); }, 2 * DelayMs + 1000);
    generation.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The download and delete rows read the same for both generations; only the
// delete request's shape differs.
inline Kind downloadKind()
{
    Kind download;
    download.name = QStringLiteral("download");
    download.shape = {QStringLiteral("/videos/DCIM/*"), QStringLiteral("media"), 1500, 1000};
    download.listFirst = true;
    download.trigger = [](Cell &cell) {
        cell.camera()->createMediaDownloadItem(cell.listed(), cell.answer.callback(), false, cell.folder);
    };
    download.check = [](Cell &cell, bool failed) {
        // The photo library may already have taken the finished file away,
        // and may do so at any moment: the folder is read once.
        if (failed)
            return;
        const QStringList files = filesIn(cell.folder);
        QVERIFY2(files.isEmpty() || files == QStringList{QStringLiteral("GOPR0001.JPG")},
                 qPrintable(files.join(QLatin1Char(' '))));
    };
    return download;
}

// A photo of a burst group: the list gives only the group's total, so only
// the reply frames the photo.
inline Kind groupPhotoDownloadKind()
{
    Kind download = downloadKind();
    download.name = QStringLiteral("group-photo-download");
    download.groupCard = true;
    download.faults = {Fault::None,        Fault::EarlyClose,      Fault::NoContent,  Fault::EmptyBody,
                       Fault::CutByCleanClose, Fault::LyingLength, Fault::EndlessBody};
    download.check = [](Cell &cell, bool failed) {
        if (failed)
            return;
        const QStringList files = filesIn(cell.folder);
        QVERIFY2(files.isEmpty() || files == QStringList{QStringLiteral("G0010001.JPG")},
                 qPrintable(files.join(QLatin1Char(' '))));
    };
    return download;
}

// A delete reaches only the file it was decided on: one changed on the card
// since the list, gone from it, or on another card stays, with why.
inline Kind deleteKind(const KindShape &shape)
{
    Kind remove;
    remove.name = QStringLiteral("delete");
    remove.shape = shape;
    remove.listFirst = true;
    remove.faults = allFaults() + cardFaults();
    remove.trigger = [](Cell &cell) { cell.camera()->deleteMediaItem(cell.listed(), cell.answer.callback()); };
    remove.check = [](Cell &cell, bool failed) {
        if (cardFault(cell.fault)) {
            const char *why = cell.fault == Fault::ChangedOnCard  ? "changed on the camera since it was listed"
                              : cell.fault == Fault::GoneFromCard ? "no longer on the camera's card"
                                                                  : "another card";
            QVERIFY2(cell.answer.message.contains(QLatin1String(why)), qPrintable(cell.answer.message));
            QCOMPARE(cell.generation->onCard(QStringLiteral("GOPR0001.JPG")), cell.fault != Fault::GoneFromCard);
            // A file gone from the card leaves the list.
            QCOMPARE(cell.camera()->mediaItems()->count(), cell.fault == Fault::GoneFromCard ? 0 : 1);
            return;
        }
        // A file the camera did not delete stays listed (unless the camera went).
        if (cell.camera()->connectionState() == AbstractCamera::CS_Connected)
            QCOMPARE(cell.camera()->mediaItems()->count(), failed ? 1 : 0);
    };
    return remove;
}

// The download's copy is verified; a delete the camera refused or never
// answered is told, after the queue, with the file's name, and the entry
// says the original stayed.
inline Kind deleteAfterDownloadKind(const KindShape &shape)
{
    Kind remove;
    remove.name = QStringLiteral("delete-after-download");
    remove.shape = shape;
    remove.listFirst = true;
    remove.expect = Expect::Told;
    remove.copyStays = true;
    // Another card of the same files: the copy is sound, but the delete was
    // decided on the card listed.
    remove.faults = {Fault::None,      Fault::DelayPastTimeout, Fault::KeptOpen,
                     Fault::EarlyClose, Fault::HttpError,       Fault::Unavailable, Fault::CardSwapped};
    remove.trigger = [](Cell &cell) {
        MediaItem *photo = cell.listed();
        cell.camera()->createMediaDownloadItem(photo, CommandCallback(), true, cell.folder);
    };
    remove.check = [](Cell &cell, bool failed) {
        const QList<MediaDownloadItem *> entries = MediaDownloadManager::instance()->items();
        QCOMPARE(entries.size(), 1);
        MediaDownloadItem *entry = entries.first();
        if (!failed) {
            QTRY_VERIFY(!cell.generation->onCard(QStringLiteral("GOPR0001.JPG")));
            QCOMPARE(entry->keptOnCameraReason(), QString());
            return;
        }
        const QString told = cell.dialogs->messages.join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QLatin1String("GOPR0001.JPG")), qPrintable(told));
        QVERIFY2(!entry->keptOnCameraReason().isEmpty(), "the entry does not say that the original stayed");
        QVERIFY(!entry->deleteFromCameraPending());
        // A delete answered late, or cut, may have been done all the same.
        if (cell.fault == Fault::HttpError || cell.fault == Fault::Unavailable || cell.fault == Fault::CardSwapped)
            QVERIFY(cell.generation->onCard(QStringLiteral("GOPR0001.JPG")));
    };
    return remove;
}

// Answers the next question the manager is asked with OK, as the user would
// confirm a delete.
inline void confirmNextQuestion(Cell &cell)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    DialogWatch *dialogs = cell.dialogs;
    *connection = QObject::connect(cell.manager, &AbstractManager::showQuestionDialog, dialogs,
                                   [connection, dialogs](QuestionObject *question) {
                                       QObject::disconnect(*connection);
                                       dialogs->questions.removeOne(question->message());
                                       emit question->finished(QuestionObject::R_Ok);
                                   });
}

// A control the user starts that reports its failure itself.
inline Kind toldKind(const QString &name, const KindShape &shape, const std::function<void(Cell &)> &trigger)
{
    Kind kind;
    kind.name = name;
    kind.shape = shape;
    kind.expect = Expect::Told;
    kind.trigger = trigger;
    return kind;
}

} // namespace FaultMatrix
