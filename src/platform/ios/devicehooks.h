#pragma once

#include "platform/ios/platformbackend.h"

#include <QString>

class QUrl;

// Keeps the display awake while `on` is set.
void setKeepScreenOn(bool on);

// Marks a file so that backups leave it out; false when there is no such file or
// the mark could not be set.
bool excludeFromBackup(const QString &path);

// The system's version as its leading decimal number (12.1.2 gives 12.1).
float iosSystemVersion();
float leadingVersionNumber(const QString &version);

// Entry point for a URL handed to the application: queues it as an external
// request for the application manager. Every URL is accepted.
bool applicationOpenUrl(const QUrl &url);

class ScreenKeeper
{
public:
    virtual ~ScreenKeeper();
    virtual void setKeepScreenOn(bool on) = 0;
};

// Holds one screen-saver inhibition of the desktop session while asked to.
class ScreenSaverInhibitor : public ScreenKeeper
{
public:
    void setKeepScreenOn(bool on) override;

private:
    bool m_inhibited = false;
    uint m_cookie = 0;
};

using ScreenKeeperBackend = PlatformBackend<ScreenKeeper, ScreenSaverInhibitor>;
