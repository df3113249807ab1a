#pragma once

#include "media/mediadownloaditem.h"
#include "qmlmodels/objectlistmodel.h"
#include "qmlmodels/propertyhelpers.h"

#include <QMultiHash>
#include <QPointer>
#include <QSet>

class DownloadedMedia;

// The process-wide download queue, in order of arrival: the download page
// shows it and each camera's media code takes its next pending entry from
// it. The queue itself starts no transfer.
class MediaDownloadManager : public ObjectListModel<MediaDownloadItem>
{
    Q_OBJECT
    // The folder of entries queued without one.
    LV_WRITABLE_PROPERTY(QString, targetPath)

public:
    enum Column { FileColumn = 0, StatusColumn = 1, ProgressColumn = 2, ColumnCount = 3 };

    // The one queue; made with parent when there is none.
    static MediaDownloadManager *instance(QObject *parent = nullptr);
    // The queue when there is one; never makes one (for code that runs at exit).
    static MediaDownloadManager *existingInstance();

    using ObjectListModel<MediaDownloadItem>::append;
    using ObjectListModel<MediaDownloadItem>::remove;
    void append(MediaDownloadItem *item) override;

    // The entry of the camera's file with this key that is waiting or being
    // downloaded; null when there is none.
    MediaDownloadItem *openDownloadOf(const AbstractCamera *camera, uint key) const;
    // The camera files whose downloads finished, this run and earlier ones.
    DownloadedMedia *downloadedMedia() const { return m_downloaded; }

    // The keys of the camera's files that are waiting or being downloaded:
    // their originals stay on the camera until those downloads have ended.
    QSet<uint> openDownloadKeys(const AbstractCamera *camera) const;
    // The keys of the camera's files whose downloads ended (failed, cancelled
    // or finished) without a verified copy, where no other download of the
    // file made one: their originals are the only sure copy.
    QSet<uint> unverifiedDownloadKeys(const AbstractCamera *camera) const;
    // The entries still waiting or being downloaded, of every camera: what
    // quitting or cancelling all would end.
    int openDownloadCount() const;
    // "One file is" or "N files are" still being downloaded, for the questions
    // asked before those downloads are ended.
    static QString stillDownloadingText(int count);

    // Table views see three columns: file, status and progress.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role) const override;

public Q_SLOTS:
    void updateItemRow(MediaDownloadItem *item);
    void cancelAllDownloads();
    void removeEndedDownloads();

private:
    explicit MediaDownloadManager(QObject *parent);
    void recordFinished(MediaDownloadItem *item);

    DownloadedMedia *m_downloaded;
    // Every listed entry by its file's key, for openDownloadOf: a thousand
    // files queued at once each looked through all entries before them.
    mutable QMultiHash<uint, QPointer<MediaDownloadItem>> m_byKey;
};
