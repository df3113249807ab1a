/*
 * Drives a page on which scripts are edited, stored, exchanged as files and run. The first
 * fillMenus() call that finds both a camera and an app manager loads the remembered script and
 * builds the menus; calls before that change nothing. The store keeps track of which preset is
 * loaded, while the steps being edited live in m_script, and the two meet through the callbacks
 * set in the constructor. Dialogs, pickers and progress are requested through signals of the app
 * manager. Edits go back into the loaded preset before an import or export, and when the page
 * closes or the application quits.
 */
#include "automation/scriptmanager.h"

#include "app/abstractappmanager.h"
#include "automation/automationpresets.h"
#include "automation/scriptfile.h"
#include "camera/abstractcamera.h"
#include "media/mediafilenames.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/filepickerobject.h"
#include "settings/globalsettings.h"
#include "storage/abstractdatabasestorageiteminterface.h"
#include "storage/dbkeyvalueitem.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QUrl>

ScriptManager::ScriptManager(QObject* parent)
    : AbstractQmlHelper(parent)
    , m_parentWidget(nullptr)
    , m_modules(new ScriptItemList(this))
    , m_script(new ScriptItemList(this))
    , m_store(new AutomationPresets(SIT_Script, this))
    , m_settings(GlobalSettings::instance())
{
    m_presets = m_store->sorted();
    m_presetsSource = m_store->source();
    // The store reaches the steps only through these three callbacks, so it can save, replace or
    // empty the script without knowing the step list. They capture this, and the store is a child
    // of this object.
    m_store->saveRows = [this] { return m_script->saveRows(); };
    m_store->loadRows = [this](const QVariantMap& rows) { showProblems(m_script->loadRows(rows)); };
    m_store->clearRows = [this] { m_script->clear(); };
    connect(m_store, &AutomationPresets::loadedChanged, this, &ScriptManager::loadedPresetChanged);
    // The page's properties may arrive in any order, so the menus are also tried when the camera
    // comes.
    connect(this, &ScriptManager::cameraChanged, this, &ScriptManager::fillMenus);
    connect(this, &AbstractQmlHelper::requestClose, this, &ScriptManager::storeLoadedPreset);
    // A user who quits with the page open keeps the edits too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ScriptManager::storeLoadedPreset);
}

ScriptManager::~ScriptManager() = default;

bool ScriptManager::set_camera(AbstractCamera* camera)
{
    // Setting the same camera again returns false and emits nothing, so a binding that is
    // evaluated again does not set off fillMenus().
    if (m_camera == camera)
        return false;
    m_camera = camera;
    emit cameraChanged(camera);
    return true;
}

DbKeyValueItem* ScriptManager::loadedPreset() const
{
    return m_store->loaded();
}

void ScriptManager::showMessage(const QString& title, const QString& message)
{
    // Without an app manager there is nobody to show the dialog, and the message is dropped.
    if (AbstractAppManager* manager = appManager())
        emit manager->showMessageDialog(title, message, parentWidget());
}

QString ScriptManager::problemsText(const QStringList& problems)
{
    return tr("Parts of the script could not be used and were left out:\n%1").arg(problems.join('\n'));
}

void ScriptManager::showProblems(const QStringList& problems)
{
    // Reached from the store's loadRows callback, thus after each load of steps; a load without
    // losses stays silent.
    if (problems.isEmpty())
        return;
    // An import tells them in its own message.
    if (m_importProblems) {
        *m_importProblems << problems;
        return;
    }
    showMessage(Translator::instance()->strError(), problemsText(problems));
}

