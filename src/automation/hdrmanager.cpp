/*
 * Connects the exposure-series page with its list of shots, its preset store and the global
 * settings. A new camera triggers fillMenus, which once passes it to the list, loads the last
 * preset and builds the menus. The menu commands then go either to the store, which reaches the
 * shots through three functions set in the constructor, or to the list, which runs them under a
 * progress object made in start(). The page's own dialogs are requested through signals of the
 * application manager, which is fetched anew for each use.
 */
#include "automation/hdrmanager.h"

#include "app/abstractappmanager.h"
#include "automation/automationpresets.h"
#include "camera/abstractcamera.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/intinputfield.h"
#include "settings/globalsettings.h"
#include "storage/abstractdatabasestorageiteminterface.h"
#include "storage/dbkeyvalueitem.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

HdrManager::HdrManager(QObject* parent)
    : AbstractQmlHelper(parent)
    , m_images(new HdrItemList(this))
    , m_parentWidget(nullptr)
    , m_store(new AutomationPresets(SIT_HdrPreset, this))
    , m_settings(GlobalSettings::instance())
{
    m_presets = m_store->sorted();
    m_presetsSource = m_store->source();
    // Through these three functions the store reads, fills and empties the list without knowing
    // its type. They capture this, and the store is a child of this object.
    m_store->saveRows = [this] { return m_images->saveRows(); };
    m_store->loadRows = [this](const QVariantMap& rows) { m_images->loadRows(rows); };
    m_store->clearRows = [this] { m_images->clear(); };
    connect(m_store, &AutomationPresets::loadedChanged, this, &HdrManager::loadedPresetNameChanged);
    connect(this, &HdrManager::cameraChanged, this, &HdrManager::fillMenus);
    connect(this, &AbstractQmlHelper::requestClose, this, &HdrManager::storeLoadedPreset);
    // A user who quits with the page open keeps the edits too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &HdrManager::storeLoadedPreset);
}

HdrManager::~HdrManager() = default;

bool HdrManager::set_camera(AbstractCamera* camera)
{
    if (m_camera == camera)
        return false;
    m_camera = camera;
    // The signal reaches fillMenus through the constructor's connection, and fillMenus reads
    // m_camera, so the member has to be set first. Setting the same camera again sends no signal.
    emit cameraChanged(camera);
    return true;
}

QString HdrManager::loadedPresetName() const
{
    return m_store->loaded() ? m_store->loaded()->label() : QString();
}

void HdrManager::fillMenus()
{
    AbstractAppManager* manager = appManager();
    // The page may bind its properties again; the menus are built once.
    if (!m_camera || !manager || m_menusFilled)
        return;
    // The early return above leaves the flag unset, so a call that comes before the camera or the
    // manager is there does not use up the one build.
    m_menusFilled = true;
    // The list needs the camera before loadStored, because createShot gives each loaded shot the
    // camera the list holds at that moment.
    m_images->setCamera(m_camera);
    m_store->loadStored(m_settings ? m_settings->lastHdrPresetId() : -1);
    connect(m_images, &HdrItemList::showFieldEditDialog, this,
            [this](const QString& title, GenericFieldList* fields, bool cancelable, bool modal, const QSize& size,
                   SignalTriggerObject* closeObject) {
                if (AbstractAppManager* manager = appManager())
                    emit manager->showFieldEditDialog(title, fields, cancelable, modal, size, closeObject,
                                                      parentWidget());
            });
    connect(m_images, &HdrItemList::showMessageDialog, this, [this](const QString& title, const QString& message) {
        if (AbstractAppManager* manager = appManager())
            emit manager->showMessageDialog(title, message, parentWidget());
    });

    Translator* texts = Translator::instance();
    FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();
    MenuInfoItem* add = topMenus()->addMenuEntry(texts->strAdd(), glyphs->fa_plus(), true);
    // Without a loaded preset there is nothing to keep a shot in, so a new preset is asked for
    // first; the callback given to askNew then adds the first shot.
    connect(add, &MenuInfoItem::triggered, this, [this] {
        if (m_store->loaded())
            addNewImage();
        else
            createNewPreset();
    });
    MenuInfoItem* fresh = topMenus()->addMenuEntry(texts->strNew(), glyphs->fa_file(), true);
    connect(fresh, &MenuInfoItem::triggered, this, &HdrManager::createNewPreset);
    MenuInfoItem* load = topMenus()->addMenuEntry(texts->strLoad(), glyphs->fa_folder_open(), true);
    connect(load, &MenuInfoItem::triggered, this, [this] { m_store->askLoad(appManager(), parentWidget()); });
    MenuInfoItem* saveAs = topMenus()->addMenuEntry(texts->strSaveAs(), glyphs->fa_floppy_o(), true);
    connect(saveAs, &MenuInfoItem::triggered, this, [this] { m_store->askSaveAs(appManager()); });
    MenuInfoItem* remove = topMenus()->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true);
    connect(remove, &MenuInfoItem::triggered, this, [this] { m_store->askDelete(appManager(), parentWidget()); });

    MenuInfoItem* start = bottomMenus()->addMenuEntry(texts->strStart(), QString(), true, MenuInfoItem::MT_Button);
    start->update_highlighted(true);
    connect(start, &MenuInfoItem::triggered, this, &HdrManager::start);
    MenuInfoItem* close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestClose);
    MenuInfoItem* options = bottomMenus()->addMenuEntry(texts->strOptions(), glyphs->fa_wrench(), true);
    connect(options, &MenuInfoItem::triggered, this, &HdrManager::showOptions);
    MenuInfoItem* help = bottomMenus()->addMenuEntry(texts->strHelp(), glyphs->fa_question(), true);
    connect(help, &MenuInfoItem::triggered, this, [this] {
        if (!m_settings)
            return;
        QUrl url(m_settings->productUrl());
        // Only the path grows: a path of /app becomes /app/exposureseries, and a query in the
        // product URL stays.
        url.setPath(url.path() + QStringLiteral("/exposureseries"));
        QDesktopServices::openUrl(url);
    });
}

