#pragma once

// The share sheet of the media page controllers' tests: it takes a file that
// is there and records it, and refuses one that is not.

#include "platform/ios/sharesheet.h"

#include <QFileInfo>
#include <QStringList>

class RecordingShareSheet : public ShareSheet
{
public:
    QStringList shared;
    bool shareFile(const QString& localPath) override
    {
        if (!QFileInfo::exists(localPath))
            return false;
        shared << localPath;
        return true;
    }
};
