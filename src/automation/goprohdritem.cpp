/*
 * Takes one picture of an HDR series with settings of its own. process() starts a chain of steps,
 * most of them run by the reply to the command before: camera mode, settings in a fixed order,
 * shutter, wait for idle, delay, and then processingFinished(). Callbacks remember m_run, so
 * abort() cuts the chain by raising it. The form swaps option lists with night mode, and
 * fitToOptions() keeps the settings within them. cameraState() and restoreCameraState() let a
 * caller record the camera's mode and settings and put them back.
 */
#include "automation/goprohdritem.h"

#include "automation/abstractscriptitem.h"
#include "automation/cameraidlewatch.h"
#include "drivers/hero4/goprohero4camera.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "texts/translator.h"

#include <QTimer>

#include <memory>

namespace {

const QString NightKey = QStringLiteral("nightmode");
const QString ExposureKey = QStringLiteral("expcomp");
const QString WhiteBalanceKey = QStringLiteral("wb");
const QString IsoMinKey = QStringLiteral("isomin");
const QString IsoMaxKey = QStringLiteral("isomax");
const QString ShutterKey = QStringLiteral("shuttertime");

// The camera's mode-table entries a shot switches to.
constexpr int PhotoGroup = 2;
constexpr int PhotoSubMode = 5;
constexpr int NightSubMode = 7;

KeyValueItemList* optionList(const QList<QPair<QString, int>>& options, QObject* parent)
{
    auto* list = new KeyValueItemList(parent);
    for (const auto& option : options)
        list->append(new KeyValueItem(option.first, option.second));
    return list;
}

void appendOptions(KeyValueItemList* list, const QList<QPair<QString, int>>& options)
{
    for (const auto& option : options)
        list->append(new KeyValueItem(option.first, option.second));
}

} // namespace

GoProHdrItem::GoProHdrItem(QObject* parent)
    : AbstractHdrItem(IT_GoPro, parent)
    , m_nightMode(false)
    , m_exposureCompensation(4)
    , m_whiteBalance(0)
    , m_isoMin(3)
    , m_isoMax(0)
    , m_shutterTime(0)
{
}

QList<QPair<QString, int>> GoProHdrItem::exposureOptions()
{
    QList<QPair<QString, int>> options;
    // The value is the row number, in steps of half an EV from -2: 0 gives -2 EV, 4 gives 0 EV and
    // 8 gives 2 EV.
    for (int i = 0; i <= 8; ++i)
        options.append({QStringLiteral("%1 EV").arg(-2.0 + 0.5 * i), i});
    return options;
}

QList<QPair<QString, int>> GoProHdrItem::isoOptions(bool night)
{
    // The values are codes that do not follow the ISO order: 100 is 3, 800 is 0 and 1600 is 4.
    // Comparing two codes therefore does not tell which ISO is higher. Night mode lacks the two
    // highest entries.
    QList<QPair<QString, int>> options{{"100", 3}, {"200", 2}, {"400", 1}, {"800", 0}};
    if (!night)
        options << qMakePair(QStringLiteral("1600"), 4) << qMakePair(QStringLiteral("3200"), 5);
    return options;
}

QList<QPair<QString, int>> GoProHdrItem::whiteBalanceOptions()
{
    return {{Translator::instance()->strAuto(), 0}, {"2300K", 8}, {"2800K", 9}, {"3200K", 10}, {"4000K", 5},
            {"4500K", 11}, {"5500K", 2}, {"6000K", 7}, {"6500K", 3}, {"Native", 4}};
}

QList<QPair<QString, int>> GoProHdrItem::shutterOptions(bool night)
{
    // The same code means different times in the two modes: 3 is 1/500 by day and 10 seconds at
    // night. Code 6, 30 seconds, exists at night only, so on a change to day mode fitToOptions()
    // replaces it with 0, automatic.
    const QString automatic = Translator::instance()->strAuto();
    if (!night)
        return {{automatic, 0}, {"1/125", 1}, {"1/250", 2}, {"1/500", 3}, {"1/1000", 4}, {"1/2000", 5}};
    QList<QPair<QString, int>> options{{automatic, 0}};
    const QString seconds = Translator::instance()->strSeconds();
    const int lengths[] = {2, 5, 10, 15, 20, 30};
    for (int i = 0; i < 6; ++i)
        options.append({QStringLiteral("%1 %2").arg(lengths[i]).arg(seconds), i + 1});
    return options;
}

