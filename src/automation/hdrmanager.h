#pragma once

#include "automation/hdritemlist.h"
#include "qmlmodels/abstractqmlhelper.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"

#include <QPointer>
#include <QWidget>

#include "camera/abstractcamera.h"
class AutomationPresets;
class GlobalSettings;

// The controller of the exposure-series page: the shots of the loaded
// preset, the preset commands, the options and the run.
class HdrManager : public AbstractQmlHelper
{
    Q_OBJECT
    Q_PROPERTY(AbstractCamera* camera READ camera WRITE set_camera NOTIFY cameraChanged)
    LV_READONLY_PROPERTY(HdrItemList*, images)
    LV_WRITABLE_PROPERTY(QWidget*, parentWidget)
    LV_READONLY_PROPERTY(SortedKeyValueItemList*, presets)
    LV_READONLY_PROPERTY(KeyValueItemList*, presetsSource)
    Q_PROPERTY(QString loadedPresetName READ loadedPresetName NOTIFY loadedPresetNameChanged)

public:
    explicit HdrManager(QObject* parent = nullptr);
    ~HdrManager() override;

    AbstractCamera* camera() const { return m_camera; }
    QString loadedPresetName() const;
    AutomationPresets* presetStore() const { return m_store; }

signals:
    void cameraChanged(AbstractCamera* camera);
    void loadedPresetNameChanged();

public slots:
    bool set_camera(AbstractCamera* camera);
    void createNewPreset();
    void addNewImage();
    void start();
    void showOptions();
    // Writes the loaded preset back and remembers it; run when the page
    // closes and when the application quits.
    void storeLoadedPreset();

protected slots:
    void fillMenus() override;

private:
    QPointer<AbstractCamera> m_camera;
    AutomationPresets* m_store;
    QPointer<GlobalSettings> m_settings;
    bool m_menusFilled = false;
};
