#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QDateTime>
#include <QImage>

class QFileInfo;

// One media file in the download folder on this device, as the local media
// list shows it. Its key names the thumbnail stored for a downloaded file that
// the photo library refused, so the file and its thumbnail meet again.
class FileItem : public QObject
{
    Q_OBJECT
    // Absolute path; setting it also sets readableName to the file's name.
    LV_READONLY_PROPERTY(QString, filename)
    LV_READONLY_PROPERTY(QString, readableName)
    LV_READONLY_PROPERTY(qlonglong, fileSize)
    // When the file was created, as the file system tells it.
    LV_READONLY_PROPERTY(QDateTime, fileDate)
    LV_WRITABLE_PROPERTY(bool, checked)
    // Held at the size the grids show it (see DisplayThumbnail).
    Q_PROPERTY(QImage icon READ icon NOTIFY iconChanged)

public:
    explicit FileItem(QObject *parent = nullptr);

    QImage icon() const { return m_icon; }

    // The key of the file's stored thumbnail: its name, creation time and
    // size. Stored thumbnails are found only while this stays exactly so.
    uint hashKey() const;

    // The one way a local file becomes an item: whoever stores a thumbnail
    // for a file and whoever lists the folder must describe it alike, or the
    // thumbnail is never found again.
    static FileItem *fromLocalFile(const QFileInfo &info, QObject *parent = nullptr);
    // The creation time; where the file system keeps no birth time, the time
    // of the last status change.
    static QDateTime creationTime(const QFileInfo &info);
    // A download still being written, or one left over by a failed transfer.
    static bool isPartialDownload(const QString &fileName);

public Q_SLOTS:
    bool update_icon(QImage icon);

Q_SIGNALS:
    void iconChanged(QImage icon);

private:
    QImage m_icon;
};
