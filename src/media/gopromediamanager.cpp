/*
 * Turns a media list reply into shown items and probes the camera for RAW twins the list leaves
 * open. A reply is read whole, on a worker thread if long, and once accepted its entries become
 * items at once or in timed slices queued on the event loop. endReading() closes either route and
 * tells the caller. Queued steps carry the reading's id and probes a list generation, so work for
 * a replaced list falls away. Probes run one at a time from a queue filled while items are made;
 * waiters are told when reading and probing are both over.
 */
#include "media/gopromediamanager.h"

#include "camera/abstractipcamera.h"
#include "media/cameradeleterules.h"
#include "media/cardfacts.h"
#include "media/gopromediaitem.h"
#include "media/gopromedialist.h"
#include "media/mediafilenames.h"
#include "media/mediaitemmodel.h"
#include "media/remotefilechecker.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

// The instant of the file in milliseconds since the epoch; its items show it
// in local time.
qint64 fileInstant(qint64 seconds)
{
    const qint64 limit = Q_INT64_C(9000000000000000);
    // The bound keeps the product in range: 9e15 seconds times 1000 is 9e18, just under the qint64
    // limit of about 9.22e18. Negative times are held the same way.
    return qBound(-limit, seconds, limit) * 1000;
}

// A twin waiting for its probe, by folder and name in any letter case.
QString twinKey(const QString& directory, const QString& filename)
{
    return (directory + QLatin1Char('/') + filename).toLower();
}

} // namespace

struct GoProMediaManager::ListReply
{
    GoProMediaList::List list;
    QString error;
    bool read = false;
};

// A list being read: its entries and how far its items are made.
struct GoProMediaManager::Reading
{
    // Queued steps and the worker's answer compare this with the current reading, and do nothing
    // when another has taken its place.
    quint64 id = 0;
    CommandCallback callback;
    bool loadThumbnails = false;
    GoProMediaList::List list;
    // `folder` and `entry` mark the next entry to turn into items. They live here, not in
    // addEntries(), so that a later slice goes on where the last one stopped.
    int folder = 0;
    int entry = 0;
};

GoProMediaManager::GoProMediaManager(AbstractCamera *camera, QObject *parent)
    : AbstractMediaManager(camera, parent, nullptr)
    , remoteFileTimeoutMs(RemoteFileChecker::TimeoutMs)
{
}

// A list still being read ends unannounced: the camera that asked for it goes.
GoProMediaManager::~GoProMediaManager() = default;

// Switching on makes the checker once, with the timeout set so far. Switching off drops the queue
// and what was known of the twins, so rawTwinKnowledge() no longer reports any as pending.
void GoProMediaManager::setCheckRemoteFiles(bool on)
{
    m_checkRemoteFiles = on;
    if (on && !remoteFileChecker) {
        remoteFileChecker = new RemoteFileChecker(this, networkAccessManager);
        remoteFileChecker->setTimeout(remoteFileTimeoutMs);
    } else if (!on && remoteFileChecker) {
        remoteFileChecker->deleteLater();
        remoteFileChecker = nullptr;
        forgetRemoteFiles();
        // With the checker gone, no probe's end will reach the waiters, so they are answered from
        // here, in a later turn of the event loop.
        QMetaObject::invokeMethod(this, &GoProMediaManager::answerRemoteFileWaiters, Qt::QueuedConnection);
    }
}

void GoProMediaManager::setRemoteFileTimeout(int ms)
{
    remoteFileTimeoutMs = ms;
    if (remoteFileChecker)
        remoteFileChecker->setTimeout(ms);
}

// A list being read may hold the photo's twin, or a probe of it, further on.
AbstractMediaManager::TwinKnowledge GoProMediaManager::rawTwinKnowledge(MediaItem *photo) const
{
    const auto *file = qobject_cast<AbstractFileDirMediaItem *>(photo);
    // The twin's name stays empty for an item of another type, for a photo without a twin and
    // while checks are off: there is nothing to wait for, so the answer is Known.
    const QString twin = file && m_checkRemoteFiles ? rawTwinName(file->filename()) : QString();
    if (twin.isEmpty())
        return TwinKnowledge::Known;
    const QString key = twinKey(file->directory(), twin);
    // While a list is read the answer is Pending even for a twin not queued yet, as its entry may
    // still come.
    if (reading || pendingTwins.contains(key))
        return TwinKnowledge::Pending;
    return unansweredTwins.contains(key) ? TwinKnowledge::Unanswered : TwinKnowledge::Known;
}

