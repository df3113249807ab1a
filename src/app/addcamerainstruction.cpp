/*
 * Gives each wizard page its own picture and field lists as children, and requests the following
 * page on process().
 */
#include "app/addcamerainstruction.h"

AddCameraInstruction::AddCameraInstruction(PageType pageType, QObject* parent)
    : QObject(parent)
{
    m_pageType = pageType;
    m_screenshots = new ScreenshotList(this);
    m_fields = new GenericFieldList(this);
}

void AddCameraInstruction::process()
{
    if (m_nextInstruction)
        emit showAddCameraInstruction(m_nextInstruction);
}
