/*
 * Drives the application-level flows: start-up reports, the add-camera wizard, camera deletion,
 * the quit question and the top menu. It shows nothing itself but emits signals that ask the
 * interface for pages and dialogs, and carries on when a helper or question object reports back.
 * Those objects are created as children of the manager and released with deleteLater() once their
 * answer has come. A new camera passes from model selection through startCameraSetup() and the
 * wizard pages to addConfiguredCamera(), which lists, stores and connects it. The database may be
 * missing or closed, and the flows then go on without storing.
 */
#include "app/appmanager.h"

#include "app/addcamerahelper.h"
#include "app/automationhelper.h"
#include "app/addcamerainstruction.h"
#include "app/camerasetup.h"
#include "qmlmodels/menuinfoitem.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "camera/cameralistmodel.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"
#include "app/selectcameramodelhelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSize>
#include <QTimer>
#include <QUrl>

QPointer<AppManager> AppManager::s_instance;

AppManager* AppManager::instance(QObject* parent)
{
    // The guarded pointer clears itself when the manager is destroyed, for example with its
    // parent, so a later call creates a new one. While an instance exists, the parent argument is
    // ignored.
    if (!s_instance)
        s_instance = new AppManager(parent);
    return s_instance;
}

AppManager::AppManager(QObject* parent)
    : AbstractAppManager(parent)
{
    m_database = DatabaseManager::instance();
    if (m_database)
        connect(m_database, &DatabaseManager::writeFailed, this, [this](const QString& error) {
            emit showMessageDialog(tr("Database error"),
                                   tr("Changes could not be saved to the database, and what changes from now "
                                      "on may be lost when Lumivanta quits.")
                                       + QStringLiteral("\n\n") + error);
        });
    // Covers the cameras that are in the list by now; one added through the wizard is registered
    // in startCameraSetup() instead.
    const QList<AbstractCamera*> cameras = CameraListModel::instance()->cameras();
    for (AbstractCamera* camera : cameras)
        registerCamera(camera);
}

void AppManager::createPopupMenuForCamera(AbstractCamera*)
{
}

void AppManager::setInitialized()
{
    // The base goes first, then the reports, because messages emitted before the main page is up
    // would have no one to show them.
    AbstractAppManager::setInitialized();
    reportImport();
    reportUnavailableDatabase();
    if (qEnvironmentVariableIsSet("LUMIVANTA_AUTOMATION"))
        QTimer::singleShot(0, this, &AppManager::startAutomation);
}

// The database is opened before the interface exists, so a failure there can
// only reach the user once the main page is up.
void AppManager::reportUnavailableDatabase()
{
    DatabaseManager* database = DatabaseManager::instance();
    if (database && database->isOpen())
        return;
    // Without a database object there is no detail, and the message then ends after its first
    // sentence.
    const QString detail = database ? database->openError() : QString();
    emit showMessageDialog(tr("Database error"),
                           tr("The stored cameras and presets could not be opened, and changes "
                              "will not be saved in this session.")
                               + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail));
}

// An import file is looked at once, before the window exists; whether it was
// taken or refused, the user learns it here.
void AppManager::reportImport()
{
    DatabaseManager* database = DatabaseManager::instance();
    const QString message = database ? database->importMessage() : QString();
    if (!message.isEmpty())
        emit showMessageDialog(tr("Database import"), message);
}