void GoProMediaManager::forgetRemoteFiles()
{
    remoteFileQueue.clear();
    pendingTwins.clear();
    unansweredTwins.clear();
}

void GoProMediaManager::clear()
{
    // The shown items go first, then a reading under way ends with an error, so its callback is
    // still called.
    forgetShownList();
    if (reading)
        endReading(AppConstants::CR_Error);
}

// Unlike clear(), this leaves a reading alone: listRead() calls it in the middle of one, to make
// room for the new items.
void GoProMediaManager::forgetShownList()
{
    AbstractMediaManager::clear();
    forgetRemoteFiles();
    // A probe under way belongs to the list just cleared: its twin is not
    // added to the next one.
    ++listGeneration;
    if (camera)
        camera->mediaItems()->clear();
}

AbstractFileDirMediaItem *GoProMediaManager::createItem(qint64 fileSize, const QDateTime &dateTime)
{
    return new GoProMediaItem(fileSize, dateTime);
}

AbstractFileDirMediaItem *GoProMediaManager::createItemAt(qint64 fileSize, qint64 epochMSecs)
{
    return new GoProMediaItem(fileSize, epochMSecs);
}

QString GoProMediaManager::thumbnailUrl(AbstractFileDirMediaItem *item)
{
    const auto *ipCamera = qobject_cast<AbstractIPCamera *>(camera.data());
    // The item's own address serves only when the camera is not an IP camera. Folder and name go
    // in with one arg() call, so their percent escapes are not taken for place markers.
    return QStringLiteral("http://%1:%2/gp/gpMediaMetadata?p=%3/%4")
        .arg(ipCamera ? ipCamera->ip() : item->ip())
        .arg(cameraPort())
        .arg(AbstractFileDirMediaItem::encodedPathSegment(item->directory()),
             AbstractFileDirMediaItem::encodedPathSegment(item->filename()));
}

// Makes the name of one photo from the group's number and the photo's. With group 1 and index 12,
// a first name starting with "GP" gives "GP010012.JPG" and any other "G0010012.JPG".
QString GoProMediaManager::groupPhotoName(const QString &firstName, qint64 group, qint64 index)
{
    // printf widths are minimums: a number too wide for its field shows in full.
    const bool gpForm = firstName.startsWith(QLatin1String("GP"));
    // Negative numbers take the slower way, as the digit loop below would turn their negative
    // remainders into wrong characters.
    if (group < 0 || index < 0) {
        return QStringLiteral("%1%2%3.JPG")
            .arg(gpForm ? QStringLiteral("GP") : QStringLiteral("G"))
            .arg(group, gpForm ? 2 : 3, 10, QLatin1Char('0'))
            .arg(index, 4, 10, QLatin1Char('0'));
    }
    // Written out, as a burst of a large card names thousands of photos.
    char name[64];
    int length = 0;
    name[length++] = 'G';
    if (gpForm)
        name[length++] = 'P';
    auto appendPadded = [&name, &length](qint64 number, int width) {
        char digits[20];
        int count = 0;
        // Digits come out last first and are copied back in reverse. The test stands at the end so
        // that 0 still yields one digit.
        do {
            digits[count++] = char('0' + number % 10);
            number /= 10;
        } while (number);
        for (int pad = width - count; pad > 0; --pad)
            name[length++] = '0';
        while (count > 0)
            name[length++] = digits[--count];
    };
    appendPadded(group, gpForm ? 2 : 3);
    appendPadded(index, 4);
    for (const char c : { '.', 'J', 'P', 'G' })
        name[length++] = c;
    return QString::fromLatin1(name, length);
}

