/*
 * Holds the shots of a series, turns them into stored rows and back, and takes them one after
 * another. runSeries remembers the camera's state and enters runStep, which starts one shot and
 * waits for its processingFinished before a queued call starts the next. The normal end and a
 * cancel both go through endRun, which closes the progress object and has restoreCamera put the
 * state back asynchronously. The number m_run ties this together: a late callback that captured an
 * older number gives up.
 */
#include "automation/hdritemlist.h"

#include "app/cameracontrolappfunctionitem.h"
#include "automation/cameraidlewatch.h"
#include "automation/goprohdritem.h"
#include "camera/abstractcamera.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

const QString RowsKey = QStringLiteral("rows");
const QString TypeKey = QStringLiteral("type");
const QString DataKey = QStringLiteral("data");

// The function grid refuses the series page to a camera that cannot take one.
QString seriesRefusal(const AbstractCamera* camera)
{
    return HdrItemList::takesSeries(camera) ? QString() : HdrItemList::needsNewerCameraText();
}

void installSeriesRefusal()
{
    CameraControlAppFunctionItem::setSeriesRefusal(&seriesRefusal);
}

} // namespace

// Runs as soon as the QCoreApplication is constructed, so the refusal is in place without any
// HdrItemList having been created.
Q_COREAPP_STARTUP_FUNCTION(installSeriesRefusal)

HdrItemList::HdrItemList(QObject* parent)
    : ObjectListModel<AbstractHdrItem>(parent)
{
}

void HdrItemList::setCamera(AbstractCamera* camera)
{
    m_camera = camera;
}

bool HdrItemList::cameraTakesSeries() const
{
    return takesSeries(m_camera);
}

bool HdrItemList::takesSeries(const AbstractCamera* camera)
{
    // A camera without a row in the model table has no brand to go by.
    return camera && camera->model() && camera->model()->cameraBrand() == CameraModel::CB_GoProHero4Type;
}

QString HdrItemList::needsNewerCameraText()
{
    return tr("Exposure series need a camera of the HERO4 generation or later.");
}

AbstractHdrItem* HdrItemList::createShot(int itemType)
{
    // The result is null for every type but IT_GoPro. loadRows skips such a row, so a stored
    // series with an unknown type still loads its other shots.
    if (itemType != AbstractHdrItem::IT_GoPro)
        return nullptr;
    auto* shot = new GoProHdrItem();
    shot->setCamera(m_camera);
    shot->createFields();
    connect(shot, QOverload<QString, GenericFieldList*, bool, bool, QSize, SignalTriggerObject*>::of(
                      &AbstractHdrItem::showFieldEditDialog),
            this, QOverload<QString, GenericFieldList*, bool, bool, QSize, SignalTriggerObject*>::of(
                      &HdrItemList::showFieldEditDialog));
    return shot;
}

void HdrItemList::loadRows(const QVariantMap& value)
{
    if (m_progress)
        cancelRun();
    // Clearing comes before the key check, so a map without rows leaves an empty list and not the
    // shots of the preset before.
    clear();
    if (!value.contains(RowsKey))
        return;
    const QVariantList rows = value.value(RowsKey).toList();
    for (const QVariant& element : rows) {
        const QVariantMap row = element.toMap();
        AbstractHdrItem* shot = createShot(row.value(TypeKey).toInt());
        if (!shot)
            continue;
        shot->loadData(row.value(DataKey).toMap());
        append(shot);
    }
}

QVariantMap HdrItemList::saveRows() const
{
    QVariantList rows;
    for (AbstractHdrItem* shot : items())
        rows.append(QVariantMap{{TypeKey, int(shot->itemType())}, {DataKey, shot->saveData()}});
    return {{RowsKey, rows}};
}

void HdrItemList::addNewImage()
{
    if (!cameraTakesSeries())
        return;
    AbstractHdrItem* shot = createShot(AbstractHdrItem::IT_GoPro);
    append(shot);
    shot->showControls();
}

void HdrItemList::deleteEntry(AbstractHdrItem* item)
{
    // The running shot is aborted while it is still in the list, because its process() may be
    // waiting for the camera. Deleting another shot leaves the run going.
    if (item && item == m_running)
        cancelRun();
    remove(item);
}

