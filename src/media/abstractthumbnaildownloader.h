#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// Fetches thumbnails strictly one after another and reports each under the
// key its caller gave.
class AbstractThumbnailDownloader : public QObject
{
    Q_OBJECT
public:
    explicit AbstractThumbnailDownloader(QObject *parent = nullptr);

    // Requests not yet reported, oldest first; the first is the one in flight.
    int pendingCount() const { return queue.size(); }

public Q_SLOTS:
    virtual void fetch(const QString &url, uint key) = 0;
    // Drops every request made so far: none of them is reported.
    virtual void cancelFetching() = 0;

Q_SIGNALS:
    // The bytes received for the request made with key; possibly empty or cut
    // short when the request failed.
    void thumbnailFinished(uint key, const QByteArray &data);

protected:
    QList<QPair<uint, QString>> queue;
};
