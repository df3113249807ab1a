/*
 * Implements two script steps: one makes a capture and downloads the files it produced, the other
 * downloads what has not come down before. Both begin with refreshThen, which reads the card's
 * list and goes on once it is complete, and both hand their files to queueDownloads, which orders
 * RAW twins and decides when a photo may be deleted. The capture step compares the card before and
 * after the shutter, and a CameraIdleWatch tells it when the camera is done. The work is
 * asynchronous, so callbacks carry the number from beginRun and check that this run is still
 * current.
 */
#include "automation/mediamodules.h"

#include "automation/cameraidlewatch.h"
#include "automation/wallclocktimer.h"
#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/downloadedmedia.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitem.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/intinputfield.h"
#include "settings/globalsettings.h"
#include "texts/translator.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// These keys are part of the stored scripts, and both steps use the first one. A renamed key would
// not be found in older data, and loadData would silently keep the default.
const QString DeleteKey = QStringLiteral("delete");
const QString DurationKey = QStringLiteral("duration");
const QString WaitKey = QStringLiteral("wait");

QString exportFolder()
{
    GlobalSettings* settings = GlobalSettings::instance();
    return settings ? settings->lastMediaExportPath() : QString();
}

QSet<QString> cardFiles(MediaItemModel* media)
{
    // The snapshot holds URLs and no item pointers, so it can be compared with a later list
    // whatever a refresh does to the items.
    QSet<QString> files;
    for (MediaItem* item : media->items()) {
        if (item)
            files.insert(item->getUrl());
    }
    return files;
}

QString cardPath(const AbstractFileDirMediaItem* file)
{
    // rawTwinOf builds its lookup key in this same form, directory, slash, name; a change here
    // without one there would make every twin lookup miss.
    return file->directory() + QLatin1Char('/') + file->filename();
}

// The listed RAW twin of a photo; null when the card lists none.
MediaItem* rawTwinOf(const QHash<QString, MediaItem*>& card, MediaItem* item)
{
    const auto* photo = qobject_cast<AbstractFileDirMediaItem*>(item);
    if (!photo || photo->mediaType() != MediaItem::MT_Photo)
        return nullptr;
    const QString twin = AbstractMediaManager::rawTwinName(photo->filename());
    if (twin.isEmpty())
        return nullptr;
    // A QHash of pointers returns null for a key it lacks, which is the answer for a photo whose
    // twin is not on the card.
    return card.value(photo->directory() + QLatin1Char('/') + twin);
}

QHash<QString, MediaItem*> cardByPath(MediaItemModel* media)
{
    QHash<QString, MediaItem*> card;
    for (MediaItem* item : media->items()) {
        // Items of another class have no directory and name to go by, so they are left out and can
        // neither have a twin nor be one.
        if (const auto* file = qobject_cast<AbstractFileDirMediaItem*>(item))
            card.insert(cardPath(file), item);
    }
    return card;
}

// Queues the files, each RAW twin ahead of its photo. A camera deletes a
// photo's twin with the photo, so with deleteMedia a photo is deleted only
// once a download of its twin has finished: the twin's own, which runs
// first, or one of an earlier run. A photo whose twin has no finished
// download stays on the camera.
void queueDownloads(AbstractCamera* cam, const QList<MediaItem*>& files, bool deleteMedia, const QString& folder,
                    const std::function<CommandCallback()>& callback)
{
    MediaDownloadManager* queue = MediaDownloadManager::instance();
    const QHash<QString, MediaItem*> card = cardByPath(cam->mediaItems());
    // The callback is requested once for each file, because entries keeps a twin that was queued
    // with its photo from being queued again at its own turn. The capture step counts on that
    // number.
    const QSet<MediaItem*> wanted(files.cbegin(), files.cend());
    QHash<MediaItem*, MediaDownloadItem*> entries;
    auto enqueue = [&](MediaItem* file, bool deleteAfter) {
        // Has to be asked before the entry is created, since afterwards the new entry itself could
        // be found. For a file that already had an open download the lambda returns null, so the
        // code below leaves that photo's delete flag alone; entries still records it, so it can
        // serve as the twin to wait for.
        const bool fresh = !queue->openDownloadOf(cam, file->hashKey());
        MediaDownloadItem* entry = cam->createMediaDownloadItem(file, callback(), deleteAfter, folder);
        entries.insert(file, entry);
        return fresh ? entry : nullptr;
    };
    for (MediaItem* file : files) {
        if (entries.contains(file))
            continue;
        MediaItem* twin = rawTwinOf(card, file);
        // A twin is queued only when the caller asked for it. If it is neither asked for nor
        // already downloaded, it gets no entry, and its photo comes down but stays on the camera.
        if (twin && wanted.contains(twin) && !entries.contains(twin))
            enqueue(twin, deleteMedia);
        const bool twinKept = !twin || queue->downloadedMedia()->contains(cam, twin->hashKey());
        // With deleteMedia set and a twin not yet recorded as finished, the photo starts with its
        // delete flag off. The connection below switches it on when the twin's download finishes;
        // if that fails, the flag stays off.
        MediaDownloadItem* photoEntry = enqueue(file, deleteMedia && twinKept);
        MediaDownloadItem* twinEntry = twin ? entries.value(twin) : nullptr;
        if (!deleteMedia || twinKept || !photoEntry || !twinEntry)
            continue;
        QPointer<MediaDownloadItem> photo(photoEntry);
        // The photo entry is the context object, so the connection goes away with it. A photo that
        // has already ended is not changed any more.
        QObject::connect(twinEntry, &MediaDownloadItem::downloadStatusChanged, photoEntry,
                         [photo](MediaDownloadItem::DownloadStatus status) {
                             if (status == MediaDownloadItem::DS_Finished && photo && !photo->hasEnded())
                                 photo->update_deleteMediaFromCameraAfterDownload(true);
                         });
    }
}

