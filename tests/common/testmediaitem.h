#pragma once

// A camera file item as the camera drivers make them: its clone is an item
// of its own kind.

#include "media/mediaitem.h"

class TestMediaItem : public MediaItem
{
public:
    TestMediaItem(const QString& name, MediaType type, qint64 size, const QDateTime& date, QObject* parent = nullptr)
        : MediaItem(name, type, size, date, parent)
    {
    }

    // Dated by an instant, as the items of a camera's list are.
    TestMediaItem(const QString& name, MediaType type, qint64 size, qint64 epochMSecs)
        : MediaItem(name, type, size, epochMSecs)
    {
    }

    MediaItem* clone(MediaItem* target) override
    {
        return MediaItem::clone(target ? target : new TestMediaItem(QString(), MT_Unkown, 0, QDateTime()));
    }
    QString getUrl() override { return "http://127.0.0.1:8080/videos/DCIM/100GOPRO/" + readableName(); }
};

inline QDateTime at(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}
