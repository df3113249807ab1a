/*
 * Holds what all camera drivers share: making cameras by model id, their stored form, pairing, and
 * the forms for options and controls. Drivers register a maker for their model ids, and both
 * createCamera() and createFromStorage() look it up, so this code names no driver. Forms, progress
 * and messages leave as signals. Closing the options form emits cameraOptionsFinished, whose
 * handler lists and stores a new camera or drops it. Camera commands answer through callbacks,
 * which may come late and therefore guard what they touch.
 */
#include "camera/abstractcamera.h"

#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/textinputfield.h"
#include "settings/abstractglobalsettings.h"
#include "storage/databaseimport.h"
#include "storage/databasemanager.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QColor>
#include <QDebug>
#include <QHash>
#include <QSet>
#include <QTimer>

namespace {

// The map is built at the first call, so drivers that register during static initialization find
// it ready, whatever order the source files are initialized in.
QHash<int, AbstractCamera::Maker>& driverMakers()
{
    static QHash<int, AbstractCamera::Maker> makers;
    return makers;
}

// Both stay null until set. The constructor reads the first one once, so it must be set before
// cameras are made; cameras that exist already do not get media items later.
AbstractCamera::MediaItemsMaker mediaItemsMaker = nullptr;
AbstractCamera::MediaDownloadMaker mediaDownloadMaker = nullptr;

bool isConnected(const AbstractCamera* camera)
{
    return camera->connectionState() == AbstractCamera::CS_Connected;
}

} // namespace

AbstractCamera::AbstractCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
    : AbstractDatabaseStorageItem(SIT_Camera, parent)
    , m_modelId(modelId)
{
    m_name = name;
    m_connectionState = CS_Disconnected;
    m_connectedTarget = CT_DoNothing;
    m_defaultTimeout = 2000;
    m_recordingState = RS_Idle;
    m_currentCameraModeIndex = -1;
    m_cameraModes = new KeyValueItemList(this);
    // The driver's part of the object is not built yet at this point, so a virtual call made by
    // the maker would reach the version of this class, not the driver's.
    m_mediaItems = mediaItemsMaker ? mediaItemsMaker(this) : nullptr;
    // Null for an id the list does not know; modelId() then answers with the id given here.
    m_model = CameraModelList::knownModel(modelId);
    connect(this, &AbstractCamera::cameraOptionsFinished, this, &AbstractCamera::handleOptionsFinished);
}

QString AbstractCamera::getConnectionStateString(ConnectionState state) const
{
    switch (state) {
    case CS_Disconnecting:
        return tr("Disconnecting");
    case CS_Disconnected:
        return tr("Disconnected");
    case CS_Connecting:
        return tr("Connecting");
    case CS_Connected:
        return tr("Connected");
    }
    // Reached by a value that is none of the enumerators. The switch has no default, so a compiler
    // can warn when a new state lacks its text.
    return QString();
}

QString AbstractCamera::getConnectedTargetString(ConnectedTarget target) const
{
    switch (target) {
    case CT_DoNothing:
        return tr("Do nothing");
    case CT_ShowControls:
        return tr("Show controls");
    case CT_ShowSettings:
        return tr("Show settings");
    case CT_ShowMediaBrowser:
        return tr("Show media browser");
    case CT_ShowLivePreview:
        return tr("Show live preview");
    case CT_LAST_ENTRY:
        break;
    }
    return QString();
}

void AbstractCamera::loadFromStorage(const QVariantMap& data)
{
    // A key that is missing leaves its value as it was, so incomplete entries can be loaded too.
    // The model id is not read here: it was needed earlier, to choose the maker in
    // createFromStorage().
    if (data.contains(QStringLiteral("name")))
        update_name(data.value(QStringLiteral("name")).toString());
    if (data.contains(QStringLiteral("autoConnect")))
        update_autoConnect(data.value(QStringLiteral("autoConnect")).toBool());
    if (data.contains(QStringLiteral("CT_target")))
        update_connectedTarget(ConnectedTarget(data.value(QStringLiteral("CT_target")).toInt()));
}

QVariantMap AbstractCamera::saveToStorage()
{
    // The keys must match those read in loadFromStorage() and canCreateFromStorage(). A changed
    // key would lose that value for cameras stored before, and a changed "modelId" would keep them
    // from being made at all.
    return {{QStringLiteral("name"), m_name},
            {QStringLiteral("modelId"), int(modelId())},
            {QStringLiteral("autoConnect"), m_autoConnect},
            {QStringLiteral("CT_target"), int(m_connectedTarget)}};
}