void ScriptManager::fillMenus()
{
    AbstractAppManager* manager = appManager();
    // The page may bind its properties again; the menus and templates are made once.
    if (!m_camera || !manager || m_menusFilled)
        return;
    // Raised only once both the camera and the manager are there, so that an earlier call can be
    // made up for later. It goes up before the work below, so a nested call returns at the check
    // above instead of adding the entries twice.
    m_menusFilled = true;
    // The camera goes into both lists before they get steps: the templates on the next line, and
    // the script's own steps when loadStored() fills m_script through the loadRows callback.
    // Without settings, -1 is passed in place of a remembered id.
    m_modules->setCamera(m_camera);
    m_modules->fillModuleTemplates();
    m_script->setCamera(m_camera);
    m_store->loadStored(m_settings ? m_settings->lastScriptPresetId() : -1);

    // The lists know no window, so the parent widget is added on the way to the app manager. The
    // manager is asked for again at each request instead of being captured, so the connection
    // holds no pointer that could outlive it.
    auto forwardForm = [this](const QString& title, GenericFieldList* fields, bool cancelable, bool modal,
                              const QSize& size, SignalTriggerObject* closeObject) {
        if (AbstractAppManager* manager = appManager())
            emit manager->showFieldEditDialog(title, fields, cancelable, modal, size, closeObject, parentWidget());
    };
    connect(m_script, &ScriptItemList::showFieldEditDialog, this, forwardForm);
    connect(m_modules, &ScriptItemList::showFieldEditDialog, this, forwardForm);
    connect(m_script, &ScriptItemList::showMessageDialog, this, &ScriptManager::showMessage);

    Translator* texts = Translator::instance();
    FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();
    // The -1 fails the range check in createNewScript(), so New adds no first step.
    MenuInfoItem* fresh = topMenus()->addMenuEntry(texts->strNew(), glyphs->fa_file(), true);
    connect(fresh, &MenuInfoItem::triggered, this, [this] { createNewScript(-1); });

    // Load and Save as each open a submenu that pairs the command for stored presets with the one
    // for files.
    MenuInfoItem* load = topMenus()->addMenuEntry(texts->strLoad(), glyphs->fa_folder_open(), true);
    MenuInfoItem* loadPreset = load->subMenus()->addMenuEntry(texts->strLoad(), QString(), true);
    connect(loadPreset, &MenuInfoItem::triggered, this, [this] { m_store->askLoad(appManager(), parentWidget()); });
    MenuInfoItem* import = load->subMenus()->addMenuEntry(texts->strImport(), QString(), true);
    connect(import, &MenuInfoItem::triggered, this, &ScriptManager::startImport);

    MenuInfoItem* saveAs = topMenus()->addMenuEntry(texts->strSaveAs(), glyphs->fa_floppy_o(), true);
    MenuInfoItem* savePreset = saveAs->subMenus()->addMenuEntry(texts->strSaveAs(), QString(), true);
    connect(savePreset, &MenuInfoItem::triggered, this, [this] { m_store->askSaveAs(appManager()); });
    MenuInfoItem* exportEntry = saveAs->subMenus()->addMenuEntry(texts->strExport(), QString(), true);
    connect(exportEntry, &MenuInfoItem::triggered, this, &ScriptManager::startExport);

    MenuInfoItem* remove = topMenus()->addMenuEntry(texts->strDelete(), glyphs->fa_trash(), true);
    connect(remove, &MenuInfoItem::triggered, this, [this] { m_store->askDelete(appManager(), parentWidget()); });

    MenuInfoItem* start = bottomMenus()->addMenuEntry(texts->strStart(), QString(), true, MenuInfoItem::MT_Button);
    start->update_highlighted(true);
    connect(start, &MenuInfoItem::triggered, this, &ScriptManager::start);
    MenuInfoItem* close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestClose);
    MenuInfoItem* options = bottomMenus()->addMenuEntry(texts->strOptions(), glyphs->fa_wrench(), true);
    connect(options, &MenuInfoItem::triggered, this, &ScriptManager::showOptions);
    MenuInfoItem* help = bottomMenus()->addMenuEntry(texts->strHelp(), glyphs->fa_question(), true);
    connect(help, &MenuInfoItem::triggered, this, [this] {
        if (!m_settings)
            return;
        QUrl url(m_settings->productUrl());
        // Only the path part of the address is extended: a path of "/app" becomes
        // "/app/scripteditor", and a query, if there is one, stays behind it.
        url.setPath(url.path() + QStringLiteral("/scripteditor"));
        QDesktopServices::openUrl(url);
    });
}

void ScriptManager::createNewScript(int moduleIndex)
{
    // The callback runs when the store calls it, which may be after the page has gone; self is
    // null then and nothing is added.
    QPointer<ScriptManager> self(this);
    m_store->askNew(appManager(), [self, moduleIndex] {
        // With five templates, 0 to 4 add a first step, while -1 and 5 add none. Only the
        // template's type is used; addEntry() gets no template object, so the template stays in
        // its own list.
        if (!self || moduleIndex < 0 || moduleIndex >= self->m_modules->count())
            return;
        self->m_script->addEntry(-1, self->m_modules->at(moduleIndex)->itemType());
    });
}

void ScriptManager::addNewModule(int insertionIndex, int moduleIndex)
{
    // A step needs a script to go into, so without a loaded one the user is asked for a new script
    // first. The insertion index is dropped on that path, as a new script has no steps to insert
    // between.
    if (!m_store->loaded()) {
        createNewScript(moduleIndex);
        return;
    }
    if (moduleIndex < 0 || moduleIndex >= m_modules->count())
        return;
    m_script->addEntry(insertionIndex, m_modules->at(moduleIndex)->itemType());
}

