#pragma once

#include "media/mediaitem.h"

// A file on a camera's card: its folder and name there and the camera's
// address. Setting the name once, right after construction, fixes the item's
// media type and its readable name.
class AbstractFileDirMediaItem : public MediaItem
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, filename)
    LV_READONLY_PROPERTY(QString, directory)
    LV_READONLY_PROPERTY(QString, ip)
    LV_READONLY_PROPERTY(int, port)

public:
    AbstractFileDirMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent = nullptr);

    // Folder and file names come from the camera's media list: each is
    // percent-encoded as one path segment, so neither can reach another path
    // or query of the camera's web server.
    static QString encodedPathSegment(const QString &text);

public Q_SLOTS:
    // Needs a target; the camera's own item classes make one when given none.
    MediaItem *clone(MediaItem *target) override;
    uint hashKey() override;
    QString getReadablename(bool full) override;
    virtual void updateMediaType();

private:
    void filenameWasSet();
};