AbstractDatabaseStorageItemInterface* AbstractCamera::createFromStorage(const QVariant& data)
{
    const QVariantMap map = data.toMap();
    if (!canCreateFromStorage(map))
        return nullptr;
    // Only the model is taken from the entry. The name is empty and the rest is at its defaults
    // until loadFromStorage() is called on the result. The camera has no parent, so the caller
    // must take care of it.
    return createCamera(QString(), CameraModel::ModelId(map.value(QStringLiteral("modelId")).toInt()), nullptr);
}

AbstractCamera* AbstractCamera::storageObject()
{
    return this;
}

CameraModel::ModelId AbstractCamera::modelId() const
{
    return m_model ? m_model->modelId() : m_modelId;
}

bool AbstractCamera::canCreateFromStorage(const QVariantMap& map)
{
    // The key is tested on its own, because toInt() turns a missing value into 0, which could pass
    // for a model id.
    return map.contains(QStringLiteral("modelId"))
        && driverMakers().contains(map.value(QStringLiteral("modelId")).toInt());
}

void AbstractCamera::registerDriver(const QList<CameraModel::ModelId>& modelIds, Maker maker)
{
    // An import is judged by whether it holds a camera a driver can make.
    DatabaseImport::registerEntryReader(SIT_Camera, &AbstractCamera::canCreateFromStorage);
    for (CameraModel::ModelId modelId : modelIds)
        driverMakers().insert(int(modelId), maker);
}

void AbstractCamera::setMediaItemsMaker(MediaItemsMaker maker)
{
    mediaItemsMaker = maker;
}

void AbstractCamera::setMediaDownloadMaker(MediaDownloadMaker maker)
{
    mediaDownloadMaker = maker;
}

MediaDownloadItem* AbstractCamera::createMediaDownloadItem(MediaItem* media, const CommandCallback& callback,
                                                         bool deleteMediaFromCameraAfterDownload,
                                                         const QString& targetPath)
{
    // Without a maker the result is null and the callback is not called, so the caller must check
    // the result instead of waiting for an answer.
    return mediaDownloadMaker
        ? mediaDownloadMaker(this, media, callback, deleteMediaFromCameraAfterDownload, targetPath)
        : nullptr;
}

AbstractCamera* AbstractCamera::createCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
{
    // An id without a driver yields an empty maker, and the result is null.
    const Maker maker = driverMakers().value(int(modelId));
    return maker ? maker(name, modelId, parent) : nullptr;
}

void AbstractCamera::pairCamera(const PairingCallback& callback, bool withProgress, const QVariantMap& parameters)
{
    if (!withProgress) {
        // Drivers get a null progress object on this path and must cope with it.
        pairCameraInternal(callback, false, nullptr, parameters);
        return;
    }
    Translator* texts = Translator::instance();
    auto* progress = new ProgressObject(texts->strProgress(), texts->strPairingCamera(), this);
    // The progress object goes away by its finished signal. A driver must therefore finish it on
    // success, failure and cancel alike, or it stays until the camera, its parent, is deleted.
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    emit showProgressDialog(progress);
    pairCameraInternal(callback, true, progress, parameters);
}

QString AbstractCamera::emptyNameText()
{
    return tr("The camera needs a name.");
}

QString AbstractCamera::pairingCanceledMessage()
{
    return tr("Pairing canceled.");
}

QString AbstractCamera::pinRefusedMessage()
{
    return tr("The camera did not accept the PIN. Enter the PIN that the camera shows on its screen, and pair again.");
}

QString AbstractCamera::failureText(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
}

// Makes the callback for commands started by a button: success is silent, a failure names the
// action and adds the camera's own message if there is one. The answer may arrive after the camera
// was deleted, hence the guarded pointer.
CommandCallback AbstractCamera::reportingFailure(const QString& action)
{
    const QPointer<AbstractCamera> self(this);
    return [self, action](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
        if (!self || result == AppConstants::CR_Success)
            return;
        emit self->showMessageDialog(tr("Error"),
                                     failureText(tr("The camera did not carry out \"%1\".").arg(action), message));
    };
}

