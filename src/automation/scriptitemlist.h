#pragma once

#include "automation/abstractscriptitem.h"
#include "qmlmodels/objectlistmodel.h"

#include <QPointer>

#include "camera/abstractcamera.h"

// The steps of a script (or the editor's module templates), their stored
// form, and the runner that takes them one after another under a progress
// dialog, following jumps, repeating, and stopping on request or on an error.
class ScriptItemList : public ObjectListModel<AbstractScriptItem>
{
    Q_OBJECT

public:
    explicit ScriptItemList(QObject* parent = nullptr);

    void setCamera(AbstractCamera* camera);
    AbstractCamera* camera() const { return m_camera; }

    AbstractScriptItem* createModule(int itemType);
    void fillModuleTemplates();

    // Replaces the steps by those of stored rows. Values a step cannot use
    // and rows of types that cannot be made are left out; what was left out
    // is returned, one text per problem.
    QStringList loadRows(const QVariantMap& rows);
    QVariantMap saveRows() const;

    Q_INVOKABLE void deleteEntry(AbstractScriptItem* item);
    Q_INVOKABLE void moveEntry(int fromIndex, int toIndex);
    Q_INVOKABLE void addEntry(int insertionIndex, int itemType);

    // Runs the script. Each step starts from the event loop, so jumps and
    // loops of steps that end at once neither grow the stack nor keep the
    // interface from seeing Cancel. Cancel ends the run at once.
    void runScript(ProgressObject* progress, bool loop, bool stopOnError);
    bool isRunning() const { return m_progress != nullptr; }
    // The step the running script is at; null when none runs.
    AbstractScriptItem* runningStep() const { return m_running; }

signals:
    void showFieldEditDialog(QString title, GenericFieldList* fields, bool cancelable, bool modal,
                             QSize dialogSize, SignalTriggerObject* requestCloseObject = nullptr);
    void showMessageDialog(QString title, QString message);

private:
    void runStep(quint64 run, int index);
    void stepFinished(quint64 run, int index, bool error, const QString& message, const QString& nextUniqueId);
    void endRun();
    void cancelRun();

    QPointer<AbstractCamera> m_camera;
    QPointer<ProgressObject> m_progress;
    QPointer<AbstractScriptItem> m_running;
    bool m_canceled = false;
    bool m_loop = false;
    bool m_stopOnError = false;
    quint64 m_run = 0;
};
