#pragma once

#include "automation/abstracthdritem.h"
#include "camera/appconstants.h"

#include <QPointer>

#include <functional>
#include <optional>

class AbstractCamera;
class CameraIdleWatch;
class CheckboxField;
class ComboBoxField;
class GoProHero4Camera;
class KeyValueItem;
class QTimer;

// A shot on a camera of the HERO4 generation: camera mode (photo or night)
// and six photo settings, each sent only when the camera's current value
// differs, then the shutter, the wait until the camera is idle, the delay.
class GoProHdrItem : public AbstractHdrItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(bool, nightMode)
    LV_READONLY_PROPERTY(int, exposureCompensation)
    LV_READONLY_PROPERTY(int, whiteBalance)
    LV_READONLY_PROPERTY(int, isoMin)
    LV_READONLY_PROPERTY(int, isoMax)
    LV_READONLY_PROPERTY(int, shutterTime)

public:
    explicit GoProHdrItem(QObject* parent = nullptr);

    void createFields() override;
    void loadData(const QVariantMap& data) override;
    QVariantMap saveData() override;
    void process(ProgressObject* progress, int index, int count) override;
    void abort() override;

    // The option lists of the edit form (label, camera option number).
    static QList<QPair<QString, int>> exposureOptions();
    static QList<QPair<QString, int>> isoOptions(bool night);
    static QList<QPair<QString, int>> whiteBalanceOptions();
    static QList<QPair<QString, int>> shutterOptions(bool night);

    // What a series changes on the camera: its mode and the settings its
    // shots send, as they were before it.
    struct CameraState
    {
        int modeIndex = -1;
        QList<QPair<QString, int>> settings;
    };
    // Empty for a camera of another generation, which a series never touches.
    static std::optional<CameraState> cameraState(AbstractCamera* camera);
    // Puts the state back, settings first, the mode last; done gets the
    // failures, empty when everything is back.
    static void restoreCameraState(AbstractCamera* camera, const CameraState& state,
                                   const std::function<void(const QStringList& failures)>& done);

private:
    using Step = void (GoProHdrItem::*)();

    void setCameraMode();
    void setProtune();
    void setExposureCompensation();
    void setIsoMin();
    void setIsoMax();
    void setWhiteBalance();
    void setShutterTime();
    void captureImage();
    void sendSetting(const QString& id, int wanted, Step next);
    // A camera callback that continues with next only within the same run.
    CommandCallback continueWith(Step next);
    void finishLater();
    GoProHero4Camera* goproCamera() const;

    // A choice field, the setting it edits, its label row, and the option
    // the setting falls back to when the field's options lack its number.
    struct ComboLink
    {
        ComboBoxField* field;
        KeyValueItem* label;
        int (GoProHdrItem::*value)() const;
        bool (GoProHdrItem::*setter)(int);
        int fallback;
    };

    // Two-way link of a choice field and a setting, with its label row.
    void linkCombo(const ComboLink& link, void (GoProHdrItem::*changed)(int));
    static void showValue(const ComboLink& link, int value);
    // Every setting ends as one of its field's options, so that the form and
    // the label rows show the number the shot sends: a number the current
    // options lack (1600 in night mode, a stored number of no option) falls
    // back, and a number the night and normal lists both hold shows its
    // option of the current list.
    void fitToOptions();
    void applyNightMode(bool night);

    QList<ComboLink> m_links;
    quint64 m_run = 0;
    QPointer<CameraIdleWatch> m_idleWatch;
    QPointer<QTimer> m_delayTimer;
    CheckboxField* m_nightField = nullptr;
    ComboBoxField* m_isoMinField = nullptr;
    ComboBoxField* m_isoMaxField = nullptr;
    ComboBoxField* m_shutterField = nullptr;
    KeyValueItem* m_nightLabel = nullptr;
    KeyValueItemList* m_isoNormal = nullptr;
    KeyValueItemList* m_isoNight = nullptr;
    KeyValueItemList* m_shutterNormal = nullptr;
    KeyValueItemList* m_shutterNight = nullptr;
};