void AbstractCamera::addNewCameraUI()
{
    showOptionsDialog(true);
}

void AbstractCamera::showCameraOptionsUI()
{
    showOptionsDialog(false);
}

void AbstractCamera::startPairing()
{
}

QString AbstractCamera::getConnectionErrorString()
{
    return tr("Error while connecting to the camera. Make sure that the camera is correctly setup and connected.");
}

// Serves both new and known cameras; they differ only in whether the form can be canceled. The
// fields have written to the camera already when save comes, so the handler of
// cameraOptionsFinished stores the values as they stand.
void AbstractCamera::showOptionsDialog(bool cancelable)
{
    auto* fields = new GenericFieldList(this);
    populateCameraOptions(fields);
    connect(fields, &GenericFieldList::save, this, [this, fields] {
        emit cameraOptionsFinished(false);
        emit fields->editingFinished();
        fields->deleteLater();
    });
    connect(fields, &GenericFieldList::cancel, this, [this, fields] {
        // For a camera that is not in the list, the handler calls deleteLater(). The deletion
        // waits for the event loop, so this and its child fields are still valid in the next two
        // lines.
        emit cameraOptionsFinished(true);
        emit fields->editingFinished();
        fields->deleteLater();
    });
    emit showFieldEditDialog(tr("Camera options") + QStringLiteral(": ") + m_name, fields, cancelable, true,
                             QSize(600, 600), nullptr, nullptr);
}

void AbstractCamera::whenMediaListComplete(const std::function<void()>& then)
{
    // The callback runs from the event loop, not inside this call, so callers can finish their own
    // work first. With this as context it is dropped when the camera is deleted before that.
    if (then)
        QTimer::singleShot(0, this, then);
}

void AbstractCamera::populateCameraOptions(GenericFieldList* fields)
{
    if (AbstractGlobalSettings::isMobilePlatform()) {
        auto* target = new ComboBoxField(tr("Post connect action"));
        // The current index set below is the target's own number, so row and number must agree:
        // the targets have to start at 0 and run on without gaps. A target added behind the last
        // one needs the limit changed here and in the check below.
        for (int i = CT_DoNothing; i <= CT_ShowLivePreview; ++i)
            target->rows()->append(new KeyValueItem(getConnectedTargetString(ConnectedTarget(i)), i));
        // A number outside the range, as a stored entry may hold, shows as no choice (-1) and
        // stays unchanged until the user picks a row.
        target->set_currentIndex(m_connectedTarget >= CT_DoNothing && m_connectedTarget <= CT_ShowLivePreview
                                     ? int(m_connectedTarget) : -1);
        connect(target, &ComboBoxField::currentIndexChanged, this, [this, target] {
            // The item is null when no row is current; the target then keeps its value.
            if (const KeyValueItem* item = target->currentItem())
                update_connectedTarget(ConnectedTarget(item->value().toInt()));
        });
        fields->append(target);
    }
    auto* autoConnect = new CheckboxField(tr("Auto connect on start"), m_autoConnect);
    connect(autoConnect, &CheckboxField::checkedChanged, this, &AbstractCamera::update_autoConnect);
    fields->append(autoConnect);
    auto* name = new TextInputField(tr("Camera name"), m_name);
    connect(name, &TextInputField::textChanged, this, [this, name](const QString& text) {
        // Only the test is trimmed: three spaces are refused, while " Cam " is taken with its
        // spaces.
        if (!text.trimmed().isEmpty()) {
            update_name(text);
            return;
        }
        // The camera keeps its name, and the field shows it again.
        name->set_text(m_name);
        emit showMessageDialog(tr("Error"), emptyNameText());
    });
    fields->append(name);
}

