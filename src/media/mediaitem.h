#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

// One photo or video on a camera's card as the lists and the download queue
// see it. The camera's own item classes know where the file lives and how it
// is fetched.
class MediaItem : public QObject
{
    Q_OBJECT
public:
    enum MediaType { MT_Photo = 0, MT_Video = 1, MT_Unkown = 2 };
    Q_ENUM(MediaType)

private:
    LV_READONLY_PROPERTY(QString, readableName)
    LV_READONLY_PROPERTY(MediaType, mediaType)
    LV_READONLY_PROPERTY(qlonglong, fileSize)
    LV_READONLY_PROPERTY(QDateTime, dateTime)
    // Held at the size the grids show it (see DisplayThumbnail).
    Q_PROPERTY(QImage icon READ icon NOTIFY iconChanged)
    LV_READONLY_PROPERTY(int, duration)
    LV_READONLY_PROPERTY(bool, supportsUrlCopy)
    LV_WRITABLE_PROPERTY(bool, checked)

public:
    MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, const QDateTime &dateTime,
              QObject *parent = nullptr);

    // Folds texts into the 32-bit key that names stored thumbnails. Thumbnails
    // saved by earlier runs are found only while this stays exactly as it is.
    static uint combinedKey(const QStringList &parts);

    QImage icon() const { return m_icon; }

public Q_SLOTS:
    // Keeps the picture scaled down to the grids' thumbnail size.
    bool update_icon(QImage icon);
    // Copies the values a copy of the file needs into target; the selection
    // mark and the URL-copy flag stay the target's own.
    virtual MediaItem *clone(MediaItem *target);
    virtual uint hashKey();
    virtual QString getUrl() = 0;
    virtual QString getReadablename(bool full);
    virtual QString getInformationText();

Q_SIGNALS:
    void iconChanged(QImage icon);

private:
    QImage m_icon;
};

Q_DECLARE_METATYPE(MediaItem::MediaType)