// Connects a setting with its field and label in both directions and remembers the link, so that
// fitToOptions() can go through all linked settings later.
void GoProHdrItem::linkCombo(const ComboLink& link, void (GoProHdrItem::*changed)(int))
{
    m_links.append(link);
    ComboBoxField* field = link.field;
    const auto setter = link.setter;
    connect(field, &ComboBoxField::currentIndexChanged, this, [this, field, setter](int index) {
        // The rows are fetched when the signal arrives and not captured beforehand, because
        // applyNightMode() gives the ISO and shutter fields other lists. The index can be -1 when
        // nothing is selected.
        KeyValueItemList* rows = field->rows();
        if (rows && index >= 0 && index < rows->count())
            (this->*setter)(rows->at(index)->value().toInt());
    });
    // The lambda keeps its own copy of the link, since callers pass a temporary that is gone after
    // this call.
    connect(this, changed, field, [link](int value) { showValue(link, value); });
}

// A value that is not among the rows clears the selection with index -1, while the label keeps its
// previous text.
void GoProHdrItem::showValue(const ComboLink& link, int value)
{
    KeyValueItemList* rows = link.field->rows();
    const int index = rows ? rows->getIndexOfValue(value) : -1;
    link.field->set_currentIndex(index);
    if (index >= 0)
        link.label->update_value(rows->at(index)->label());
}

// Replaces each linked setting that its present list does not offer with the fallback of its link.
// The others are shown again, since their field may have been given new rows. With ISO max at 4
// (1600), a change to night mode sets it to 0 (800).
void GoProHdrItem::fitToOptions()
{
    for (const ComboLink& link : qAsConst(m_links)) {
        KeyValueItemList* rows = link.field->rows();
        const int value = (this->*link.value)();
        // The fallback shows through the setting's change signal.
        if (rows && rows->getIndexOfValue(value) < 0)
            (this->*link.setter)(link.fallback);
        else
            showValue(link, value);
    }
}

void GoProHdrItem::createFields()
{
    Translator* texts = Translator::instance();
    GenericFieldList* form = fields();
    KeyValueItemList* rows = labels();

    // Both versions of each list are built once and kept, so a change of night mode only switches
    // which one the fields show.
    m_isoNormal = optionList(isoOptions(false), this);
    m_isoNight = optionList(isoOptions(true), this);
    m_shutterNormal = optionList(shutterOptions(false), this);
    m_shutterNight = optionList(shutterOptions(true), this);

    m_nightLabel = new KeyValueItem(texts->strNightMode(), QVariant());
    rows->append(m_nightLabel);
    m_nightField = new CheckboxField(texts->strNightMode(), nightMode());
    connect(m_nightField, &CheckboxField::checkedChanged, this, &GoProHdrItem::update_nightMode);
    form->append(m_nightField);

    auto* exposureLabel = new KeyValueItem(texts->strExposureCompensation(), QVariant());
    rows->append(exposureLabel);
    auto* exposure = new ComboBoxField(texts->strExposureCompensation());
    appendOptions(exposure->rows(), exposureOptions());
    linkCombo({exposure, exposureLabel, &GoProHdrItem::exposureCompensation,
               &GoProHdrItem::update_exposureCompensation, 4},
              &GoProHdrItem::exposureCompensationChanged);
    form->append(exposure);
    // The link reacts to signals alone, so this one puts the present value into the new field and
    // label.
    emit exposureCompensationChanged(exposureCompensation());

    auto* isoMinLabel = new KeyValueItem(texts->strISOMin(), QVariant());
    auto* isoMaxLabel = new KeyValueItem(texts->strISOMax(), QVariant());
    rows->append(isoMinLabel);
    rows->append(isoMaxLabel);
    m_isoMinField = new ComboBoxField(texts->strISOMin());
    m_isoMinField->update_rows(m_isoNormal);
    m_isoMaxField = new ComboBoxField(texts->strISOMax());
    m_isoMaxField->update_rows(m_isoNormal);
    // 800 is the highest ISO of both lists.
    linkCombo({m_isoMinField, isoMinLabel, &GoProHdrItem::isoMin, &GoProHdrItem::update_isoMin, 0},
              &GoProHdrItem::isoMinChanged);
    linkCombo({m_isoMaxField, isoMaxLabel, &GoProHdrItem::isoMax, &GoProHdrItem::update_isoMax, 0},
              &GoProHdrItem::isoMaxChanged);
    form->append(m_isoMinField);
    form->append(m_isoMaxField);

    auto* balanceLabel = new KeyValueItem(texts->strWhiteBalance(), QVariant());
    rows->append(balanceLabel);
    auto* balance = new ComboBoxField(texts->strWhiteBalance());
    appendOptions(balance->rows(), whiteBalanceOptions());
    linkCombo({balance, balanceLabel, &GoProHdrItem::whiteBalance, &GoProHdrItem::update_whiteBalance, 0},
              &GoProHdrItem::whiteBalanceChanged);
    form->append(balance);
    emit whiteBalanceChanged(whiteBalance());

    auto* shutterLabel = new KeyValueItem(texts->strShutterTime(), QVariant());
    rows->append(shutterLabel);
    m_shutterField = new ComboBoxField(texts->strShutterTime());
    m_shutterField->update_rows(m_shutterNormal);
    linkCombo({m_shutterField, shutterLabel, &GoProHdrItem::shutterTime, &GoProHdrItem::update_shutterTime, 0},
              &GoProHdrItem::shutterTimeChanged);
    form->append(m_shutterField);

    // Connected only at this point, because applyNightMode() uses the fields, the label and the
    // lists created above without checking them.
    connect(this, &GoProHdrItem::nightModeChanged, this, &GoProHdrItem::applyNightMode);
    // Also gives the ISO and shutter fields their first display: they get no signal of their own
    // above, and applyNightMode() reaches them through fitToOptions().
    emit nightModeChanged(nightMode());

    AbstractHdrItem::createFields();
}