void AbstractCamera::handleOptionsFinished(bool canceled)
{
    // Such a camera is neither put in the list nor stored, and a cancel does not delete it here
    // either.
    if (m_isTemporaryCamera) {
        qWarning() << "Temporary camera is not saved";
        return;
    }
    CameraListModel* cameras = CameraListModel::instance();
    if (canceled) {
        // A camera that is not in the list was being set up and is dropped; a listed one stays.
        // The deletion is put off because this slot runs inside a signal of the camera itself.
        if (!cameras->containsCamera(this))
            deleteLater();
        return;
    }
    if (!cameras->containsCamera(this))
        cameras->addCamera(this);
    // The name is made unique before the camera is written, so the stored name and the shown one
    // agree. That the camera is in the list by now does no harm, as uniqueName() asks for the
    // names of the others.
    update_name(uniqueName());
    DatabaseManager* database = DatabaseManager::instance();
    // The camera stays in the list and usable for this session.
    if (!database) {
        qWarning() << "No database: camera" << m_name << "is not stored";
        return;
    }
    // A closed database was told at start; a failed write is told here, by
    // the camera's name, so it is not taken for stored.
    if (database->isOpen() && !database->saveStorageItem(this, true))
        emit showMessageDialog(tr("Database error"), notStoredMessage(m_name, database->lastWriteError()));
}

QString AbstractCamera::notStoredMessage(const QString& name, const QString& error)
{
    return tr("The camera \"%1\" could not be stored and will be gone when Lumivanta quits.").arg(name)
        + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error);
}

QString AbstractCamera::uniqueName() const
{
    // The camera's own name must not count as taken, or each save would rename it. The const_cast
    // is there because cameraNames() takes a pointer to a camera that is not const.
    const QStringList others = CameraListModel::instance()->cameraNames(const_cast<AbstractCamera*>(this));
    const QSet<QString> taken(others.cbegin(), others.cend());
    QString candidate = m_name;
    // With another "Cam" in the list, this one becomes "Cam (1)"; if that is taken as well, "Cam
    // (2)". The number goes behind the original name each time.
    for (int counter = 1; taken.contains(candidate); ++counter)
        candidate = QStringLiteral("%1 (%2)").arg(m_name).arg(counter);
    return candidate;
}

void AbstractCamera::showCameraControls()
{
    auto* fields = new GenericFieldList(this);
    populateCameraControls(fields);
    connect(fields, &GenericFieldList::save, this, [this, fields] {
        emit requestCurrentSubViewClose(fields->windowId());
        emit fields->editingFinished();
        fields->deleteLater();
    });
    connect(fields, &GenericFieldList::cancel, this, [fields] {
        emit fields->editingFinished();
        fields->deleteLater();
    });
    auto* menu = new MenuInfoItemList(this);
    MenuInfoItem* close = menu->addMenuEntry(tr("Close"), QString(), true, MenuInfoItem::MT_Button);
    // The page can end by cancel too, and the fields are deleted then, while the menu still holds
    // this button.
    QPointer<GenericFieldList> guardedFields(fields);
    connect(close, &MenuInfoItem::triggered, this, [guardedFields, menu] {
        if (guardedFields)
            emit guardedFields->save();
        menu->deleteLater();
    });
    emit showFieldEditPage(tr("Camera controls") + QStringLiteral(": ") + m_name, fields, menu, nullptr, false, false,
                           QSize(-1, -1));
}

