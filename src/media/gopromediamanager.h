#pragma once

#include "media/abstractmediamanager.h"

#include "media/gopromedialist.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class RemoteFileChecker;

// A RAW twin of a listed photo, waiting to be probed on the camera.
struct RemoteFileCandidate
{
    QString filename;
    // The photo's size: the twin's key is made with it, as ever, but it is
    // no size of the twin.
    qint64 fileSize = 0;
    QString directory;
    QDateTime dateTime;
    bool loadThumbnail = false;
    QString url;
    // The list the candidate was found in; a probe of an earlier list adds nothing.
    quint64 listGeneration = 0;
    // Probes sent for it so far that the camera did not answer.
    int unanswered = 0;
};

// The media manager of GoPro cameras of both generations: it reads the GoPro
// media list, expands photo groups (bursts, time-lapses) into their photos and,
// when asked, probes the camera for the RAW twins of single photos.
class GoProMediaManager : public AbstractMediaManager
{
    Q_OBJECT
public:
    static constexpr qint64 MaxGroupPhotos = GoProMediaList::MaxGroupPhotos;
    // A reply this long (some thousands of files) is read off the interface
    // thread and its items are made in slices of about SliceMs each, between
    // which the window goes on.
    static constexpr int LongListBytes = 256 * 1024;
    static constexpr int SliceMs = 20;
    // A short reply may still stand for many more files, in groups of up to
    // MaxGroupPhotos each; past about as many as a reply just short of
    // LongListBytes lists one by one, its items are made in slices too.
    static constexpr qint64 FilesAtOnce = 4000;
    // Ten times the files of the largest cards we list (100,000): a list
    // standing for more is refused rather than made into items until the
    // memory runs out, which 32 MB of groups would do many times over.
    static constexpr qint64 MaxListedFiles = 1000000;

    GoProMediaManager(AbstractCamera *camera, QObject *parent);
    ~GoProMediaManager() override;

    void setCheckRemoteFiles(bool on);
    bool checkRemoteFiles() const { return m_checkRemoteFiles; }
    int pendingRemoteFiles() const { return remoteFileQueue.size(); }
    // Runs then, later, once no RAW twin waits for its probe and none is
    // being probed: the twins of the list are all listed by then.
    void whenRemoteFilesChecked(const std::function<void()> &then);
    // How long a probe waits for the camera's first bytes.
    void setRemoteFileTimeout(int ms);

    // A probe the camera does not answer (silence, an error status, a closed
    // or refused connection) is asked this many times in all; then the twin
    // stays unanswered, and its photo on the camera, until the next list.
    static constexpr int RawProbeAttempts = 3;

    TwinKnowledge rawTwinKnowledge(MediaItem *photo) const override;
    CardReader cardReader() const override { return &readCardFacts; }
    // What a list reply says of the card: its files, each group photo and
    // each RAW twin the list marks, with the sizes and times their items
    // are keyed by. False, with why, for a reply that is no list.
    static bool readCardFacts(const QByteArray &reply, CardFacts *facts, QString *error);
    void whenRawTwinsKnown(const std::function<void()> &then) override { whenRemoteFilesChecked(then); }

    // The name of a photo of a group, in the form its first name shows.
    static QString groupPhotoName(const QString &firstName, qint64 group, qint64 index);

public Q_SLOTS:
    // A list still being read is given up: its callback gets an error.
    void clear() override;
    // The list's items reach the camera's mediaItems in one insertion, and
    // then callback (when given) gets the result. A short list is read at
    // once and the result returned as well; a long one (LongListBytes) is
    // read in the background and CR_Success returned while it is, as is one
    // of more than FilesAtOnce files while its items are made.
    AppConstants::CommandResult parseMediaList(const QByteArray &json, CommandCallback callback,
                                               bool loadThumbnails) override;
    // Whether a list is still being read or its items made.
    bool isReadingList() const { return bool(reading); }
    AbstractFileDirMediaItem *createItem(qint64 fileSize, const QDateTime &dateTime) override;
    AbstractFileDirMediaItem *createItemAt(qint64 fileSize, qint64 epochMSecs) override;
    QString thumbnailUrl(AbstractFileDirMediaItem *item) override;
    void checkNextRemoteFile();

private:
    struct Reading;
    struct ListReply;

    void startReading(const QByteArray &json);
    // Takes the read entries for making items; false, with the reading
    // ended, when the reply was no list.
    bool listRead(const ListReply &reply);
    void addNextSlice();
    void completeReading();
    // Runs step in a later turn of the event loop, unless the reading has
    // ended by then.
    void laterInThisReading(void (GoProMediaManager::*step)());
    // Adds the entries from the reading's place on; with a limit (not
    // below 0) it stops once that much time has passed and returns false.
    bool addEntries(qint64 limitNs);
    // Ends the reading: its items reach the list on success, the callback
    // gets the result and what the user should know of it.
    AppConstants::CommandResult endReading(AppConstants::CommandResult result, const QString &message = QString());
    // The list shown so far goes once the new one has been read: a refresh
    // that fails keeps it.
    void forgetShownList();
    void addSingleFile(const QString &name, const QString &directory, qint64 size, qint64 seconds,
                       bool loadThumbnails);
    void addGroup(const GoProMediaList::Entry &entry, const QString &directory, bool loadThumbnails);

    void answerRemoteFileWaiters();
    // Lists the RAW twin of a single photo the list marks, or queues its probe.
    void addRawTwin(const GoProMediaList::Entry &entry, const QString &directory, bool loadThumbnails);

    // Queues the probe of a candidate and remembers its twin as not yet known.
    void queueRemoteFile(const RemoteFileCandidate &candidate);
    void remoteFileChecked(RemoteFileCandidate candidate, bool answered, bool exists, qint64 announcedSize);
    void forgetRemoteFiles();

    QList<RemoteFileCandidate> remoteFileQueue;
    // The twins queued or being probed, and those the camera never answered
    // for, by folder and name.
    QSet<QString> pendingTwins;
    QSet<QString> unansweredTwins;
    int remoteFileTimeoutMs;
    QList<std::function<void()>> remoteFileWaiters;
    RemoteFileChecker *remoteFileChecker = nullptr;
    bool m_checkRemoteFiles = false;
    quint64 listGeneration = 0;
    std::unique_ptr<Reading> reading;
    quint64 lastReadingId = 0;
};