void HdrItemList::runSeries(ProgressObject* progress, bool loop)
{
    if (m_progress)
        cancelRun();
    if (!progress)
        return;
    const quint64 run = ++m_run;
    m_progress = progress;
    if (!m_before)
        m_before = GoProHdrItem::cameraState(m_camera);
    m_shotsTaken = 0;
    connect(progress, &ProgressObject::cancel, this, [this, run] {
        if (m_run != run)
            return;
        cancelRun();
        const QString recording = CameraIdleWatch::stillCapturingMessage(m_camera);
        if (!recording.isEmpty())
            emit showMessageDialog(CameraIdleWatch::stillCapturingTitle(), recording);
    });
    runStep(run, 0, loop);
}

void HdrItemList::runStep(quint64 run, int index, bool loop)
{
    if (run != m_run || !m_progress)
        return;
    const int n = count();
    // With three shots, index 3 wraps to 0 in a looping series and ends a plain one. In an emptied
    // list n is 0, so even a looping series reaches endRun.
    if (index >= n && loop)
        index = 0;
    if (index >= n) {
        endRun();
        return;
    }
    m_progress->update_message(Translator::instance()->strCapturingImageXofY().arg(index + 1).arg(n));
    AbstractHdrItem* shot = at(index);
    m_running = shot;
    connect(shot, &AbstractHdrItem::processingFinished, m_progress, [this, shot, run, index, loop] {
        // A looping series connects the same shot again on each pass. Without this disconnect the
        // second pass would get two calls for one finished shot and start two chains of steps.
        disconnect(shot, &AbstractHdrItem::processingFinished, m_progress, nullptr);
        ++m_shotsTaken;
        // The next shot starts from the event loop, so that shots that end
        // at once cannot pile up on the stack of a looping series.
        QTimer::singleShot(0, this, [this, run, index, loop] { runStep(run, index + 1, loop); });
    });
    shot->process(m_progress, index, n);
}

void HdrItemList::endRun(bool cancelled)
{
    // Raising the number first makes a queued runStep return at once. m_progress is cleared before
    // finished() goes out, so a slot that asks isRunning() already gets false. Disconnecting the
    // shots keeps a late processingFinished from counting another photo.
    ++m_run;
    m_running = nullptr;
    QPointer<ProgressObject> progress = m_progress;
    m_progress = nullptr;
    if (progress) {
        disconnect(progress, nullptr, this, nullptr);
        for (AbstractHdrItem* shot : items())
            disconnect(shot, nullptr, progress, nullptr);
        emit progress->finished();
        restoreCamera(cancelled, m_shotsTaken);
    }
}

void HdrItemList::cancelRun()
{
    if (m_running)
        m_running->abort();
    endRun(true);
}

void HdrItemList::restoreCamera(bool cancelled, int shots)
{
    if (!m_before)
        return;
    const GoProHdrItem::CameraState before = *m_before;
    // endRun has already raised m_run, so this number stays current until runSeries raises it
    // again. If that happens before the answer, m_before is not reset, and the new run finds it
    // set and does not read the half-restored camera.
    const quint64 run = m_run;
    QPointer<HdrItemList> self(this);
    GoProHdrItem::restoreCameraState(m_camera, before, [self, run, cancelled, shots](const QStringList& failures) {
        // A series started meanwhile puts the camera back when it ends.
        if (!self || self->m_run != run)
            return;
        self->m_before.reset();
        const QString ended = cancelled ? tr("The exposure series was cancelled; photos taken: %1.").arg(shots)
                                        : tr("The exposure series is done; photos taken: %1.").arg(shots);
        const QString restored =
            failures.isEmpty()
                ? tr("The camera's mode and settings are back as they were before the series.")
                : tr("The camera's mode and settings could not all be put back; check them before taking "
                     "other photos:\n%1")
                      .arg(failures.join(QLatin1Char('\n')));
        emit self->showMessageDialog(tr("Exposure series"), ended + QLatin1Char(' ') + restored);
    });
}
