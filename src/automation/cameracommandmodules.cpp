/*
 * Each step turns one stored setting into one camera call. The setting comes from step data,
 * through checkData and then loadData, or from the edit form, and its change signal refreshes the
 * description and an open form. process takes a run number first and hands the camera a callback
 * bound to it, so an answer to an older run no longer counts. Errors found before the call end the
 * run through finishLater. A custom command passes the same test on import, on typing and before
 * sending.
 */
#include "automation/cameracommandmodules.h"

#include "automation/cameraidlewatch.h"

#include "camera/abstractcamera.h"
#include "camera/abstractipcamera.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/textinputfield.h"
#include "texts/translator.h"

#include <QUrl>

#include <utility>

namespace {

const QString CameraModeKey = QStringLiteral("cameramode");
const QString ActionKey = QStringLiteral("action");
const QString CommandKey = QStringLiteral("customcommand");

// Longer than any command a camera takes; a file cannot make the step hold more.
constexpr int MaxCommandLength = 2048;

// A callback that ends the step's run with the camera's outcome, unless the
// step is gone or its run was aborted.
CommandCallback finishingCallback(AbstractScriptItem* step, quint64 run,
                                  void (AbstractScriptItem::*finish)(quint64, bool, const QString&, const QString&))
{
    // The camera may answer after the step has been deleted, so the callback holds a guarded
    // pointer instead of a raw one. Only CR_Error counts as an error; any other result ends the
    // step as a success.
    QPointer<AbstractScriptItem> guarded(step);
    return [guarded, run, finish](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
        if (guarded)
            (guarded.data()->*finish)(run, result == AppConstants::CR_Error, message, QString());
    };
}

} // namespace

// ---- camera mode

CameraModeModule::CameraModeModule(QObject* parent)
    : AbstractScriptItem(IT_ChangeCameraMode, parent)
    , m_cameraModeIndex(0)
{
    update_name(Translator::instance()->strCameraMode());
    connect(this, &CameraModeModule::cameraModeIndexChanged, this, &CameraModeModule::updateDescription);
}

// A missing camera, or an index its mode list does not hold, such as 5 with three modes, leaves
// the description as it was.
void CameraModeModule::updateDescription()
{
    AbstractCamera* cam = camera();
    KeyValueItemList* modes = cam ? cam->cameraModes() : nullptr;
    if (!modes || cameraModeIndex() < 0 || cameraModeIndex() >= modes->count() || !modes->at(cameraModeIndex()))
        return;
    update_description(modes->at(cameraModeIndex())->label());
}

QStringList CameraModeModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    checkInt(data, CameraModeKey, 0, 1000, Translator::instance()->strCameraMode(), &problems);
    return problems;
}

void CameraModeModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(CameraModeKey))
        update_cameraModeIndex(data.value(CameraModeKey).toInt());
    // Sent even if the key was missing, because updateDescription runs only on this signal: a step
    // that keeps index 0 would otherwise not show its mode.
    emit cameraModeIndexChanged(cameraModeIndex());
}

QVariantMap CameraModeModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(CameraModeKey, cameraModeIndex());
    return data;
}

void CameraModeModule::reset() {}

// Ends with the camera's answer or, without a camera, through finishLater, so that the caller gets
// processingFinished only after process has returned.
void CameraModeModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    AbstractCamera* cam = camera();
    if (!cam) {
        finishLater(run, true, noCameraMessage());
        return;
    }
    cam->setCameraMode(cameraModeIndex(), finishingCallback(this, run, &AbstractScriptItem::finish));
}

GenericFieldList* CameraModeModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strChangeCameraModeInfo()));
    auto* modes = new ComboBoxField(texts->strCameraMode());
    // The camera's own list, so that the choice follows the camera's modes.
    if (AbstractCamera* cam = camera())
        modes->update_rows(cam->cameraModes());
    // The field and the property follow each other. The emit below comes after the rows are filled
    // and both connections stand, so that the field opens on the step's current mode.
    connect(modes, &ComboBoxField::currentIndexChanged, this, &CameraModeModule::update_cameraModeIndex);
    connect(this, &CameraModeModule::cameraModeIndexChanged, modes, &ComboBoxField::set_currentIndex);
    fields->append(modes);
    emit cameraModeIndexChanged(cameraModeIndex());
    return AbstractScriptItem::createFields(fields);
}

// ---- start and stop

AbstractToggleModule::AbstractToggleModule(int itemType, QObject* parent)
    : AbstractScriptItem(itemType, parent)
    , m_action(0)
{
    connect(this, &AbstractToggleModule::actionChanged, this, [this](int action) {
        if (action == 0)
            update_description(Translator::instance()->strStart());
        else if (action == 1)
            update_description(Translator::instance()->strStop());
    });
}

QStringList AbstractToggleModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    checkInt(data, ActionKey, 0, 1, Translator::instance()->strAction(), &problems);
    return problems;
}

void AbstractToggleModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(ActionKey))
        update_action(data.value(ActionKey).toInt());
    emit actionChanged(action());
}