// Takes one of three ways: a long reply is read on a worker thread, a short one that stands for
// many files is read here but added in slices, and the rest is finished before returning. On the
// first two, CR_Success only says that the work has begun; the outcome goes to the callback.
AppConstants::CommandResult GoProMediaManager::parseMediaList(const QByteArray &json, CommandCallback callback,
                                                              bool loadThumbnails)
{
    // A list given while another is read replaces it.
    if (reading)
        endReading(AppConstants::CR_Error);
    // Must exist before the reply is read, as listRead() and endReading() both work on it.
    reading.reset(new Reading);
    reading->id = ++lastReadingId;
    reading->callback = std::move(callback);
    reading->loadThumbnails = loadThumbnails;
    if (json.size() >= LongListBytes) {
        startReading(json);
        return AppConstants::CR_Success;
    }
    // Read as a whole first: a reply that is not JSON adds no item.
    ListReply reply;
    // An empty reply is not parsed and leaves the error empty, which listRead() tells as an empty
    // list.
    reply.read = !json.isEmpty() && GoProMediaList::read(json, &reply.list, &reply.error);
    if (!listRead(reply))
        return AppConstants::CR_Error;
    if (reading->list.files() > FilesAtOnce) {
        addNextSlice();
        return AppConstants::CR_Success;
    }
    // A negative limit turns the clock off, so all entries are added in this one call.
    addEntries(-1);
    return endReading(AppConstants::CR_Success);
}

void GoProMediaManager::startReading(const QByteArray &json)
{
    auto *watcher = new QFutureWatcher<ListReply>(this);
    // Copied into the handler, because `reading` may be another one, or none, by the time the
    // worker is done.
    const quint64 id = reading->id;
    connect(watcher, &QFutureWatcher<ListReply>::finished, this, [this, watcher, id] {
        watcher->deleteLater();
        // The reading was ended or replaced meanwhile, and its callback was told then, so this
        // result is dropped.
        if (!reading || reading->id != id)
            return;
        if (listRead(watcher->result()))
            addNextSlice();
    });
    // The worker holds its own QByteArray and fills its own reply; it touches no member of the
    // manager, whose items are made back on this object's thread.
    watcher->setFuture(QtConcurrent::run([json] {
        ListReply reply;
        reply.read = GoProMediaList::read(json, &reply.list, &reply.error);
        return reply;
    }));
}

// Accepts or refuses a reply for the current reading. On false the reading has already ended and
// `reading` is null; on true an item batch is open, which endReading() must close.
bool GoProMediaManager::listRead(const ListReply &reply)
{
    if (!reply.read) {
        if (!reply.error.isEmpty())
            qDebug().noquote() << "Media list cannot be read:" << reply.error;
        endReading(AppConstants::CR_Error,
                   reply.error.isEmpty() ? tr("The camera sent an empty media list.")
                                         : tr("The camera's media list cannot be read: %1.").arg(reply.error));
        return false;
    }
    const qint64 files = reply.list.files();
    if (files > MaxListedFiles) {
        endReading(AppConstants::CR_Error, tr("The camera's media list stands for %1 files, more than any card "
                                              "holds; it is not shown.").arg(files));
        return false;
    }
    // Reached only by an accepted list, so a refused reply returns without clearing the shown one
    // here. It must come before the batch opens, or it would clear the new list's data.
    forgetShownList();
    reading->list = reply.list;
    list().setCardId(reply.list.cardId);
    reserveItems(reading->list.listed());
    beginItemBatch();
    return true;
}

void GoProMediaManager::addNextSlice()
{
    // The list reaches the views in a turn of its own: sorting it there
    // takes as long as a slice.
    if (addEntries(qint64(SliceMs) * 1000000))
        laterInThisReading(&GoProMediaManager::completeReading);
    else
        laterInThisReading(&GoProMediaManager::addNextSlice);
}

void GoProMediaManager::completeReading()
{
    endReading(AppConstants::CR_Success);
}

// A listed group that no card could hold is left out, and the user told.
static QString refusedGroupsText(const QStringList &groups)
{
    if (groups.isEmpty())
        return QString();
    return GoProMediaManager::tr("The camera's media list claims more than %1 photos for the group %2; it is not "
                                 "shown.")
        .arg(GoProMediaList::MaxGroupPhotos)
        .arg(groups.size() > 3 ? groups.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(", ...")
                               : groups.join(QStringLiteral(", ")));
}

// Runs a step in a later turn of the event loop, and only if this same reading is still under way.
// Needs a current reading, whose id it takes at once.
void GoProMediaManager::laterInThisReading(void (GoProMediaManager::*step)())
{
    const quint64 id = reading->id;
    QMetaObject::invokeMethod(this, [this, id, step] {
        if (reading && reading->id == id)
            (this->*step)();
    }, Qt::QueuedConnection);
}

