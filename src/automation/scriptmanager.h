#pragma once

#include "automation/scriptitemlist.h"
#include "qmlmodels/abstractqmlhelper.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"

#include <QPointer>
#include <QWidget>

#include "camera/abstractcamera.h"
class AutomationPresets;
class DbKeyValueItem;
class GlobalSettings;

// The controller of the script editor page: the module templates, the
// script being edited, the preset commands, script files, options and runs.
class ScriptManager : public AbstractQmlHelper
{
    Q_OBJECT
    Q_PROPERTY(AbstractCamera* camera READ camera WRITE set_camera NOTIFY cameraChanged)
    LV_WRITABLE_PROPERTY(QWidget*, parentWidget)
    LV_READONLY_PROPERTY(SortedKeyValueItemList*, presets)
    LV_READONLY_PROPERTY(KeyValueItemList*, presetsSource)
    Q_PROPERTY(DbKeyValueItem* loadedPreset READ loadedPreset NOTIFY loadedPresetChanged)
    LV_READONLY_PROPERTY(ScriptItemList*, modules)
    LV_READONLY_PROPERTY(ScriptItemList*, script)

public:
    explicit ScriptManager(QObject* parent = nullptr);
    ~ScriptManager() override;

    AbstractCamera* camera() const { return m_camera; }
    DbKeyValueItem* loadedPreset() const;
    AutomationPresets* presetStore() const { return m_store; }

    // Reads a script file into a new, loaded script; false when the file was
    // refused. Values that were left out are shown to the user.
    bool importScript(const QString& path);
    // Writes the loaded script to the file; false with a message when it
    // could not be written.
    bool exportScript(const QString& path, QString* error = nullptr);

signals:
    void cameraChanged(AbstractCamera* camera);
    void loadedPresetChanged(DbKeyValueItem* loadedPreset);

public slots:
    bool set_camera(AbstractCamera* camera);
    void createNewScript(int moduleIndex = -1);
    void addNewModule(int insertionIndex = -1, int moduleIndex = -1);
    void addNewModuleDelayed(int insertionIndex = -1, int moduleIndex = -1);
    void moveModule(int fromIndex, int toIndex);
    void start();
    void showOptions();
    void startImport();
    void startExport();
    // Writes the loaded script back and remembers it; run when the page
    // closes and when the application quits.
    void storeLoadedPreset();

protected slots:
    void fillMenus() override;

private:
    void showProblems(const QStringList& problems);
    static QString problemsText(const QStringList& problems);
    void showMessage(const QString& title, const QString& message);
    QString scriptFolder() const;
    QString freeScriptName(const QString& name) const;
    void finishExport(const QString& chosenPath);

    QPointer<AbstractCamera> m_camera;
    AutomationPresets* m_store;
    QPointer<GlobalSettings> m_settings;
    bool m_menusFilled = false;
    // While an import reads its steps: where their problems are collected.
    QStringList* m_importProblems = nullptr;
};