void GoProHdrItem::applyNightMode(bool night)
{
    Translator* texts = Translator::instance();
    m_nightField->set_checked(night);
    m_nightLabel->update_value(night ? texts->strOn() : texts->strOff());
    m_isoMinField->update_rows(night ? m_isoNight : m_isoNormal);
    m_isoMaxField->update_rows(night ? m_isoNight : m_isoNormal);
    m_shutterField->update_rows(night ? m_shutterNight : m_shutterNormal);
    // Must follow the change of rows, because it checks the settings against the lists the fields
    // hold at that moment.
    fitToOptions();
}

void GoProHdrItem::loadData(const QVariantMap& data)
{
    AbstractHdrItem::loadData(data);
    // Night mode comes first, so that the rows of the loaded mode are in place when the values
    // after it are shown.
    if (data.contains(NightKey))
        update_nightMode(data.value(NightKey).toBool());
    if (data.contains(ExposureKey))
        update_exposureCompensation(data.value(ExposureKey).toInt());
    if (data.contains(WhiteBalanceKey))
        update_whiteBalance(data.value(WhiteBalanceKey).toInt());
    if (data.contains(IsoMinKey))
        update_isoMin(data.value(IsoMinKey).toInt());
    if (data.contains(IsoMaxKey))
        update_isoMax(data.value(IsoMaxKey).toInt());
    if (data.contains(ShutterKey))
        update_shutterTime(data.value(ShutterKey).toInt());
    // The values above are taken over without a range check; those that the lists do not offer are
    // replaced here. Before createFields() has made the links there is nothing to go through, and
    // the values stay as loaded.
    fitToOptions();
}

QVariantMap GoProHdrItem::saveData()
{
    QVariantMap data = AbstractHdrItem::saveData();
    data.insert(NightKey, nightMode());
    data.insert(ExposureKey, exposureCompensation());
    data.insert(WhiteBalanceKey, whiteBalance());
    data.insert(IsoMinKey, isoMin());
    data.insert(IsoMaxKey, isoMax());
    data.insert(ShutterKey, shutterTime());
    return data;
}