// Adds entries from the saved position on and returns true when none is left. A negative limit
// means no limit. The clock is read between entries, so a large group is finished even when it
// runs past the slice.
bool GoProMediaManager::addEntries(qint64 limitNs)
{
    QElapsedTimer clock;
    clock.start();
    Reading &r = *reading;
    for (; r.folder < r.list.folders.size(); ++r.folder) {
        const GoProMediaList::Folder &folder = r.list.folders.at(r.folder);
        // The saved position wins inside a folder and the folder's start otherwise. Stopped at
        // entry 7 of a folder holding 5 to 9, the next slice starts at max(7, 5) = 7.
        for (r.entry = qMax(r.entry, folder.firstEntry); r.entry < folder.endEntry; ++r.entry) {
            // Tested before the entry is touched, so the one it stops at is added by the next
            // slice, neither lost nor doubled.
            if (limitNs >= 0 && clock.nsecsElapsed() > limitNs)
                return false;
            const GoProMediaList::Entry &entry = r.list.entries.at(r.entry);
            if (entry.kind == GoProMediaList::Entry::Single) {
                addSingleFile(entry.name, folder.directory, entry.size, entry.seconds, r.loadThumbnails);
                addRawTwin(entry, folder.directory, r.loadThumbnails);
            }
            else
                addGroup(entry, folder.directory, r.loadThumbnails);
        }
    }
    return true;
}

AppConstants::CommandResult GoProMediaManager::endReading(AppConstants::CommandResult result,
                                                          const QString &message)
{
    // Moved out before anything is called, so `reading` is already null when the callback runs,
    // and the callback may start a new reading without its being taken for this one.
    const std::unique_ptr<Reading> done = std::move(reading);
    if (result == AppConstants::CR_Success) {
        endItemBatch();
        deleteRules()->listReplaced();
    } else {
        discardItemBatch();
    }
    // A list that succeeded may still have a message, about groups it left out; otherwise the
    // caller's own message is passed on.
    const QString told = result == AppConstants::CR_Success ? refusedGroupsText(done->list.refusedGroups) : message;
    if (done->callback)
        done->callback(result, told, QByteArray());
    // Those waiting for the twins waited for the list's end as well.
    if (!remoteFileWaiters.isEmpty())
        QMetaObject::invokeMethod(this, &GoProMediaManager::answerRemoteFileWaiters, Qt::QueuedConnection);
    return result;
}

void GoProMediaManager::addSingleFile(const QString &name, const QString &directory, qint64 size, qint64 seconds,
                                      bool loadThumbnails)
{
    if (name.isEmpty())
        return;
    if (LocalMediaName::isUnusable(name) || LocalMediaName::isUnusable(directory)) {
        qDebug() << "Media list: skipping a file with an unusable name" << directory << name;
        return;
    }
    createMediaItem(name, directory, size, fileInstant(seconds), loadThumbnails);
}

// Only a ".JPG" photo has a twin. The camera's own word needs no probe, and
// that twin is listed with its photo, before anyone can act on the list.
void GoProMediaManager::addRawTwin(const GoProMediaList::Entry &entry, const QString &directory, bool loadThumbnails)
{
    const QString twin = rawTwinName(entry.name);
    if (twin.isEmpty() || entry.raw == GoProMediaList::Entry::RawNone || LocalMediaName::isUnusable(entry.name)
        || LocalMediaName::isUnusable(directory))
        return;
    const qint64 instant = fileInstant(entry.seconds);
    if (entry.raw == GoProMediaList::Entry::RawShot) {
        // The list gives no size for the twin, so the photo's is passed with the KeyOnly mark.
        createMediaItem(twin, directory, entry.size, instant, loadThumbnails, ListedSize::KeyOnly);
        return;
    }
    if (!m_checkRemoteFiles || !remoteFileChecker)
        return;
    RemoteFileCandidate candidate;
    candidate.filename = twin;
    candidate.fileSize = entry.size;
    candidate.directory = directory;
    candidate.dateTime = QDateTime::fromMSecsSinceEpoch(instant);
    candidate.loadThumbnail = loadThumbnails;
    candidate.url = GoProMediaItem::fileUrl(cameraIp(), cameraPort(), directory, twin);
    // Lets remoteFileChecked() see whether the list that asked for this probe is still the shown
    // one.
    candidate.listGeneration = listGeneration;
    queueRemoteFile(candidate);
}

