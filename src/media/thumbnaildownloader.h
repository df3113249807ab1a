#pragma once

#include "media/abstractthumbnaildownloader.h"
#include "media/workerthread.h"

class ThumbnailTransfer;

// Thumbnails over one HTTP transfer at a time, run on a thread of its own:
// a thumbnail's request and reply cost the interface thread about what a
// small photo's download beside it costs, and a fresh card's thumbnails
// come while its files download. The transfer has a network manager of
// that thread; its results come back here, in the order asked for.
class ThumbnailDownloader : public AbstractThumbnailDownloader
{
    Q_OBJECT
public:
    // A thumbnail that stops arriving ends after this long without data, and
    // the next one starts.
    static constexpr int InactivityTimeoutMs = 5000;

    explicit ThumbnailDownloader(QObject* parent);
    // Ends the running transfer and the thread; nothing more is reported.
    ~ThumbnailDownloader() override;

    // Applies from the next transfer on.
    void setInactivityTimeout(int ms);

public Q_SLOTS:
    void fetch(const QString &url, uint key) override;
    void cancelFetching() override;

private:
    friend class ThumbnailTransfer;

    void startFirst();
    void transferred(quint64 ticket, const QByteArray& bytes);

    WorkerThread<ThumbnailTransfer> m_transfer;
    // Each transfer asked for gets a ticket; a reply under any other than
    // the awaited one belongs to a cancelled request. 0: none is awaited.
    quint64 m_lastTicket = 0;
    quint64 m_awaited = 0;
};