QVariantMap AbstractToggleModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(ActionKey, action());
    return data;
}

void AbstractToggleModule::reset() {}

// The run shared by both toggle steps: a subclass supplies only the camera calls, start and stop,
// and gets the same callback for either. An action other than 0 or 1 sends nothing to the camera
// and ends the run with an error.
void AbstractToggleModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    AbstractCamera* cam = camera();
    if (!cam) {
        finishLater(run, true, noCameraMessage());
        return;
    }
    const CommandCallback callback = finishingCallback(this, run, &AbstractScriptItem::finish);
    if (action() == 0)
        start(cam, callback);
    else if (action() == 1)
        stop(cam, callback);
    else
        finishLater(run, true, tr("The action must be start or stop."));
}

GenericFieldList* AbstractToggleModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(infoText()));
    auto* choice = new ComboBoxField(texts->strAction());
    choice->rows()->append(new KeyValueItem(texts->strStart(), 0));
    choice->rows()->append(new KeyValueItem(texts->strStop(), 1));
    // Goes by the value of the row, not by its position, so the rows can be reordered without
    // changing what a stored action means. Index -1, with nothing selected, is ignored.
    connect(choice, &ComboBoxField::currentIndexChanged, this, [this, choice](int index) {
        KeyValueItemList* rows = choice->rows();
        if (rows && index >= 0 && index < rows->count() && rows->at(index))
            update_action(rows->at(index)->value().toInt());
    });
    // The field itself is the receiver, so Qt drops this connection when the field is destroyed
    // and the captured pointer is not used after that.
    connect(this, &AbstractToggleModule::actionChanged, choice, [choice](int action) {
        choice->set_currentIndex(choice->rows() ? choice->rows()->getIndexOfValue(QVariant(action)) : -1);
    });
    fields->append(choice);
    emit actionChanged(action());
    return AbstractScriptItem::createFields(fields);
}

ToggleRecordingModule::ToggleRecordingModule(QObject* parent)
    : AbstractToggleModule(IT_ToggleRecording, parent)
{
    update_name(Translator::instance()->strToggleRecording());
}

QString ToggleRecordingModule::infoText() const
{
    return Translator::instance()->strToggleRecordingInfo();
}

void ToggleRecordingModule::start(AbstractCamera* camera, const CommandCallback& callback)
{
    // Counted before the command goes out: an answer that came while startRecording was still
    // running would otherwise find 0, take nothing off, and the count would then stay at 1.
    ++m_startsUnanswered;
    QPointer<ToggleRecordingModule> self(this);
    camera->startRecording(
        [self, callback](AppConstants::CommandResult result, const QString& message, const QByteArray& reply) {
            // abort may have cleared the count already: the start makes it 1, the abort 0, and the
            // late answer must not take it to -1.
            if (self && self->m_startsUnanswered > 0)
                --self->m_startsUnanswered;
            if (callback)
                callback(result, message, reply);
        });
}

void ToggleRecordingModule::abort()
{
    // Read and cleared together, so that mayBeCapturing is false from here on and a second abort
    // gives no second notice. A start that was already answered has taken itself off the count and
    // gives none either.
    const bool told = std::exchange(m_startsUnanswered, 0) > 0;
    AbstractToggleModule::abort();
    if (told)
        emit captureNotice(CameraIdleWatch::stillCapturingTitle(), CameraIdleWatch::startUnansweredMessage());
}

void ToggleRecordingModule::stop(AbstractCamera* camera, const CommandCallback& callback)
{
    camera->stopRecording(callback);
}

ToggleLiveStreamModule::ToggleLiveStreamModule(QObject* parent)
    : AbstractToggleModule(IT_ToggleLiveStream, parent)
{
    update_name(Translator::instance()->strToggleLiveStream());
}

QString ToggleLiveStreamModule::infoText() const
{
    return Translator::instance()->strToggleLiveStreamInfo();
}

void ToggleLiveStreamModule::start(AbstractCamera* camera, const CommandCallback& callback)
{
    // The stream only keeps the camera's Wifi awake; nothing decodes it here.
    camera->startLivePreview(callback, false);
}

void ToggleLiveStreamModule::stop(AbstractCamera* camera, const CommandCallback& callback)
{
    camera->stopLivePreview(callback);
}

// ---- custom command

CustomCameraCommandModule::CustomCameraCommandModule(QObject* parent)
    : AbstractScriptItem(IT_CustomCameraCommand, parent)
{
    update_name(Translator::instance()->strCustomCameraCommand());
    connect(this, &CustomCameraCommandModule::customCommandChanged, this, &AbstractScriptItem::update_description);
}