void GoProMediaManager::queueRemoteFile(const RemoteFileCandidate &candidate)
{
    // Noted before the probe starts, and kept through its repeats, so rawTwinKnowledge() says
    // Pending until the matter is settled.
    pendingTwins.insert(twinKey(candidate.directory, candidate.filename));
    remoteFileQueue.append(candidate);
    checkNextRemoteFile();
}

// Makes one item for each photo from first to last, both included. The list gives only a size for
// the whole group, so each photo gets an equal share.
void GoProMediaManager::addGroup(const GoProMediaList::Entry &entry, const QString &directory, bool loadThumbnails)
{
    const qint64 first = entry.first;
    const qint64 last = entry.last;
    const qint64 group = entry.group;
    const qint64 total = entry.size;
    const qint64 seconds = entry.seconds;
    const QString &name = entry.name;
    // A reversed range holds no photos. Leaving here also keeps the count below at 1 or more, so
    // the division by it is sound.
    if (first > last)
        return;
    // Checked before counting, so absurd ends can neither overflow the count
    // nor make a loop that never ends.
    if (first < 0 || last - first >= MaxGroupPhotos) {
        qDebug() << "Media list: skipping a group from" << first << "to" << last << "in" << directory;
        return;
    }
    const qint64 count = last - first + 1;
    if (LocalMediaName::isUnusable(directory)) {
        qDebug() << "Media list: skipping a group in an unusable folder" << directory;
        return;
    }
    // 30 photos of 90000000 bytes in all give 3000000 each. A single photo may well be larger than
    // this average, so the total is passed along as its bound.
    const qint64 sizeEach = total / count;
    const qint64 instant = fileInstant(seconds);
    for (qint64 index = first; index <= last; ++index)
        createMediaItem(groupPhotoName(name, group, index), directory, sizeEach, instant, loadThumbnails,
                        ListedSize::KeyOnly)
            ->setListedSizeBound(total);
}

// Reads a reply into facts about the card's files without making items or touching the reading
// under way. It names group photos and twins just as the shown list does, so that both can be
// compared by folder and name.
bool GoProMediaManager::readCardFacts(const QByteArray &reply, CardFacts *facts, QString *error)
{
    // Whatever stands before the first brace is cut off; a reply with no brace at all is refused.
    const int brace = reply.indexOf('{');
    GoProMediaList::List list;
    if (brace < 0 || !GoProMediaList::read(reply.mid(brace), &list, error)) {
        if (error && error->isEmpty())
            *error = tr("the camera sent an empty media list");
        return false;
    }
    if (list.files() > MaxListedFiles) {
        if (error)
            *error = tr("the list stands for more files than any card holds");
        return false;
    }
    facts->cardId = list.cardId;
    for (const GoProMediaList::Folder &folder : qAsConst(list.folders)) {
        for (int at = folder.firstEntry; at < folder.endEntry; ++at) {
            const GoProMediaList::Entry &entry = list.entries.at(at);
            const qint64 instant = fileInstant(entry.seconds);
            if (entry.kind == GoProMediaList::Entry::Group) {
                // Has to come before the division: an end one below the start would make the
                // divisor 0.
                if (entry.first < 0 || entry.last < entry.first || entry.last - entry.first >= MaxGroupPhotos)
                    continue;
                const qint64 each = entry.size / (entry.last - entry.first + 1);
                for (qint64 index = entry.first; index <= entry.last; ++index)
                    facts->add(folder.directory, groupPhotoName(entry.name, entry.group, index), { each, instant });
                continue;
            }
            if (entry.name.isEmpty())
                continue;
            CardFacts::File file{ entry.size, instant };
            file.rawTwinShot = entry.raw == GoProMediaList::Entry::RawShot;
            facts->add(folder.directory, entry.name, file);
            const QString twin = rawTwinName(entry.name);
            if (twin.isEmpty() || entry.raw == GoProMediaList::Entry::RawNone)
                continue;
            // A twin the list does not mark is known only by its photo.
            CardFacts::File twinFile{ entry.size, instant };
            // A twin the camera marked as shot is a fact; one it said nothing about is a guess and
            // carries that mark.
            twinFile.inferred = entry.raw == GoProMediaList::Entry::RawUnsaid;
            // A guess must not take the place of a file already entered under that name, such as a
            // twin the list gave as an entry of its own.
            if (!twinFile.inferred || !facts->find(folder.directory, twin))
                facts->add(folder.directory, twin, twinFile);
        }
    }
    return true;
}