// Reads the card's list anew, then, once the list is complete (RAW twins
// probed), goes on with the camera, within the same run of the step; a
// failed read ends the step with its message.
// The step's camera with its list; without one the step ends as failed.
template <class Step>
AbstractCamera* cameraWithList(Step* step, quint64 run)
{
    // Callers pass the run number so that the failure ends their own run; after a null result they
    // only have to return.
    AbstractCamera* cam = step->camera();
    if (!cam || !cam->mediaItems()) {
        step->finish(run, true, AbstractScriptItem::noCameraMessage());
        return nullptr;
    }
    return cam;
}

template <class Step>
void refreshThen(Step* step, quint64 run, const std::function<void(Step*, AbstractCamera*)>& then)
{
    AbstractCamera* cam = step->camera();
    if (!cam) {
        // This check runs inside the step's process() call, whereas the checks below run in camera
        // callbacks, so the end is reported through finishLater here and through finish there.
        step->finishLater(run, true, AbstractScriptItem::noCameraMessage());
        return;
    }
    QPointer<Step> self(step);
    cam->refreshMediaItems(
        [self, run, then](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
            // The step may have been deleted or aborted while the camera was answering, so both
            // are checked after each wait. The camera is fetched again too, since the pointer from
            // before the wait may be out of date.
            if (!self || !self->isCurrentRun(run))
                return;
            AbstractCamera* cam = cameraWithList(self.data(), run);
            if (!cam)
                return;
            if (result == AppConstants::CR_Error) {
                const QString failed = AbstractScriptItem::tr("The media list could not be read from the camera.");
                self->finish(run, true, message.isEmpty() ? failed : failed + QLatin1Char(' ') + message);
                return;
            }
            // A successful read is not enough to go on: queueDownloads looks for RAW twins in the
            // list, and a twin not yet listed would make its photo look free to delete.
            cam->whenMediaListComplete([self, run, then] {
                if (!self || !self->isCurrentRun(run))
                    return;
                if (AbstractCamera* cam = cameraWithList(self.data(), run))
                    then(self, cam);
            });
        },
        false);
}

} // namespace

// ---- capture, download, delete

CaptureDownloadDeleteModule::CaptureDownloadDeleteModule(QObject* parent)
    : AbstractScriptItem(IT_CaptureDownloadDelete, parent)
    , m_deleteMedia(false)
    , m_captureDuration(0)
    , m_waitForFinish(false)
{
    update_name(Translator::instance()->strCaptureDownloadDelete());
}

QStringList CaptureDownloadDeleteModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    Translator* texts = Translator::instance();
    checkBool(data, DeleteKey, texts->strDeleteAfterDownload(), &problems);
    checkInt(data, DurationKey, 0, MaxCaptureDuration, texts->strStopCapturingAfter(), &problems);
    checkBool(data, WaitKey, texts->strWaitUntilFinished(), &problems);
    return problems;
}

void CaptureDownloadDeleteModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    // A missing key keeps the current value, so data stored without one of these entries still
    // loads.
    if (data.contains(DeleteKey))
        update_deleteMedia(data.value(DeleteKey).toBool());
    if (data.contains(DurationKey))
        update_captureDuration(data.value(DurationKey).toInt());
    if (data.contains(WaitKey))
        update_waitForFinish(data.value(WaitKey).toBool());
    // Sent even when the value did not change, so a connected checkbox shows the loaded state in
    // any case.
    emit deleteMediaChanged(deleteMedia());
}

QVariantMap CaptureDownloadDeleteModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(DeleteKey, deleteMedia());
    data.insert(DurationKey, captureDuration());
    data.insert(WaitKey, waitForFinish());
    return data;
}

void CaptureDownloadDeleteModule::reset() {}

bool CaptureDownloadDeleteModule::isWatching() const
{
    // True from the moment capture() sets up the watch until endRunObjects; the reading of the
    // list and the downloads that follow do not count as watching.
    return m_watch || m_stopTimer;
}

void CaptureDownloadDeleteModule::endRunObjects()
{
    // The idle handler calls this while the watch is still emitting, so the objects are stopped
    // now and deleted later. Clearing the pointers makes a second call do nothing.
    if (m_watch) {
        m_watch->stop();
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    if (m_stopTimer) {
        m_stopTimer->stop();
        m_stopTimer->deleteLater();
        m_stopTimer = nullptr;
    }
}

void CaptureDownloadDeleteModule::abort()
{
    // Taking the state and resetting it in one step means a second abort finds None and sends no
    // second stop. Before the shutter answer the stop has to wait: if run 7 is aborted then,
    // m_stopWhenAnswered becomes 7 and the answer to run 7 sends it. Once the capture runs, the
    // stop goes out at once.
    const Capture capture = std::exchange(m_capture, Capture::None);
    AbstractScriptItem::abort();
    endRunObjects();
    if (capture == Capture::ShutterSent)
        m_stopWhenAnswered = m_captureRun;
    else if (capture == Capture::Running)
        stopCancelledCapture();
}

void CaptureDownloadDeleteModule::stopCancelledCapture()
{
    AbstractCamera* cam = camera();
    if (!cam) {
        // The run has already been aborted, so a failure can no longer be its result and goes out
        // as a notice instead. A successful stop stays silent.
        emit captureNotice(CameraIdleWatch::stillCapturingTitle(),
                           CameraIdleWatch::stopFailedMessage(AbstractScriptItem::noCameraMessage()));
        return;
    }
    QPointer<CaptureDownloadDeleteModule> self(this);
    cam->stopRecording([self](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
        if (self && result == AppConstants::CR_Error)
            emit self->captureNotice(CameraIdleWatch::stillCapturingTitle(),
                                     CameraIdleWatch::stopFailedMessage(message));
    });
}

void CaptureDownloadDeleteModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    endRunObjects();
    const quint64 run = beginRun();
    // The template argument has to be written out, because the compiler cannot deduce Step from a
    // lambda passed for a std::function parameter.
    refreshThen<CaptureDownloadDeleteModule>(this, run, [run](CaptureDownloadDeleteModule* self, AbstractCamera* cam) {
        self->m_before = cardFiles(cam->mediaItems());
        self->capture(run);
    });
}

void CaptureDownloadDeleteModule::capture(quint64 run)
{
    AbstractCamera* cam = camera();
    // The watch is set up before the shutter, and it ends with the run on
    // every path, so a recording made later by hand downloads nothing.
    auto* watch = new CameraIdleWatch(cam, this);
    m_watch = watch;
    connect(watch, &CameraIdleWatch::idle, this, [this, run] {
        endRunObjects();
        if (!isCurrentRun(run))
            return;
        // The camera is idle, so an abort from here on has no recording to stop.
        m_capture = Capture::None;
        // The timer lets the watch's signal return before the list is read. An abort can fall into
        // that gap, hence the second check of the run.
        QTimer::singleShot(10, this, [this, run] {
            if (isCurrentRun(run))
                refreshMediaListInternal(run, 1);
        });
    });
    QPointer<CaptureDownloadDeleteModule> self(this);
    // State and run number are set before the command goes out, so an abort that comes before the
    // answer finds ShutterSent and knows which answer to wait for.
    m_capture = Capture::ShutterSent;
    m_captureRun = run;
    cam->startRecording([self, run](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
        if (!self)
            return;
        // A failed answer may still have started the camera: it is stopped too.
        if (self->m_stopWhenAnswered == run) {
            // This case is tested ahead of isCurrentRun, because a cancelled run is no longer
            // current and would return there without stopping the camera.
            self->m_stopWhenAnswered = 0;
            self->stopCancelledCapture();
            return;
        }
        if (!self->isCurrentRun(run))
            return;
        if (result == AppConstants::CR_Error) {
            self->m_capture = Capture::None;
            self->endRunObjects();
            self->finish(run, true, message);
            return;
        }
        self->m_capture = Capture::Running;
        // A capture with a duration is over only once it has been stopped:
        // a status poll that comes late must not end the wait before that.
        if (self->captureDuration() > 0)
            self->stopAfterDuration(run);
        else if (self->m_watch)
            self->m_watch->shutterAnswered();
    });
}