void ScriptManager::addNewModuleDelayed(int insertionIndex, int moduleIndex)
{
    // Returns at once and adds the step 100 ms later from the event loop. The indexes are checked
    // only then, against the lists as they are by that time. With this as context, the call is
    // dropped when the manager is destroyed first.
    QTimer::singleShot(100, this, [this, insertionIndex, moduleIndex] { addNewModule(insertionIndex, moduleIndex); });
}

void ScriptManager::moveModule(int fromIndex, int toIndex)
{
    m_script->moveEntry(fromIndex, toIndex);
}

void ScriptManager::start()
{
    AbstractAppManager* manager = appManager();
    // An empty script would only flash a dialog, and a second run beside the first would compete
    // for the same list of steps.
    if (!manager || m_script->isEmpty() || m_script->isRunning())
        return;
    Translator* texts = Translator::instance();
    auto* progress = new ProgressObject(texts->strProgress(), texts->strProcessing(), this);
    progress->update_customParent(parentWidget());
    // The list holds the progress object by QPointer, and isRunning() tests that pointer, so
    // deleting the object also makes the list count as not running.
    connect(progress, &ProgressObject::finished, progress, &QObject::deleteLater);
    // The dialog is requested before the run starts, so it is there for what the first step
    // reports.
    emit manager->showProgressDialog(progress);
    // Both options are passed by value, so a change made while the script runs counts from the
    // next start. Without settings both are false: the script runs once and an error does not stop
    // it.
    m_script->runScript(progress, m_settings && m_settings->loopScript(), m_settings && m_settings->stopScriptOnError());
}

void ScriptManager::showOptions()
{
    AbstractAppManager* manager = appManager();
    if (!manager || !m_settings)
        return;
    Translator* texts = Translator::instance();
    auto* fields = new GenericFieldList(this);
    // A check box writes to the settings as soon as it is toggled; save below only makes the
    // values permanent. That is why the dialog is requested with cancelable set to false.
    auto* loop = new CheckboxField(texts->strRepeatWhenFinished(), m_settings->loopScript());
    connect(loop, &CheckboxField::checkedChanged, m_settings.data(), &GlobalSettings::update_loopScript);
    fields->append(loop);
    auto* stopOnError = new CheckboxField(texts->strStopScriptOnError(), m_settings->stopScriptOnError());
    connect(stopOnError, &CheckboxField::checkedChanged, m_settings.data(), &GlobalSettings::update_stopScriptOnError);
    fields->append(stopOnError);
    connect(fields, &GenericFieldList::save, this, [this, fields] {
        if (m_settings)
            m_settings->saveSettings();
        emit fields->editingFinished();
        // The slot runs inside a signal that fields itself emits, so the object may only be
        // deleted after control is back in the event loop.
        fields->deleteLater();
    });
    connect(fields, &GenericFieldList::cancel, this, [fields] {
        emit fields->editingFinished();
        fields->deleteLater();
    });
    emit manager->showFieldEditDialog(texts->strOptions(), fields, false, true, QSize(400, 400), nullptr,
                                      parentWidget());
}

// The folder the pickers open in; it is made first, so that a first Import
// opens where the first Export will write.
QString ScriptManager::scriptFolder() const
{
    const QString folder = m_settings ? m_settings->lastScriptPath() : AbstractGlobalSettings::scriptFolder();
    QDir().mkpath(folder);
    return folder;
}

void ScriptManager::startImport()
{
    AbstractAppManager* manager = appManager();
    if (!manager)
        return;
    Translator* texts = Translator::instance();
    FilePickerObject* picker = FilePickerObject::create(texts->strImport(), scriptFolder(),
                                                        FilePickerObject::scriptExtensions(false),
                                                        FilePickerObject::FSM_Single);
    // The picker is the context of the connection, not this, so that it is freed even when the
    // page has gone in the meantime. In that case self is null and the chosen file is left alone.
    // An empty list of paths means that nothing was picked.
    QPointer<ScriptManager> self(this);
    connect(picker, &FilePickerObject::pickingFinished, picker, [self, picker](const QStringList& paths) {
        picker->deleteLater();
        if (self && !paths.isEmpty())
            self->importScript(paths.first());
    });
    emit manager->requestFilePicker(picker);
}

// "Sunset", or "Sunset (2)", "Sunset (3)" ... when a script has that name.
QString ScriptManager::freeScriptName(const QString& name) const
{
    QSet<QString> taken;
    for (const KeyValueItem* preset : m_store->source()->items())
        taken.insert(preset->label());
    // With "Sunset" and "Sunset (2)" taken, the loop tries 2, finds it taken, and returns "Sunset
    // (3)". The number is put behind the original name each time, so numbers do not pile up. Names
    // are compared exactly, including upper and lower case.
    QString free = name;
    for (int counter = 2; taken.contains(free); ++counter)
        free = QStringLiteral("%1 (%2)").arg(name).arg(counter);
    return free;
}