// Calls `then` once the list is read and its probes are over. It is not called from within this
// call, even when there is nothing to wait for, so a caller can finish its own work first.
void GoProMediaManager::whenRemoteFilesChecked(const std::function<void()> &then)
{
    if (!then)
        return;
    remoteFileWaiters.append(then);
    if (remoteFileQueue.isEmpty() && !(remoteFileChecker && remoteFileChecker->isBusy()))
        QMetaObject::invokeMethod(this, &GoProMediaManager::answerRemoteFileWaiters, Qt::QueuedConnection);
}

void GoProMediaManager::answerRemoteFileWaiters()
{
    // May be called too early without harm: the waiters stay in place, and the end of the reading
    // or of the last probe calls this again.
    if (reading || !remoteFileQueue.isEmpty() || (remoteFileChecker && remoteFileChecker->isBusy()))
        return;
    // Taken out of the member first, so a waiter that registers another one changes the new list
    // and not the one being walked.
    const QList<std::function<void()>> waiters = std::move(remoteFileWaiters);
    remoteFileWaiters.clear();
    for (const std::function<void()> &then : waiters)
        then();
}

void GoProMediaManager::checkNextRemoteFile()
{
    // The last probe has ended and nothing is queued, which is the moment the waiters are held
    // for.
    if (remoteFileChecker && !remoteFileChecker->isBusy() && remoteFileQueue.isEmpty()) {
        answerRemoteFileWaiters();
        return;
    }
    if (remoteFileQueue.isEmpty() || !remoteFileChecker || remoteFileChecker->isBusy())
        return;
    const RemoteFileCandidate candidate = remoteFileQueue.takeFirst();
    // The answer may come after the manager is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<GoProMediaManager> self = this;
    remoteFileChecker->checkRemoteFile(
        candidate.url,
        [self, candidate](RemoteFileChecker::Answer answer, qint64 announcedSize) {
            if (self)
                self->remoteFileChecked(candidate, answer != RemoteFileChecker::Answer::NoAnswer,
                                        answer == RemoteFileChecker::Answer::Present, announcedSize);
        });
}

// A probe the camera left unanswered (silence, an error status, a cut) goes
// to the end of the queue again, as far as its attempts go; only a "not
// found" takes a twin as absent.
void GoProMediaManager::remoteFileChecked(RemoteFileCandidate candidate, bool answered, bool exists,
                                          qint64 announcedSize)
{
    // An answer for a list no longer shown is ignored, but the next probe is still started below,
    // as the queue may already hold those of the new list.
    if (candidate.listGeneration == listGeneration) {
        const QString key = twinKey(candidate.directory, candidate.filename);
        // The count travels with the candidate. Put at the end of the queue, a silent twin lets
        // the others be asked first, and its key stays pending meanwhile.
        if (!answered && ++candidate.unanswered < RawProbeAttempts) {
            remoteFileQueue.append(candidate);
        } else {
            pendingTwins.remove(key);
            if (!answered) {
                qDebug() << "RAW twin probe: the camera never answered for" << candidate.url;
                // Kept apart from an absent twin, so rawTwinKnowledge() can say that the question
                // is still open.
                unansweredTwins.insert(key);
            }
        }
        if (exists) {
            // Made with the photo's size at first, as in addRawTwin(); a size above 0 announced by
            // the camera then becomes the twin's own.
            AbstractFileDirMediaItem *twin = createMediaItem(candidate.filename, candidate.directory, candidate.fileSize,
                                                             candidate.dateTime, candidate.loadThumbnail,
                                                             ListedSize::KeyOnly);
            if (announcedSize > 0)
                twin->update_ownSize(announcedSize);
        }
    }
    // Started from the end of this probe, after the checker is idle.
    QMetaObject::invokeMethod(this, &GoProMediaManager::checkNextRemoteFile, Qt::QueuedConnection);
}