// Works in two stages: tests on the text itself, which apply to every camera, then, outside the
// HERO4 generation, a test of the finished address. An empty command passes both.
QString CustomCameraCommandModule::commandProblem(const QString& command, const AbstractCamera* camera)
{
    const QString refused = tr("The camera command \"%1\" is refused: a command is a path on the camera and cannot "
                               "name another host, port or user.")
                                .arg(command.left(80));
    if (command.size() > MaxCommandLength)
        return tr("The camera command is longer than %1 characters.").arg(MaxCommandLength);
    for (const QChar c : command) {
        // Refuses 0x00 to 0x1f and 0x7f, so that a line break (0x0a) cannot split the request
        // line; a space (0x20) passes this test.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return tr("The camera command holds control characters.");
    }
    // The camera's own placeholders, as a driver fills them in.
    const QString filled = QString(command).replace(QStringLiteral("{t}"), QStringLiteral("x"));
    // A scheme separator is refused wherever it stands, even inside a query, while a double slash
    // is refused only at the start, where it would introduce a host.
    if (filled.contains(QLatin1Char('\\')) || filled.contains(QStringLiteral("://"))
        || filled.startsWith(QStringLiteral("//")))
        return refused;
    // Whatever could continue the camera's address: a user part, more of the
    // host name, a port.
    if (!filled.isEmpty()) {
        // The first character decides where the host ends. With a host named cam, "@b/x" would
        // make cam the user and b the host, ".b/x" would make the host cam.b, and ":81/x" would
        // name a port.
        const QChar first = filled.at(0);
        if (first == QLatin1Char('@') || first == QLatin1Char('.') || first == QLatin1Char(':')
            || first == QLatin1Char('%'))
            return refused;
    }
    // For a HERO4 camera the test ends here, so the checks above are the only ones that apply to
    // it.
    if (isHero4Generation(camera))
        return QString();
    // The older generation appends the command to the camera's address: the
    // whole request must still name the camera, on its own port.
    const auto* ipCamera = qobject_cast<const AbstractIPCamera*>(camera);
    const QString host = ipCamera && !ipCamera->ip().isEmpty() ? ipCamera->ip() : QStringLiteral("10.5.5.9");
    const QUrl url(QStringLiteral("http://") + host + filled, QUrl::StrictMode);
    // Catches what the first character does not show: with host cam, "5/x" gives the host cam5 and
    // is refused, while "/x" leaves cam and passes. Port -1 means that the address names none.
    // Strict parsing takes no braces, which is why {t} was replaced before.
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host() != host || url.port() != -1
        || !url.userInfo().isEmpty())
        return refused;
    return QString();
}

QStringList CustomCameraCommandModule::checkData(QVariantMap* data) const
{
    QStringList problems = AbstractScriptItem::checkData(data);
    if (!data->contains(CommandKey))
        return problems;
    const QString problem = commandProblem(data->value(CommandKey).toString(), camera());
    if (!problem.isEmpty()) {
        problems.append(problem);
        data->remove(CommandKey);
    }
    return problems;
}

void CustomCameraCommandModule::loadData(const QVariantMap& data)
{
    AbstractScriptItem::loadData(data);
    if (data.contains(CommandKey))
        update_customCommand(data.value(CommandKey).toString());
    emit customCommandChanged(customCommand());
}

QVariantMap CustomCameraCommandModule::saveData() const
{
    QVariantMap data = AbstractScriptItem::saveData();
    data.insert(CommandKey, customCommand());
    return data;
}

void CustomCameraCommandModule::reset() {}

void CustomCameraCommandModule::process(ProgressObject* progress)
{
    Q_UNUSED(progress)
    const quint64 run = beginRun();
    AbstractCamera* cam = camera();
    if (!cam) {
        finishLater(run, true, noCameraMessage());
        return;
    }
    // Tested again although checkData and the form do so too: loadData takes a command as it is,
    // and the result depends on the camera's generation and address, which may differ by now.
    const QString problem = commandProblem(customCommand(), cam);
    if (!problem.isEmpty()) {
        finishLater(run, true, problem);
        return;
    }
    // The command goes out as stored, {t} included; the replacement served only the test.
    cam->sendCommand(customCommand(), finishingCallback(this, run, &AbstractScriptItem::finish));
}

GenericFieldList* CustomCameraCommandModule::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    fields->append(new InfoTextField(texts->strCustomCameraCommandInfo()));
    auto* command = new TextInputField(texts->strCameraCommand(), customCommand());
    // A command the run would refuse is not taken: the step keeps the one
    // it had, and the form says why.
    auto* refusal = new InfoTextField(QString());
    refusal->update_visible(false);
    // While the text is refused, the step keeps its last accepted command, so form and step differ
    // until the text passes; a passing text hides the message again.
    connect(command, &TextInputField::textChanged, this, [this, refusal](const QString& text) {
        const QString problem = commandProblem(text, camera());
        refusal->update_label(problem);
        refusal->update_visible(!problem.isEmpty());
        if (problem.isEmpty())
            update_customCommand(text);
    });
    connect(this, &CustomCameraCommandModule::customCommandChanged, command, &TextInputField::set_text);
    fields->append(command);
    fields->append(refusal);
    emit customCommandChanged(customCommand());
    return AbstractScriptItem::createFields(fields);
}