void AppManager::startAutomation()
{
    // The manager's parent has to be the QML engine for this to work, so the first instance() call
    // decides whether automation can run. With another parent, or with no root object loaded, it
    // returns without a word.
    auto* engine = qobject_cast<QQmlApplicationEngine*>(parent());
    if (!engine || engine->rootObjects().isEmpty())
        return;
    QQmlComponent component(engine, QUrl::fromLocalFile(qEnvironmentVariable("LUMIVANTA_AUTOMATION")));
    // beginCreate() builds the object but holds back its completion, so the properties set below
    // are in place before the document's Component.onCompleted handlers run in completeCreate().
    QObject* driver = component.beginCreate(engine->rootContext());
    if (!driver) {
        qWarning().noquote() << "Automation cannot start:" << component.errorString();
        // A non-zero exit code lets the process that started the run see the failure.
        QCoreApplication::exit(1);
        return;
    }
    driver->setParent(this);
    driver->setProperty("shots", qEnvironmentVariable("LUMIVANTA_AUTOMATION_SHOTS"));
    QObject* window = engine->rootObjects().first();
    driver->setProperty("window", QVariant::fromValue(window));
    // The helper is a child of the driver and goes away with it.
    driver->setProperty("helper", QVariant::fromValue<QObject*>(
                                      new AutomationHelper(qobject_cast<QQuickWindow*>(window), driver)));
    component.completeCreate();
}

void AppManager::connectQueuedCameras()
{
    // The entry is a guarded pointer and is null if its camera has been deleted meanwhile. With A
    // and B queued, only A is considered: B is dropped even when A is gone or no longer
    // disconnected.
    AbstractCamera* first = m_autoConnectQueue.isEmpty() ? nullptr : m_autoConnectQueue.first().data();
    m_autoConnectQueue.clear();
    if (first && first->connectionState() == AbstractCamera::CS_Disconnected)
        connectToCameraWithProgress(first);
}

void AppManager::cameraConnected(AbstractCamera* camera)
{
    // The camera's own page is requested before the target's, and a target not handled below
    // leaves it at that page.
    emit showMainCameraPage(camera);
    switch (camera->connectedTarget()) {
    case AbstractCamera::CT_ShowControls:
        camera->showCameraControls();
        break;
    case AbstractCamera::CT_ShowSettings:
        camera->showSettings();
        break;
    case AbstractCamera::CT_ShowMediaBrowser:
        emit showMediaManager(camera);
        break;
    case AbstractCamera::CT_ShowLivePreview:
        emit showLivePreview(camera);
        break;
    default:
        break;
    }
}

bool AppManager::askBeforeQuit()
{
    const auto stillDownloading = mediaServices().stillDownloadingText;
    // Without a download queue or the installed text function the text stays empty, so the window
    // may close at once.
    const QString open = mediaDownloader() && stillDownloading ? stillDownloading(mediaDownloader()) : QString();
    if (open.isEmpty())
        return false;
    // A second Ctrl+Q while the question is up asks no second time.
    if (m_askingBeforeQuit)
        return true;
    // Cleared by either answer, so after a No the next attempt to quit asks again.
    m_askingBeforeQuit = true;
    auto* question = new QuestionObject(tr("Quit"),
                                        open + QStringLiteral("\n\n")
                                            + tr("Quitting cancels them. Quit anyway?"),
                                        this);
    question->update_questionType(QuestionObject::QT_YesNo);
    connect(question, &QuestionObject::finished, this, [this, question](QuestionObject::Result result) {
        question->deleteLater();
        m_askingBeforeQuit = false;
        if (result == QuestionObject::R_Ok)
            emit quitConfirmed();
    });
    emit showQuestionDialog(question);
    return true;
}

void AppManager::reportUnopened(const QUrl& url, const QString& reason)
{
    // Local files appear as native paths, with backslashes on Windows. Other addresses go through
    // toDisplayString(), which leaves out a password.
    const QString what = url.isLocalFile() ? tr("%1 could not be opened.").arg(QDir::toNativeSeparators(url.toLocalFile()))
                                           : tr("The page %1 could not be opened.").arg(url.toDisplayString());
    emit showMessageDialog(Translator::instance()->strError(), AbstractCamera::failureText(what, reason));
}