void CaptureDownloadDeleteModule::stopAfterDuration(quint64 run)
{
    auto* timer = new WallClockTimer(this);
    m_stopTimer = timer;
    connect(timer, &WallClockTimer::timeout, this, [this, run, timer] {
        timer->deleteLater();
        AbstractCamera* cam = camera();
        if (!isCurrentRun(run) || !cam)
            return;
        QPointer<CaptureDownloadDeleteModule> self(this);
        cam->stopRecording([self, run](AppConstants::CommandResult result, const QString& message,
                                       const QByteArray&) {
            if (!self || !self->isCurrentRun(run))
                return;
            if (result == AppConstants::CR_Error) {
                self->endRunObjects();
                self->finish(run, true, message);
                return;
            }
            // The recording is over, so an abort now sends no further stop. Only then is the watch
            // told, and its idle signal leads on to the new files.
            self->m_capture = Capture::None;
            if (self->m_watch)
                self->m_watch->shutterAnswered();
        });
    });
    // The cast comes before the multiplication, so the product is computed in 64 bits; a duration
    // of 30 seconds gives 30000.
    timer->start(qint64(captureDuration()) * 1000);
}

void CaptureDownloadDeleteModule::refreshMediaListInternal(quint64 run, int attempt)
{
    refreshThen<CaptureDownloadDeleteModule>(this, run, [run, attempt](CaptureDownloadDeleteModule* self,
                                                                       AbstractCamera* cam) {
        QList<MediaItem*> made;
        // A file counts as made by this capture when its URL was not on the card before: with a
        // and b listed earlier and a, b and c now, only c is taken. A capture that leaves several
        // files yields all of them.
        for (MediaItem* item : cam->mediaItems()->items()) {
            if (item && !self->m_before.contains(item->getUrl()))
                made.append(item);
        }
        if (!made.isEmpty()) {
            self->download(run, made);
            return;
        }
        // Attempts count from 1, so the list is read at most NewFileAttempts times, NewFileRetryMs
        // apart. This covers a camera that lists its new file only some time after it is idle. A
        // read that fails ends the step in refreshThen without another attempt.
        if (attempt >= NewFileAttempts) {
            self->finish(run, true, tr("The capture made no new file on the camera's card."));
            return;
        }
        QPointer<CaptureDownloadDeleteModule> guarded(self);
        QTimer::singleShot(NewFileRetryMs, self, [guarded, run, attempt] {
            if (guarded && guarded->isCurrentRun(run))
                guarded->refreshMediaListInternal(run, attempt + 1);
        });
    });
}

void CaptureDownloadDeleteModule::download(quint64 run, QList<MediaItem*> made)
{
    AbstractCamera* cam = camera();
    // Oldest first, so the files come down in the order they were made.
    std::stable_sort(made.begin(), made.end(),
                     [](MediaItem* a, MediaItem* b) { return a->epochMSecs() < b->epochMSecs(); });
    const bool waitForFinish = this->waitForFinish();
    // The callbacks share the counter and the failure flag, which outlive this method. With three
    // files of which the second fails, the counter goes 3, 2, 1, 0 and the last callback finishes
    // the run as failed. The list must not be empty, or no callback would ever end a waiting step;
    // refreshMediaListInternal sees to that.
    auto outstanding = std::make_shared<int>(made.size());
    auto failed = std::make_shared<bool>(false);
    QPointer<CaptureDownloadDeleteModule> self(this);
    queueDownloads(cam, made, deleteMedia(), exportFolder(), [self, run, waitForFinish, outstanding, failed] {
        return [self, run, waitForFinish, outstanding, failed](AppConstants::CommandResult result, const QString&,
                                                               const QByteArray&) {
            *failed = *failed || result == AppConstants::CR_Error;
            if (--*outstanding == 0 && self && waitForFinish)
                self->finish(run, *failed, QString());
        };
    });
    // Without waiting, the step ends as a success once the files are queued, and a download that
    // fails later does not change that.
    if (!waitForFinish)
        finish(run, false, QString());
}

GenericFieldList* CaptureDownloadDeleteModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strCaptureDownloadDeleteInfo()));
    auto* remove = new CheckboxField(texts->strDeleteAfterDownload(), deleteMedia());
    connect(remove, &CheckboxField::checkedChanged, this, &CaptureDownloadDeleteModule::update_deleteMedia);
    // Field and property are linked both ways, so a value set by loadData while the form is open
    // shows up in it.
    connect(this, &CaptureDownloadDeleteModule::deleteMediaChanged, remove, &CheckboxField::set_checked);
    fields->append(remove);
    auto* duration = new IntInputField(texts->strStopCapturingAfter(), captureDuration());
    duration->update_minimum(0);
    duration->update_maximum(MaxCaptureDuration);
    duration->update_appendix(texts->strSeconds());
    connect(duration, &IntInputField::valueChanged, this, &CaptureDownloadDeleteModule::update_captureDuration);
    connect(this, &CaptureDownloadDeleteModule::captureDurationChanged, duration, &IntInputField::set_value);
    fields->append(duration);
    auto* wait = new CheckboxField(texts->strWaitUntilFinished(), waitForFinish());
    connect(wait, &CheckboxField::checkedChanged, this, &CaptureDownloadDeleteModule::update_waitForFinish);
    connect(this, &CaptureDownloadDeleteModule::waitForFinishChanged, wait, &CheckboxField::set_checked);
    fields->append(wait);
    emit deleteMediaChanged(deleteMedia());
    return AbstractScriptItem::createFields(fields);
}

// ---- download new media

DownloadNewMediaModule::DownloadNewMediaModule(QObject* parent)
    : AbstractScriptItem(IT_DownloadNewMedia, parent)
    , m_deleteMedia(false)
{
    update_name(Translator::instance()->strDownloadAllNewMedia());
}

QStringList DownloadNewMediaModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    checkBool(data, DeleteKey, Translator::instance()->strDeleteAfterDownload(), &problems);
    return problems;
}

void DownloadNewMediaModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(DeleteKey))
        update_deleteMedia(data.value(DeleteKey).toBool());
    emit deleteMediaChanged(deleteMedia());
}

QVariantMap DownloadNewMediaModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(DeleteKey, deleteMedia());
    return data;
}

void DownloadNewMediaModule::reset() {}

void DownloadNewMediaModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    refreshThen<DownloadNewMediaModule>(this, run, [run](DownloadNewMediaModule* self, AbstractCamera* cam) {
        const QString folder = exportFolder();
        // The folder is listed once for all items, and the set makes each name check a lookup and
        // not a scan.
        const QStringList entries = QDir(folder).entryList();
        const QSet<QString> present(entries.cbegin(), entries.cend());
        // The photo library empties the folder, so what came down before is
        // known from the record of finished downloads.
        DownloadedMedia* downloaded = MediaDownloadManager::instance()->downloadedMedia();
        QList<MediaItem*> fresh;
        for (MediaItem* item : cam->mediaItems()->items()) {
            // A file is new only if both checks miss: its name is not in the export folder and no
            // finished download is recorded. A twin known just by its name in the folder is
            // therefore not queued, and since queueDownloads asks the record alone, its photo then
            // stays on the camera.
            if (item && !present.contains(item->getReadablename(false)) && !downloaded->contains(cam, item->hashKey()))
                fresh.append(item);
        }
        // The callbacks do nothing, since this step does not follow its downloads: it finishes
        // right after queueing, and with no new file it finishes as a success too.
        queueDownloads(cam, fresh, self->deleteMedia(), folder, [] {
            return [](AppConstants::CommandResult, const QString&, const QByteArray&) {};
        });
        self->finish(run, false, QString());
    });
}

GenericFieldList* DownloadNewMediaModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strDownloadAllNewMediaInfo()));
    auto* remove = new CheckboxField(texts->strDeleteAfterDownload(), deleteMedia());
    connect(remove, &CheckboxField::checkedChanged, this, &DownloadNewMediaModule::update_deleteMedia);
    // Also carries the signal that loadData sends at its end to an open form.
    connect(this, &DownloadNewMediaModule::deleteMediaChanged, remove, &CheckboxField::set_checked);
    fields->append(remove);
    return AbstractScriptItem::createFields(fields);
}
