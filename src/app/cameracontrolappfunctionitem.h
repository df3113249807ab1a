#pragma once

#include "app/appfunctionitem.h"

// A tile that opens one of the camera's pages or dialogs.
class CameraControlAppFunctionItem : public AppFunctionItem
{
    Q_OBJECT

public:
    enum CommandType {
        CT_Control = 0,
        CT_LivePreview = 1,
        CT_MediaBrowser = 2,
        CT_DownloadManager = 3,
        CT_Settings = 4,
        CT_Options = 5,
        CT_Hdr = 6,
        CT_ScriptingTool = 7
    };
    Q_ENUM(CommandType)

    CameraControlAppFunctionItem(CommandType type, AppManager* appManager, AbstractCamera* camera,
                                 QObject* parent = nullptr);

    CommandType commandType() const { return CommandType(m_commandType); }

    void execute() override;

    // Why the camera cannot take an exposure series, empty when it can. The
    // series live above this layer (automation/), which installs it at start-up.
    using SeriesRefusal = QString (*)(const AbstractCamera* camera);
    static void setSeriesRefusal(SeriesRefusal refusal);

private:
    int m_commandType;
};
