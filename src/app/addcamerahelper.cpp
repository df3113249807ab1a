/*
 * Relays the signals of a run's wizard pages to whoever listens to the run, and remembers which
 * pages are open. Requests for a page pass through showInstruction(), which drops null and already
 * listed instructions, and instructionClosed() clears the entry again.
 */
#include "app/addcamerahelper.h"

#include "app/addcamerainstruction.h"
#include "camera/abstractcamera.h"

AddCameraHelper::AddCameraHelper(QObject* parent)
    : QObject(parent)
{
}

void AddCameraHelper::connectInstruction(AddCameraInstruction* instruction)
{
    connect(instruction, &AddCameraInstruction::showAddCameraInstruction, this, &AddCameraHelper::showInstruction);
    connect(instruction, &AddCameraInstruction::showMessageDialog, this, &AddCameraHelper::showMessageDialog);
    connect(instruction, &AddCameraInstruction::showQuestionDialog, this, &AddCameraHelper::showQuestionDialog);
    connect(instruction, &AddCameraInstruction::showProgressDialog, this, &AddCameraHelper::showProgressDialog);
    // finished() goes out first, so its direct listeners run before the camera is handed over.
    connect(instruction, &AddCameraInstruction::cameraSetupFinished, this, [this](AbstractCamera* camera) {
        emit finished();
        emit cameraSetupFinished(camera);
    });
}

void AddCameraHelper::processInstruction(AddCameraInstruction* instruction)
{
    if (instruction)
        instruction->process();
}

void AddCameraHelper::showInstruction(AddCameraInstruction* instruction)
{
    if (!instruction || m_openInstructions.contains(instruction))
        return;
    // Listed before the signal is emitted, so a repeated request that arrives while the page is
    // opening is already refused.
    m_openInstructions.append(instruction);
    emit showAddCameraInstruction(instruction);
}

void AddCameraHelper::instructionClosed(AddCameraInstruction* instruction)
{
    m_openInstructions.removeAll(instruction);
}