void HdrManager::createNewPreset()
{
    m_store->askNew(appManager(), [this] { addNewImage(); });
}

void HdrManager::addNewImage()
{
    // The list's own addNewImage refuses such a camera silently, so the user is told here.
    if (!m_images->cameraTakesSeries()) {
        if (AbstractAppManager* manager = appManager())
            emit manager->showMessageDialog(Translator::instance()->strError(),
                                            HdrItemList::needsNewerCameraText(),
                                            parentWidget());
        return;
    }
    m_images->addNewImage();
}

void HdrManager::start()
{
    AbstractAppManager* manager = appManager();
    // A start during a run is ignored here, because runSeries begins by cancelling the series that
    // is under way.
    if (!manager || m_images->isEmpty() || m_images->isRunning())
        return;
    if (!m_images->cameraTakesSeries()) {
        emit manager->showMessageDialog(Translator::instance()->strError(),
                                        HdrItemList::needsNewerCameraText(),
                                        parentWidget());
        return;
    }
    Translator* texts = Translator::instance();
    auto* progress = new ProgressObject(texts->strProgress(), texts->strProcessing(), this);
    progress->update_customParent(parentWidget());
    // The list emits finished() for a completed and for a cancelled series, so this one connection
    // frees the object in both cases. The deferred deletion leaves it valid for the other
    // receivers of the signal.
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    emit manager->showProgressDialog(progress);
    // Comes after the dialog request, since the first step writes its message into the progress
    // object before this call returns. The loop option is read once here; a change during the run
    // counts from the next series.
    m_images->runSeries(progress, m_settings && m_settings->loopHdr());
}

void HdrManager::showOptions()
{
    AbstractAppManager* manager = appManager();
    if (!manager || !m_settings)
        return;
    Translator* texts = Translator::instance();
    auto* fields = new GenericFieldList(this);
    auto* loop = new CheckboxField(texts->strRepeatWhenFinished(), m_settings->loopHdr());
    // Both fields change the settings object while the user edits; the save handler only adds the
    // call to saveSettings.
    connect(loop, &CheckboxField::checkedChanged, m_settings.data(), &GlobalSettings::update_loopHdr);
    fields->append(loop);
    auto* delay = new IntInputField(texts->strDelay(), m_settings->commandDelay());
    delay->update_appendix(QStringLiteral("ms"));
    delay->update_minimum(10);
    delay->update_maximum(1000000);
    connect(delay, &IntInputField::valueChanged, m_settings.data(), [this](int value) {
        // Repeats the field's limits for whatever value arrives: 5 becomes 10 and 2000000 becomes
        // 1000000. Both pairs of limits have to change together.
        if (m_settings)
            m_settings->update_commandDelay(qBound(10, value, 1000000));
    });
    fields->append(delay);
    connect(fields, &GenericFieldList::save, this, [this, fields] {
        if (m_settings)
            m_settings->saveSettings();
        // The list is the sender of the signal being handled, so it is deleted later and not at
        // once.
        emit fields->editingFinished();
        fields->deleteLater();
    });
    connect(fields, &GenericFieldList::cancel, this, [fields] {
        emit fields->editingFinished();
        fields->deleteLater();
    });
    emit manager->showFieldEditDialog(texts->strOptions(), fields, false, true, QSize(400, 400), nullptr,
                                      parentWidget());
}

void HdrManager::storeLoadedPreset()
{
    DbKeyValueItem* preset = m_store->loaded();
    // With no preset loaded the remembered id stays as it is, so the next loadStored still asks
    // for the earlier one.
    if (!preset)
        return;
    m_store->writeBack();
    if (m_settings) {
        m_settings->update_lastHdrPresetId(preset->storageId());
        m_settings->saveSettings();
    }
}