namespace {

// Every setting a shot may send, photo and night ones.
const QStringList &seriesSettingIds()
{
    // A setting that a shot sends but that is missing here would keep the value of the shot after
    // a restore. Ids 19 and 97 are the shutter times for night and day, of which a shot sends one.
    static const QStringList ids = {QStringLiteral("21"), QStringLiteral("26"), QStringLiteral("75"),
                                    QStringLiteral("24"), QStringLiteral("22"), QStringLiteral("19"),
                                    QStringLiteral("97")};
    return ids;
}

// Progress of one restore, shared by its callbacks. next counts through the settings and then the
// mode: with seven settings, 0 to 6 are settings, 7 is the mode and 8 means finished.
struct Restore
{
    QPointer<GoProHero4Camera> camera;
    GoProHdrItem::CameraState state;
    std::function<void(const QStringList&)> done;
    QStringList failures;
    int next = 0;
};

// Sends one command per call and goes on from its reply. A failed command adds its message to the
// list and does not hold up the rest, so an empty list handed to done means that no failure was
// reported.
void restoreNext(const std::shared_ptr<Restore>& restore)
{
    GoProHero4Camera* cam = restore->camera;
    const int settings = restore->state.settings.size();
    if (!cam || restore->next > settings) {
        if (!cam)
            restore->failures << AbstractScriptItem::noCameraMessage();
        restore->done(restore->failures);
        return;
    }
    // The next step runs from the event loop with the camera as its context:
    // a camera being destroyed cancels its requests, and must not get more.
    auto after = [restore](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
        if (result != AppConstants::CR_Success)
            restore->failures << message;
        ++restore->next;
        if (GoProHero4Camera* camera = restore->camera)
            QTimer::singleShot(0, camera, [restore] { restoreNext(restore); });
    };
    if (restore->next < settings) {
        const QPair<QString, int>& setting = restore->state.settings.at(restore->next);
        cam->sendCommand(QStringLiteral("/setting/%1/%2").arg(setting.first).arg(setting.second), after);
    } else if (restore->state.modeIndex >= 0) {
        cam->setCameraMode(restore->state.modeIndex, after);
    } else {
        // No mode was recorded, so this step counts as a success without a command, and the next
        // call hands over the result.
        after(AppConstants::CR_Success, QString(), QByteArray());
    }
}

} // namespace

// Gives no value for a camera of another type. Settings that the camera has not reported, or not
// as a number, are left out, so a later restore does not send them.
std::optional<GoProHdrItem::CameraState> GoProHdrItem::cameraState(AbstractCamera* camera)
{
    auto* cam = qobject_cast<GoProHero4Camera*>(camera);
    if (!cam)
        return std::nullopt;
    CameraState state;
    state.modeIndex = cam->currentCameraModeIndex();
    const QVariantMap current = cam->currentSettings();
    for (const QString& id : seriesSettingIds()) {
        bool ok = false;
        const int value = current.value(id).toInt(&ok);
        if (current.contains(id) && ok)
            state.settings.append({id, value});
    }
    return state;
}

void GoProHdrItem::restoreCameraState(AbstractCamera* camera, const CameraState& state,
                                      const std::function<void(const QStringList&)>& done)
{
    auto restore = std::make_shared<Restore>();
    // A camera of another type becomes null here. restoreNext() then calls done with the message
    // for a missing camera before this function returns, so callers must be ready for done at
    // once.
    restore->camera = qobject_cast<GoProHero4Camera*>(camera);
    restore->state = state;
    restore->done = done;
    restoreNext(restore);
}

GoProHero4Camera* GoProHdrItem::goproCamera() const
{
    return qobject_cast<GoProHero4Camera*>(camera());
}

// Ends a shot that is still under way before starting the new one. abort() has to come first: it
// raises m_run, and the callbacks of the new chain must capture the raised number.
void GoProHdrItem::process(ProgressObject* progress, int index, int count)
{
    Q_UNUSED(progress)
    Q_UNUSED(index)
    Q_UNUSED(count)
    abort();
    // A camera of another generation is never touched; the shot still ends,
    // from the event loop, so that a looping series cannot recurse.
    if (!goproCamera()) {
        finishLater();
        return;
    }
    setCameraMode();
}

// Replies, timeouts and idle signals of the old shot may still arrive after this, but find another
// number in m_run and do nothing. processingFinished() is not emitted for the ended shot, and
// nothing is sent to the camera, so a picture already triggered is still taken.
void GoProHdrItem::abort()
{
    ++m_run;
    if (m_idleWatch)
        m_idleWatch->deleteLater();
    if (m_delayTimer)
        m_delayTimer->deleteLater();
}

// Wraps the next step as a reply callback that runs it only while the item exists and the same
// shot is current. The result of the command is not looked at, so the chain also goes on after a
// failed one.
CommandCallback GoProHdrItem::continueWith(Step next)
{
    QPointer<GoProHdrItem> self(this);
    const quint64 run = m_run;
    return [self, run, next](AppConstants::CommandResult, const QString&, const QByteArray&) {
        if (self && self->m_run == run)
            (self.data()->*next)();
    };
}

