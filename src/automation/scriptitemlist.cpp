#include "automation/scriptitemlist.h"

#include "automation/cameracommandmodules.h"
#include "automation/cameraidlewatch.h"
#include "automation/flowmodules.h"
#include "automation/mediamodules.h"
#include "camera/abstractcamera.h"
#include "texts/translator.h"

#include <QTimer>

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString RowsKey = QStringLiteral("rows");
const QString TypeKey = QStringLiteral("type");
const QString DataKey = QStringLiteral("data");

// A row's type as stored: a whole number. A missing type, a text or a
// fraction is no step number, rather than step 0.
std::optional<int> stepType(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

ScriptItemList::ScriptItemList(QObject* parent)
    : ObjectListModel<AbstractScriptItem>(parent)
{
}

void ScriptItemList::setCamera(AbstractCamera* camera)
{
    m_camera = camera;
}

AbstractScriptItem* ScriptItemList::createModule(int itemType)
{
    AbstractScriptItem* step = nullptr;
    switch (itemType) {
    case AbstractScriptItem::IT_ChangeCameraMode:
        step = new CameraModeModule();
        break;
    case AbstractScriptItem::IT_GotoStep:
        step = new GotoStepModule();
        break;
    case AbstractScriptItem::IT_ToggleRecording:
        step = new ToggleRecordingModule();
        break;
    case AbstractScriptItem::IT_WaitInterval:
        step = new WaitIntervalModule(AbstractScriptItem::IT_WaitInterval);
        break;
    case AbstractScriptItem::IT_WaitUntilTime:
        step = new WaitUntilDateTimeModule();
        break;
    case AbstractScriptItem::IT_WaitForWeekday:
        step = new WaitForWeekdayModule();
        break;
    case AbstractScriptItem::IT_ToggleLiveStream:
        step = new ToggleLiveStreamModule();
        break;
    case AbstractScriptItem::IT_CustomCameraCommand:
        step = new CustomCameraCommandModule();
        break;
    case AbstractScriptItem::IT_CaptureDownloadDelete:
        step = new CaptureDownloadDeleteModule();
        break;
    case AbstractScriptItem::IT_DownloadNewMedia:
        step = new DownloadNewMediaModule();
        break;
    default:
        // IT_ExternalCommand would run a program on this device: never made.
        return nullptr;
    }
    step->setCamera(m_camera);
    connect(step, &AbstractScriptItem::captureNotice, this, &ScriptItemList::showMessageDialog);
    connect(step, QOverload<QString, GenericFieldList*, bool, bool, QSize, SignalTriggerObject*>::of(
                      &AbstractScriptItem::showFieldEditDialog),
            this, QOverload<QString, GenericFieldList*, bool, bool, QSize, SignalTriggerObject*>::of(
                      &ScriptItemList::showFieldEditDialog));
    return step;
}

void ScriptItemList::fillModuleTemplates()
{
    QList<int> types{AbstractScriptItem::IT_ChangeCameraMode, AbstractScriptItem::IT_GotoStep,
                     AbstractScriptItem::IT_ToggleRecording,  AbstractScriptItem::IT_WaitInterval,
                     AbstractScriptItem::IT_WaitUntilTime,    AbstractScriptItem::IT_WaitForWeekday};
    if (AbstractScriptItem::isHero4Generation(m_camera))
        types << AbstractScriptItem::IT_ToggleLiveStream;
    types << AbstractScriptItem::IT_CustomCameraCommand << AbstractScriptItem::IT_CaptureDownloadDelete
          << AbstractScriptItem::IT_DownloadNewMedia;
    for (int type : qAsConst(types))
        append(createModule(type));
}

QStringList ScriptItemList::loadRows(const QVariantMap& rows)
{
    if (m_progress)
        cancelRun();
    clear();
    QStringList problems;
    const QVariantList list = rows.value(RowsKey).toList();
    int number = 0;
    for (const QVariant& element : list) {
        ++number;
        const QVariantMap row = element.toMap();
        const QVariant typeValue = row.value(TypeKey);
        const std::optional<int> type = stepType(typeValue);
        if (!type) {
            problems.append(typeValue.isValid() && !typeValue.isNull()
                                ? tr("Step %1: the step type \"%2\" is not a step number; the step was left out.")
                                      .arg(number)
                                      .arg(typeValue.toString().left(40))
                                : tr("Step %1: the step has no type and was left out.").arg(number));
            continue;
        }
        AbstractScriptItem* step = createModule(*type);
        if (!step && *type == AbstractScriptItem::IT_ExternalCommand) {
            problems.append(tr("Step %1: the step would run a program on this device, which scripts never do; "
                               "it was left out.")
                                .arg(number));
            continue;
        }
        if (!step) {
            problems.append(tr("Step %1: the step type \"%2\" is not known here and was left out.")
                                .arg(number)
                                .arg(typeValue.toString().left(40)));
            continue;
        }
        QVariantMap data = row.value(DataKey).toMap();
        const QStringList stepProblems = step->checkData(&data);
        for (const QString& problem : stepProblems)
            problems.append(tr("Step %1 (%2): %3").arg(number).arg(step->name(), problem));
        step->loadData(data);
        append(step);
    }
    return problems;
}

QVariantMap ScriptItemList::saveRows() const
{
    QVariantList rows;
    for (AbstractScriptItem* step : items())
        rows.append(QVariantMap{{TypeKey, int(step->itemType())}, {DataKey, step->saveData()}});
    return {{RowsKey, rows}};
}

void ScriptItemList::deleteEntry(AbstractScriptItem* item)
{
    if (!item || !items().contains(item))
        return;
    if (item == m_running)
        cancelRun();
    remove(item);
}

void ScriptItemList::moveEntry(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || fromIndex >= count())
        return;
    move(fromIndex, qBound(0, toIndex, count() - 1));
}

