#pragma once

#include "platform/ios/platformbackend.h"

#include <QString>

// Offers a local file to other applications.
class ShareSheet
{
public:
    virtual ~ShareSheet();
    // False when there is no such file; otherwise the file was handed on.
    virtual bool shareFile(const QString &localPath) = 0;
};

// Shows the file in the desktop's file manager, or opens it with the desktop's
// default application where no file manager answers.
class DesktopShareSheet : public ShareSheet
{
public:
    bool shareFile(const QString &localPath) override;
};

using ShareSheetBackend = PlatformBackend<ShareSheet, DesktopShareSheet>;
