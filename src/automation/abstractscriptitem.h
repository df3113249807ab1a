#pragma once

#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/signaltriggerobject.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

class AbstractCamera;

// One step of a camera script. A module derives from it, stores its own
// settings under its own keys, builds its edit form and, when run, ends with
// processingFinished (error, message, unique id of the step to go on with).
class AbstractScriptItem : public QObject
{
    Q_OBJECT

public:
    enum ItemType {
        IT_ChangeCameraMode = 0,
        IT_GotoStep = 1,
        IT_ToggleRecording = 2,
        IT_WaitInterval = 3,
        IT_WaitUntilTime = 4,
        IT_WaitForWeekday = 5,
        IT_ToggleLiveStream = 6,
        IT_CustomCameraCommand = 7,
        IT_ExternalCommand = 8,
        IT_CaptureDownloadDelete = 9,
        IT_DownloadNewMedia = 10
    };
    Q_ENUM(ItemType)

private:
    LV_READONLY_PROPERTY(ItemType, itemType)
    LV_READONLY_PROPERTY(QString, name)
    LV_READONLY_PROPERTY(QString, description)
    LV_READONLY_PROPERTY(QString, customMessage)
    LV_READONLY_PROPERTY(QString, uniqueId)
    LV_READONLY_PROPERTY(QString, userComment)

public:
    AbstractScriptItem(int itemType, QObject* parent = nullptr);

    AbstractCamera* camera() const;
    void setCamera(AbstractCamera* camera);

    // Checks stored or imported step data before loadData: a value the step
    // cannot use is taken out of the map, so the step keeps its default, and
    // the returned texts say what was wrong.
    virtual QStringList checkData(QVariantMap* data) const;
    // Ends a running step at once: its timers and watchers go, and nothing
    // it started reports any more. reset() and process() start anew.
    virtual void abort();
    // Whether a capture the running step started may still be running; its
    // abort then stops it, and tells through captureNotice when it cannot.
    virtual bool mayBeCapturing() const { return false; }

    GenericFieldList* createFieldList();
    // Whether a camera belongs to the HERO4 generation; a camera without a
    // row in the model table does not.
    static bool isHero4Generation(const AbstractCamera* camera);

public slots:
    virtual void loadData(const QVariantMap& data);
    virtual QVariantMap saveData() const;
    virtual void reset() = 0;
    virtual void process(ProgressObject* progress) = 0;
    virtual GenericFieldList* createFields(GenericFieldList* fields = nullptr);
    void showControls();

signals:
    void showFieldEditDialog(QString title, GenericFieldList* fields, bool cancelable, bool modal,
                             QSize dialogSize, SignalTriggerObject* requestCloseObject = nullptr);
    void processingFinished(bool error, QString message, QString nextUniqueId);
    // What the user must know after the step has ended, such as a camera
    // that may still be recording.
    void captureNotice(QString title, QString message);

public:
    // Starts a run of the step and gives its number; a callback that kept an
    // older number belongs to an ended or aborted run and must do nothing.
    quint64 beginRun() { return ++m_run; }
    bool isCurrentRun(quint64 run) const { return run == m_run; }
    // Emits processingFinished once per run, unless the run has been aborted.
    void finish(quint64 run, bool error, const QString& message, const QString& nextUniqueId = QString());
    // The same from the event loop.
    void finishLater(quint64 run, bool error, const QString& message, const QString& nextUniqueId = QString());

    // For modules without a camera: the step ends with this error.
    static QString noCameraMessage();

protected:
    // Reads an integer key of step data within limits; a value that is not a
    // whole number in the range is taken out of the map with a message.
    static void checkInt(QVariantMap* data, const QString& key, qint64 minimum, qint64 maximum,
                         const QString& what, QStringList* problems);
    static void checkBool(QVariantMap* data, const QString& key, const QString& what, QStringList* problems);

private:
    QPointer<AbstractCamera> m_camera;
    GenericFieldList* m_fieldList = nullptr;
    quint64 m_run = 0;
};
