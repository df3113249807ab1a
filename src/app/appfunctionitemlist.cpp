/*
 * Fills the function page with tiles in a fixed order, with live preview and media browser
 * depending on what the camera offers.
 */
#include "app/appfunctionitemlist.h"

#include "app/cameracontrolappfunctionitem.h"

AppFunctionItemList::AppFunctionItemList(QObject* parent)
    : ObjectListModel<AppFunctionItem>(parent)
{
    connect(this, &AppFunctionItemList::appManagerChanged, this, &AppFunctionItemList::initializeItems);
    connect(this, &AppFunctionItemList::cameraChanged, this, &AppFunctionItemList::initializeItems);
}

void AppFunctionItemList::initializeItems()
{
    // Runs on either change signal: the first property to be set returns here, and the second one
    // builds the list.
    if (!m_appManager || !m_camera)
        return;
    // A camera with a media browser but no live preview gets seven tiles: control, media browser,
    // settings, HDR, scripting tool, download manager and options.
    QList<CameraControlAppFunctionItem::CommandType> types{ CameraControlAppFunctionItem::CT_Control };
    if (m_camera->hasLivePreview())
        types << CameraControlAppFunctionItem::CT_LivePreview;
    if (m_camera->hasMediaBrowser())
        types << CameraControlAppFunctionItem::CT_MediaBrowser;
    types << CameraControlAppFunctionItem::CT_Settings << CameraControlAppFunctionItem::CT_Hdr
          << CameraControlAppFunctionItem::CT_ScriptingTool << CameraControlAppFunctionItem::CT_DownloadManager
          << CameraControlAppFunctionItem::CT_Options;
    for (CameraControlAppFunctionItem::CommandType type : types)
        append(new CameraControlAppFunctionItem(type, m_appManager, m_camera, nullptr));
}