void AppManager::deleteCamera(AbstractCamera* camera)
{
    Translator* texts = Translator::instance();
    if (!camera)
        return;
    auto* question = new QuestionObject(texts->strDelete(),
                                        QuestionObject::naming(texts->strDeleteCameraQuestion(), camera->name()), this);
    question->update_questionType(QuestionObject::QT_YesNo);
    // The camera can disappear while the question is open; the guarded pointer then reads null and
    // a Yes does nothing.
    QPointer<AbstractCamera> guarded = camera;
    connect(question, &QuestionObject::finished, this, [this, question, guarded](QuestionObject::Result result) {
        question->deleteLater();
        if (result != QuestionObject::R_Ok || !guarded)
            return;
        CameraListModel* list = CameraListModel::instance();
        // The sorted model may order cameras differently from the source list, so the source row
        // is translated first. A camera without a valid row there ends the deletion.
        const QModelIndex row = cameras()->mapFromSource(list->index(list->indexOfCamera(guarded), 0));
        if (!row.isValid() || row.row() >= cameras()->rowCount())
            return;
        AbstractCamera* shown = cameras()->get(row.row());
        // The stored item is removed while the camera is still in the list and its pointer can be
        // used.
        if (m_database)
            m_database->removeStorageItem(shown);
        list->removeCamera(shown);
    });
    emit showQuestionDialog(question);
}

void AppManager::addCameraWizard()
{
    auto* helper = new SelectCameraModelHelper(this);
    connect(helper, &SelectCameraModelHelper::finished, this, [this, helper](CameraModel::ModelId modelId) {
        // deleteLater() only takes effect back in the event loop, so windowId() can still be read
        // on the next line.
        helper->deleteLater();
        emit requestCurrentSubViewClose(helper->windowId());
        startCameraSetup(modelId);
    });
    emit showCameraModelSelectionView(helper);
}

void AppManager::startCameraSetup(CameraModel::ModelId modelId)
{
    // Ends the wizard without a message, before any helper has been created.
    if (modelId == CameraModel::NoModel)
        return;
    auto* helper = new AddCameraHelper(this);
    connect(helper, &AddCameraHelper::showAddCameraInstruction, this,
            [this, helper](AddCameraInstruction* instruction) { emit showAddCameraInstruction(instruction, helper); });
    connect(helper, &AddCameraHelper::cameraSetupFinished, this,
            [this, helper](AbstractCamera* camera) { addConfiguredCamera(helper, camera); });
    connect(helper, &AddCameraHelper::showMessageDialog, this, &AbstractManager::showMessageDialog);
    connect(helper, &AddCameraHelper::showQuestionDialog, this, &AbstractManager::showQuestionDialog);
    connect(helper, &AddCameraHelper::showProgressDialog, this, &AbstractManager::showProgressDialog);

    // The helper becomes the parent, so abandoning the run from here on also removes the camera.
    AbstractCamera* camera = createCameraForModel(modelId, helper);
    if (!camera) {
        abandonCameraSetup(helper, tr("This camera model cannot be set up."));
        return;
    }
    // Registered before its pages are created, so dialogs the camera asks for during setup already
    // reach the interface.
    registerCamera(camera);
    const QList<AddCameraInstruction*> instructions = createAddCameraInstructions(camera, helper);
    // Every page is connected before the first one is shown, because a page that moves on by
    // itself may emit at once.
    for (AddCameraInstruction* instruction : instructions)
        helper->connectInstruction(instruction);
    if (instructions.isEmpty()) {
        qWarning() << "Instructions are empty. This should never happen.";
        abandonCameraSetup(helper, tr("This camera model cannot be set up."));
        return;
    }
    helper->showInstruction(instructions.first());
}

// A run that cannot go on ends with a word to the user, not with objects
// that wait for ever.
void AppManager::abandonCameraSetup(AddCameraHelper* helper, const QString& reason)
{
    // Deferred deletion takes the helper's children along, including a camera that was already
    // registered.
    helper->deleteLater();
    emit showMessageDialog(Translator::instance()->strError(), reason);
}

