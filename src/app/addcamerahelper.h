#pragma once

#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"

#include <QList>
#include <QObject>
#include <QWidget>

class AbstractCamera;
class AddCameraInstruction;

// One run of the add-camera wizard. The new camera and the run's pages are
// its children, so abandoning the run takes them all away.
class AddCameraHelper : public QObject
{
    Q_OBJECT

public:
    explicit AddCameraHelper(QObject* parent = nullptr);

    // Passes the page's requests on as this run's own.
    void connectInstruction(AddCameraInstruction* instruction);

    // Asks for the page of the instruction unless that page is open already,
    // so a page that moves on by itself and a press of Next open one page.
    void showInstruction(AddCameraInstruction* instruction);

    Q_INVOKABLE void deleteLater() { QObject::deleteLater(); }
    Q_INVOKABLE void processInstruction(AddCameraInstruction* instruction);
    // Told by a wizard page when it closes; its instruction may be shown again.
    Q_INVOKABLE void instructionClosed(AddCameraInstruction* instruction);

signals:
    void showAddCameraInstruction(AddCameraInstruction* instruction);
    void cameraSetupFinished(AbstractCamera* camera);
    void finished();
    void showMessageDialog(QString title, QString message, QWidget* parentWidget = nullptr);
    void showQuestionDialog(QuestionObject* info);
    void showProgressDialog(ProgressObject* info);

private:
    QList<AddCameraInstruction*> m_openInstructions;
};