void ScriptItemList::addEntry(int insertionIndex, int itemType)
{
    AbstractScriptItem* step = createModule(itemType);
    if (!step)
        return;
    if (insertionIndex < 0 || insertionIndex > count())
        append(step);
    else
        insert(insertionIndex, step);
    step->showControls();
}

void ScriptItemList::runScript(ProgressObject* progress, bool loop, bool stopOnError)
{
    if (m_progress)
        cancelRun();
    if (!progress)
        return;
    const quint64 run = ++m_run;
    m_canceled = false;
    m_loop = loop;
    m_stopOnError = stopOnError;
    m_progress = progress;
    for (AbstractScriptItem* step : items())
        step->reset();
    connect(progress, &ProgressObject::cancel, this, [this, run] {
        if (run != m_run)
            return;
        // A step that may be capturing stops the camera itself, and says so
        // only when it cannot.
        const bool stopping = m_running && m_running->mayBeCapturing();
        cancelRun();
        const QString recording = stopping ? QString() : CameraIdleWatch::stillCapturingMessage(m_camera);
        if (!recording.isEmpty())
            emit showMessageDialog(CameraIdleWatch::stillCapturingTitle(), recording);
    });
    runStep(run, 0);
}

void ScriptItemList::runStep(quint64 run, int index)
{
    if (run != m_run || !m_progress)
        return;
    if (index >= count() && m_loop) {
        for (AbstractScriptItem* step : items())
            step->reset();
        index = 0;
    }
    if (index >= count() || m_canceled) {
        endRun();
        return;
    }
    AbstractScriptItem* step = at(index);
    m_running = step;
    const QString message = step->customMessage().isEmpty()
                                ? QStringLiteral("%1 (%2)").arg(Translator::instance()->strProcessing()).arg(index + 1)
                                : step->customMessage();
    m_progress->update_message(message);
    connect(step, &AbstractScriptItem::processingFinished, m_progress,
            [this, run, index](bool error, const QString& message, const QString& nextUniqueId) {
                stepFinished(run, index, error, message, nextUniqueId);
            });
    step->process(m_progress);
}

void ScriptItemList::stepFinished(quint64 run, int index, bool error, const QString& message,
                                  const QString& nextUniqueId)
{
    if (run != m_run)
        return;
    AbstractScriptItem* step = at(index);
    if (step && m_progress)
        disconnect(step, &AbstractScriptItem::processingFinished, m_progress, nullptr);
    m_running = nullptr;
    if (error && m_stopOnError) {
        endRun();
        emit showMessageDialog(Translator::instance()->strError(), message);
        return;
    }
    int next = index + 1;
    if (!nextUniqueId.isEmpty() && !isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (at(i)->uniqueId() == nextUniqueId) {
                if (i != index)
                    next = i;
                break;
            }
        }
    }
    QTimer::singleShot(0, this, [this, run, next] { runStep(run, next); });
}

void ScriptItemList::endRun()
{
    ++m_run;
    m_canceled = true;
    m_running = nullptr;
    QPointer<ProgressObject> progress = m_progress;
    m_progress = nullptr;
    if (!progress)
        return;
    disconnect(progress, nullptr, this, nullptr);
    for (AbstractScriptItem* step : items())
        disconnect(step, nullptr, progress, nullptr);
    emit progress->finished();
}

void ScriptItemList::cancelRun()
{
    if (m_running)
        m_running->abort();
    endRun();
}