void AppManager::addConfiguredCamera(AddCameraHelper* helper, AbstractCamera* camera)
{
    // Must come before the helper is deleted, or the camera would be destroyed with it while the
    // list still refers to it.
    camera->setParent(nullptr);
    CameraListModel::instance()->addCamera(camera);
    // A closed database is passed over quietly, since reportUnavailableDatabase() has told the
    // user at start-up. When saving fails, the camera stays in the list and is still connected
    // below.
    if (m_database && m_database->isOpen() && !m_database->saveStorageItem(camera, true))
        emit showMessageDialog(tr("Database error"), AbstractCamera::notStoredMessage(camera->name(), m_database->lastWriteError()));
    connectToCameraWithProgress(camera);
    helper->deleteLater();
}

void AppManager::fillTopMenus()
{
    Translator* texts = Translator::instance();
    FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();

    MenuInfoItem* localMedia = topMenus()->addMenuEntry(texts->strLocalMediaBrowser(), glyphs->fa_image(), true, MenuInfoItem::MT_Icon);
    connect(localMedia, &MenuInfoItem::triggered, this, &AppManager::showLocaMediaManager);

    MenuInfoItem* website = topMenus()->addMenuEntry(texts->strWebsite(), glyphs->fa_globe(), true, MenuInfoItem::MT_Icon);
    // The lambda is needed because a direct connection to a member function cannot use its default
    // argument.
    connect(website, &MenuInfoItem::triggered, this, [this]() { openProductPage(); });

    MenuInfoItem* info = topMenus()->addMenuEntry(texts->strInfo(), glyphs->fa_info(), true, MenuInfoItem::MT_Icon);
    connect(info, &MenuInfoItem::triggered, this, &AppManager::showInfoDialog);
}

// The contact and privacy pages live on the product page's web site.
void AppManager::openProductPage(const QString& path)
{
    if (!m_settings)
        return;
    // The host comes from the setting. For "/contact" and "/privacy" the scheme and path are
    // replaced, so a product page at "/shop" becomes "/contact" on the same host; an empty or
    // other path opens the configured address unchanged.
    QUrl url = QUrl(m_settings->productUrl(), QUrl::TolerantMode);
    if (path == QLatin1String("/contact")) {
        url.setScheme(QStringLiteral("http"));
        url.setPath(path);
    } else if (path == QLatin1String("/privacy")) {
        url.setScheme(QStringLiteral("https"));
        url.setPath(path);
    }
    QDesktopServices::openUrl(url);
}

void AppManager::showInfoDialog()
{
    Translator* texts = Translator::instance();
    // The list must outlive this method, as the dialog works on it after the signal below; it
    // lives until save or cancel.
    auto* fields = new GenericFieldList(this);
    fields->append(new GenericField(tr("Lumivanta, © 2026 the Lumivanta developers"), GenericField::FT_Generic, nullptr));

    auto* website = new ButtonField(texts->strWebsite(), nullptr);
    connect(website, &ButtonField::clicked, this, [this]() { openProductPage(); });
    fields->append(website);

    auto* contact = new ButtonField(texts->strContact(), nullptr);
    connect(contact, &ButtonField::clicked, this, [this]() { openProductPage(QStringLiteral("/contact")); });
    fields->append(contact);

    auto* privacy = new ButtonField(texts->strPrivacy(), nullptr);
    connect(privacy, &ButtonField::clicked, this, [this]() { openProductPage(QStringLiteral("/privacy")); });
    fields->append(privacy);

    // Shared by save and cancel, as there is nothing to store. editingFinished() is emitted while
    // the list still exists, and deletion is deferred because the list is the sender of the signal
    // being handled.
    auto finish = [fields]() {
        emit fields->editingFinished();
        fields->deleteLater();
    };
    connect(fields, &GenericFieldList::save, this, finish);
    connect(fields, &GenericFieldList::cancel, this, finish);

    emit showFieldEditDialog(texts->strInfo(), fields, false, true, QSize(-1, -1), nullptr, nullptr);
}