// The queued signal is dropped if abort() or a new shot comes before the event loop gets to it.
void GoProHdrItem::finishLater()
{
    QPointer<GoProHdrItem> self(this);
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [self, run] {
        if (self && self->m_run == run)
            emit self->processingFinished();
    });
}

void GoProHdrItem::setCameraMode()
{
    GoProHero4Camera* cam = goproCamera();
    // The steps look the camera up anew, since it may have gone away while a reply was pending.
    // The shot then ends early, but still with processingFinished(), so that the series does not
    // get stuck.
    if (!cam) {
        finishLater();
        return;
    }
    const int index = cam->cameraModeIndex(PhotoGroup, nightMode() ? NightSubMode : PhotoSubMode);
    cam->setCameraMode(index, continueWith(&GoProHdrItem::setProtune));
}

void GoProHdrItem::sendSetting(const QString& id, int wanted, Step next)
{
    GoProHero4Camera* cam = goproCamera();
    if (!cam) {
        finishLater();
        return;
    }
    const QVariantMap current = cam->currentSettings();
    // A setting that already has the wanted value costs no command, and the next step is called
    // directly. If all six match, the calls nest from setProtune() down to captureImage(). A
    // setting that the camera has not reported is sent.
    if (current.contains(id) && current.value(id).toInt() == wanted) {
        (this->*next)();
        return;
    }
    cam->sendCommand(QStringLiteral("/setting/%1/%2").arg(id).arg(wanted), continueWith(next));
}

void GoProHdrItem::setProtune()
{
    // Goes out ahead of the exposure, ISO, white balance and shutter values. The methods from here
    // on send one setting each and name the one that follows, so a new setting has to be put into
    // this chain.
    sendSetting(QStringLiteral("21"), 1, &GoProHdrItem::setExposureCompensation);
}

void GoProHdrItem::setExposureCompensation()
{
    sendSetting(QStringLiteral("26"), exposureCompensation(), &GoProHdrItem::setIsoMin);
}

void GoProHdrItem::setIsoMin()
{
    sendSetting(QStringLiteral("75"), isoMin(), &GoProHdrItem::setIsoMax);
}

void GoProHdrItem::setIsoMax()
{
    sendSetting(QStringLiteral("24"), isoMax(), &GoProHdrItem::setWhiteBalance);
}

void GoProHdrItem::setWhiteBalance()
{
    sendSetting(QStringLiteral("22"), whiteBalance(), &GoProHdrItem::setShutterTime);
}

void GoProHdrItem::setShutterTime()
{
    // Day and night have separate ids, but share the one shutterTime() value, whose codes depend
    // on the mode.
    sendSetting(nightMode() ? QStringLiteral("19") : QStringLiteral("97"), shutterTime(), &GoProHdrItem::captureImage);
}

void GoProHdrItem::captureImage()
{
    GoProHero4Camera* cam = goproCamera();
    if (!cam) {
        finishLater();
        return;
    }
    // Created before the shutter is pressed, so that it also notices a camera that turns busy
    // before the command is answered.
    auto* watch = new CameraIdleWatch(cam, this);
    m_idleWatch = watch;
    const quint64 run = m_run;
    // The delay starts when the camera is idle again, so delayMs() is the pause after the capture
    // and not the time between two shutter presses.
    connect(watch, &CameraIdleWatch::idle, this, [this, watch, run] {
        watch->deleteLater();
        if (m_run != run)
            return;
        auto* delay = new QTimer(this);
        m_delayTimer = delay;
        delay->setSingleShot(true);
        connect(delay, &QTimer::timeout, this, [this, delay, run] {
            delay->deleteLater();
            if (m_run == run)
                emit processingFinished();
        });
        delay->start(delayMs());
    });
    // The watch can be gone by the time the answer comes, since the camera may have returned to
    // idle before it or abort() may have been called. A failed command counts as an answer too: if
    // no busy state shows, the watch ends after its grace time and the series goes on.
    QPointer<CameraIdleWatch> guardedWatch(watch);
    cam->startRecording([guardedWatch](AppConstants::CommandResult, const QString&, const QByteArray&) {
        if (guardedWatch)
            guardedWatch->shutterAnswered();
    });
}