void AbstractCamera::populateCameraControls(GenericFieldList* fields)
{
    auto* modes = new ComboBoxField(QString());
    modes->update_rows(m_cameraModes);
    modes->update_model(m_cameraModes);
    // Set before the slot below is connected, so that opening the form does not send the current
    // mode to the camera.
    modes->set_currentIndex(m_currentCameraModeIndex);
    // Maps each mode to its position: if the second mode is "Photo", the entry is "Photo, index"
    // with 1. It is filled once, from the modes known when the form is built.
    QOrderedVariantMap payload;
    for (int i = 0; i < m_cameraModes->count(); ++i)
        payload.insert(m_cameraModes->at(i)->label() + QStringLiteral(", index"), i);
    modes->update_payload(payload);
    const QPointer<ComboBoxField> guardedModes(modes);
    // A choice of the user goes to the camera. Code that sets the index itself raises doNotSend
    // first, and the slot then returns without a command. The answer may come after the form has
    // closed, so it reaches the field through the guarded pointer.
    connect(modes, &ComboBoxField::currentIndexChanged, this, [this, modes, guardedModes](int index) {
        if (modes->doNotSend())
            return;
        setCameraMode(index, [this, guardedModes](AppConstants::CommandResult result, const QString& message,
                                                  const QByteArray&) {
            if (result == AppConstants::CR_Success)
                return;
            // The field shows the camera's mode again, without sending it.
            if (guardedModes) {
                guardedModes->setDoNotSend(true);
                guardedModes->set_currentIndex(m_currentCameraModeIndex);
                guardedModes->setDoNotSend(false);
            }
            emit showMessageDialog(tr("Error"), failureText(tr("The camera refused the mode change."), message));
        });
    });
    // Follows mode changes of the camera while the form is open. The flag has to be up while the
    // index is set, as the slot above runs within that call; without it the camera's own mode
    // would be sent back as a command. With fields as context the connection ends with the form.
    connect(this, &AbstractCamera::currentCameraModeIndexChanged, fields, [modes](int index) {
        modes->setDoNotSend(true);
        modes->set_currentIndex(index);
        modes->setDoNotSend(false);
    });
    fields->append(modes);

    const FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();
    // The first rule sets the button when the form is built, the second at each later change of
    // the connection or recording state. They differ for settings, preview and media browser: a
    // form opened while connecting shows them enabled, but after the next change they are enabled
    // only when connected.
    struct Button {
        QString caption;
        QString glyph;
        QColor color;
        bool shown;
        std::function<bool()> enabledAtBuild;
        std::function<bool()> enabledAfterChange;
        std::function<void()> action;
    };
    // The rules read the camera's state when they are called, not now, so one rule serves for the
    // whole life of the form. Record needs RS_Idle and Stop any other state, so the two are not
    // enabled together; tagging needs a running video.
    const auto connectedIdle = [this] { return isConnected(this) && m_recordingState == RS_Idle; };
    const auto connectedBusy = [this] { return isConnected(this) && m_recordingState != RS_Idle; };
    const auto connectedVideo = [this] { return isConnected(this) && m_recordingState == RS_Video; };
    const auto connected = [this] { return isConnected(this); };
    const auto disconnected = [this] { return m_connectionState == CS_Disconnected; };
    const auto notDisconnected = [this] { return m_connectionState != CS_Disconnected; };
    const QList<Button> buttons {
        {tr("Record"), glyphs->fa_circle(), QColor(), true, connectedIdle, connectedIdle,
         [this] { startRecording(reportingFailure(tr("Record"))); }},
        {tr("Stop"), glyphs->fa_square(), QColor(), true, connectedBusy, connectedBusy,
         [this] { stopRecording(reportingFailure(tr("Stop"))); }},
        {tr("Tag moment"), glyphs->fa_check(), QColor(), m_hasTagMoment, connectedVideo, connectedVideo,
         [this] { tagMoment(reportingFailure(tr("Tag moment"))); }},
        {tr("Power off"), glyphs->fa_power_off(), QColor(Qt::red), m_hasPowerOff, connected, connected,
         [this] { powerOffCamera(reportingFailure(tr("Power off"))); }},
        {tr("Power on"), glyphs->fa_plug(), QColor(Qt::green), true, disconnected, disconnected,
         [this] { connectToCamera(); }},
        {tr("Camera settings"), glyphs->fa_cogs(), QColor(), true, notDisconnected, connected,
         [this] { showSettings(); }},
        {tr("Live preview"), glyphs->fa_image(), QColor(), m_hasLivePreview, notDisconnected, connected,
         [this] { emit showLivePreview(); }},
        {tr("Media browser"), glyphs->fa_file_image_o(), QColor(), m_hasMediaBrowser, notDisconnected, connected,
         [this] { emit showMediaManager(); }},
    };
    for (const Button& button : buttons) {
        // Decided once, when the form is built; a feature flag that changes later shows only when
        // the form is opened again.
        if (!button.shown)
            continue;
        auto* field = new ButtonField(button.caption);
        QVariantMap icon {{QStringLiteral("name"), button.glyph}};
        // QColor() is invalid and stands for no color of its own, so the key is left out of the
        // icon data.
        if (button.color.isValid())
            icon.insert(QStringLiteral("color"), button.color);
        field->update_iconData(icon);
        field->update_enabled(button.enabledAtBuild());
        connect(field, &ButtonField::clicked, this, button.action);
        // The rule is copied into the lambda, because button refers into a local list that is gone
        // when the first change arrives. The connections below have fields as context, so they end
        // with the form and do not reach a deleted button through it.
        const auto refresh = [field, rule = button.enabledAfterChange] { field->update_enabled(rule()); };
        connect(this, &AbstractCamera::connectionStateChanged, fields, refresh);
        connect(this, &AbstractCamera::recordingStateChanged, fields, refresh);
        fields->append(field);
    }
}
