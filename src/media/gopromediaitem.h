#pragma once

#include "media/abstractfiledirmediaitem.h"

// A file on a GoPro camera's card, downloaded from the camera's web server.
class GoProMediaItem : public AbstractFileDirMediaItem
{
    Q_OBJECT
public:
    GoProMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent = nullptr);
    GoProMediaItem(qint64 fileSize, qint64 epochMSecs, QObject *parent = nullptr);

    // The download URL of a file in a folder of the card.
    static QString fileUrl(const QString &ip, int port, const QString &directory, const QString &filename);

public Q_SLOTS:
    MediaItem *clone(MediaItem *target) override;
    QString getUrl() override;
};
