#pragma once

#include "automation/abstracthdritem.h"
#include "automation/goprohdritem.h"
#include "qmlmodels/objectlistmodel.h"

#include <QPointer>

#include <optional>

#include "camera/abstractcamera.h"

// The shots of the loaded exposure-series preset, and the runner that takes
// them one after another under a progress dialog.
class HdrItemList : public ObjectListModel<AbstractHdrItem>
{
    Q_OBJECT

public:
    explicit HdrItemList(QObject* parent = nullptr);

    void setCamera(AbstractCamera* camera);
    AbstractCamera* camera() const { return m_camera; }
    // Whether the camera can take exposure series at all.
    bool cameraTakesSeries() const;
    // Series change settings only the HERO4 generation and later describe.
    static bool takesSeries(const AbstractCamera* camera);
    static QString needsNewerCameraText();

    void loadRows(const QVariantMap& value);
    QVariantMap saveRows() const;
    void addNewImage();
    Q_INVOKABLE void deleteEntry(AbstractHdrItem* item);

    // Runs the series; the progress object's finished() ends every run,
    // also a cancelled one, at the moment of the cancel.
    void runSeries(ProgressObject* progress, bool loop);
    bool isRunning() const { return m_progress != nullptr; }

signals:
    void showFieldEditDialog(QString title, GenericFieldList* fields, bool cancelable, bool modal,
                             QSize dialogSize, SignalTriggerObject* requestCloseObject = nullptr);
    void showMessageDialog(QString title, QString message);

private:
    void runStep(quint64 run, int index, bool loop);
    void endRun(bool cancelled = false);
    void cancelRun();
    // The camera's mode and settings go back as they were before the
    // series, and the user hears that it ended.
    void restoreCamera(bool cancelled, int shots);
    AbstractHdrItem* createShot(int itemType);

    QPointer<AbstractCamera> m_camera;
    QPointer<ProgressObject> m_progress;
    QPointer<AbstractHdrItem> m_running;
    // Every run has its own number; a continuation of an earlier run finds
    // a different number and does nothing.
    quint64 m_run = 0;
    // The camera before the series, until it has been put back; a series
    // started before that keeps the state of the first.
    std::optional<GoProHdrItem::CameraState> m_before;
    int m_shotsTaken = 0;
};