bool ScriptManager::importScript(const QString& path)
{
    if (m_settings)
        m_settings->update_lastScriptPath(QFileInfo(path).absolutePath());
    // The edits of the script loaded so far are written back first, because adopt() below puts the
    // imported steps into m_script in their place.
    m_store->writeBack();
    const ScriptFile::Content content = ScriptFile::read(path);
    Translator* texts = Translator::instance();
    // A refused file ends here, before a preset is made, so the loaded script and its steps stay
    // as they are.
    if (!content.ok) {
        showMessage(texts->strError(), texts->strErrorLoadingFile() + QLatin1Char('\n') + content.error);
        return false;
    }
    auto* preset = new DbKeyValueItem(SIT_Script);
    preset->loadFromStorage(content.stored);
    // Kept for the message below, which must tell the file's name from the one the script got.
    const QString name = preset->label();
    // Two scripts of one name could not be told apart in the list.
    preset->update_label(freeScriptName(name));
    QStringList problems;
    // Points to a local list, so it must be null again before this method returns. It works
    // because the loadRows callback runs inside adopt(); a load put off until later would show its
    // problems in a dialog of its own.
    m_importProblems = &problems;
    m_store->adopt(preset);
    m_importProblems = nullptr;
    // What the file's steps hold as read back, so that values left out at
    // the check do not linger in the stored value either.
    preset->update_value(m_script->saveRows());
    // A script "Sunset" stored as "Sunset (2)" gets the first text, one that kept its name the
    // second. The arguments are given in one arg() call, so a "%1" inside a name or path is not
    // replaced in turn.
    QString message = preset->label() != name
                          ? tr("The script \"%1\" has been imported from %2 as \"%3\", as a script of that name "
                               "exists already.")
                                .arg(name, path, preset->label())
                          : tr("The script \"%1\" has been imported from %2.").arg(name, path);
    if (!problems.isEmpty())
        message += QStringLiteral("\n\n") + problemsText(problems);
    showMessage(texts->strImport(), message);
    return true;
}

void ScriptManager::startExport()
{
    AbstractAppManager* manager = appManager();
    DbKeyValueItem* preset = m_store->loaded();
    if (!preset || !manager)
        return;
    const QString folder = scriptFolder();
    // The suggestion is a name that is still free in the folder; only the file name goes to the
    // picker, as the folder is passed on its own.
    const QString suggested = uniqueFilePath(folder, ScriptFile::baseName(preset->label()), ScriptFile::Suffix);
    FilePickerObject* picker = FilePickerObject::create(Translator::instance()->strExport(), folder,
                                                        FilePickerObject::scriptExtensions(false),
                                                        FilePickerObject::FSM_Save);
    picker->update_suggestedFilename(QFileInfo(suggested).fileName());
    QPointer<ScriptManager> self(this);
    connect(picker, &FilePickerObject::pickingFinished, picker, [self, picker](const QStringList& paths) {
        picker->deleteLater();
        if (self && !paths.isEmpty())
            self->finishExport(paths.first());
    });
    emit manager->requestFilePicker(picker);
}

void ScriptManager::finishExport(const QString& chosenPath)
{
    QString path = chosenPath;
    // "walk" gets the script suffix, while "walk.txt" keeps the one the user typed. The completed
    // path is used from here on, so the messages name the file really written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ScriptFile::Suffix;
    QString error;
    Translator* texts = Translator::instance();
    if (!exportScript(path, &error)) {
        showMessage(texts->strError(), tr("The script could not be saved to %1: %2").arg(path, error));
        return;
    }
    // The folder is remembered only after a successful write, so a folder that refused the file is
    // not offered next time.
    if (m_settings)
        m_settings->update_lastScriptPath(QFileInfo(path).absolutePath());
    showMessage(texts->strSuccess(), tr("The script has been saved to %1.").arg(QFileInfo(path).absoluteFilePath()));
}

bool ScriptManager::exportScript(const QString& path, QString* error)
{
    DbKeyValueItem* preset = m_store->loaded();
    if (!preset)
        return false;
    // The preset still holds the steps of the last write-back, so the current ones are put in
    // first; otherwise the file would lack the latest edits.
    preset->update_value(m_script->saveRows());
    return ScriptFile::write(path, preset->saveToStorage(), error);
}

void ScriptManager::storeLoadedPreset()
{
    DbKeyValueItem* preset = m_store->loaded();
    // With nothing loaded, the id remembered earlier stays in the settings.
    if (!preset)
        return;
    m_store->writeBack();
    if (m_settings) {
        // Read after writeBack(), so that an id given during that write is the one remembered.
        // fillMenus() passes it to loadStored() next time.
        m_settings->update_lastScriptPresetId(preset->storageId());
        m_settings->saveSettings();
    }
}
