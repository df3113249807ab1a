/*
 * Maps a command type to a tile's caption and icon, and later to the action behind it. The
 * constructor reads the look once through lookOf, while execute switches over the same type and
 * calls or signals the camera or the app manager. A new command type therefore needs a case in
 * both switches. The series check is one function pointer shared by all tiles.
 */
#include "app/cameracontrolappfunctionitem.h"

#include "texts/translator.h"

namespace {

// Null until setSeriesRefusal is called; execute then opens the series page without asking.
CameraControlAppFunctionItem::SeriesRefusal seriesRefusal = nullptr;

struct TileLook {
    QString caption;
    QString iconPath;
};

TileLook lookOf(int type)
{
    const Translator* t = Translator::instance();
    switch (type) {
    case CameraControlAppFunctionItem::CT_Control:
        return { t->strControlCamera(), QStringLiteral(":/images/lumivanta/controls.svg") };
    case CameraControlAppFunctionItem::CT_LivePreview:
        return { t->strLivePreview(), QStringLiteral(":/images/lumivanta/preview.svg") };
    case CameraControlAppFunctionItem::CT_MediaBrowser:
        return { t->strMediaBrowser(), QStringLiteral(":/images/lumivanta/image.svg") };
    case CameraControlAppFunctionItem::CT_DownloadManager:
        return { t->strDownloadManager(), QStringLiteral(":/images/lumivanta/download.svg") };
    case CameraControlAppFunctionItem::CT_Settings:
        return { t->strSettings(), QStringLiteral(":/images/lumivanta/settings.svg") };
    case CameraControlAppFunctionItem::CT_Options:
        return { t->strOptions(), QStringLiteral(":/images/lumivanta/options.svg") };
    case CameraControlAppFunctionItem::CT_Hdr:
        return { t->strExposureSeries(), QStringLiteral(":/images/lumivanta/hdr.svg") };
    case CameraControlAppFunctionItem::CT_ScriptingTool:
        return { t->strScripts(), QStringLiteral(":/images/lumivanta/scripts.svg") };
    // An unknown type gives a tile with an empty caption and no icon, and execute ignores it as
    // well.
    default:
        return {};
    }
}

} // namespace

CameraControlAppFunctionItem::CameraControlAppFunctionItem(CommandType type, AppManager* appManager,
                                                           AbstractCamera* camera, QObject* parent)
    : AppFunctionItem(appManager, camera, parent)
    , m_commandType(type)
{
    const TileLook look = lookOf(type);
    update_name(look.caption);
    update_iconPath(look.iconPath);
}

// Needs both the camera and the manager, even for a command that uses just one: without a camera
// the download manager does not open either.
void CameraControlAppFunctionItem::execute()
{
    AbstractCamera* cam = camera();
    AppManager* manager = appManager();
    if (!cam || !manager)
        return;
    switch (m_commandType) {
    case CT_Control:
        cam->showCameraControls();
        break;
    case CT_LivePreview:
        emit cam->showLivePreview();
        break;
    case CT_MediaBrowser:
        emit cam->showMediaManager();
        break;
    case CT_DownloadManager:
        emit manager->showDownloadManager();
        break;
    case CT_Settings:
        cam->showSettings();
        break;
    case CT_Options:
        cam->showCameraOptionsUI();
        break;
    case CT_Hdr:
        // Told before the user builds a series the camera cannot take.
        if (const QString refusal = seriesRefusal ? seriesRefusal(cam) : QString(); !refusal.isEmpty()) {
            // The refusal takes the place of the page: the user sees the reason and
            // showHdrToolPage is not emitted.
            emit manager->showMessageDialog(Translator::instance()->strError(), refusal);
            break;
        }
        emit manager->showHdrToolPage(cam);
        break;
    case CT_ScriptingTool:
        emit manager->showScriptingToolPage(cam);
        break;
    default:
        break;
    }
}

// Replaces the check for existing tiles too, as execute reads the pointer at each call; null
// switches the check off.
void CameraControlAppFunctionItem::setSeriesRefusal(SeriesRefusal refusal)
{
    seriesRefusal = refusal;
}
