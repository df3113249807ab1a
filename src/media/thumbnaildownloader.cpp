#include "media/thumbnaildownloader.h"

#include "camera/httpdownloader.h"
#include "media/workerdownloader.h"

#include <QBuffer>
#include <QIODevice>

#include <utility>

// The transfer side, which lives on the downloader's thread: its network
// manager, sockets and timers are made there, on first use, and go there.
class ThumbnailTransfer : public QObject
{
public:
    // Without its own timeout a thumbnail that stops half-way would hold up
    // every thumbnail after it for the transport's much longer default.
    explicit ThumbnailTransfer(ThumbnailDownloader* owner)
        : m_owner(owner)
        , m_downloader(this, ThumbnailDownloader::InactivityTimeoutMs, [this](HttpDownloader* downloader) {
            connect(downloader, &HttpDownloader::downloadFinished, this, &ThumbnailTransfer::finished);
        })
    {}

    // A request while one is still ending (cancelled, its abort not yet
    // through) starts once it has.
    void fetch(quint64 ticket, const QString& url)
    {
        m_next = {ticket, url};
        if (!m_downloader.get()->isBusy())
            startNext();
    }
    void cancel()
    {
        m_next = {};
        if (HttpDownloader* downloader = m_downloader.made())
            downloader->cancelDownload();
    }
    void setInactivityTimeout(int ms) { m_downloader.setInactivityTimeout(ms); }
    void shutDown()
    {
        m_next = {};
        m_downloader.drop();
    }

private:
    struct Request
    {
        quint64 ticket = 0;
        QString url;
    };

    void startNext()
    {
        if (m_next.ticket == 0)
            return;
        const Request request = std::exchange(m_next, {});
        m_running = request.ticket;
        m_downloader.made()->download(request.url, false, nullptr, QByteArray(), QNetworkAccessManager::GetOperation);
    }
    void finished(QIODevice* device)
    {
        QByteArray bytes;
        // A picture may be megabytes: the buffer's bytes are shared, not copied.
        if (auto* buffer = qobject_cast<QBuffer*>(device)) {
            bytes = buffer->data();
        } else if (device) {
            device->reset();
            bytes = device->readAll();
        }
        if (device) {
            device->close();
            device->deleteLater();
        }
        const quint64 ticket = std::exchange(m_running, 0);
        ThumbnailDownloader* owner = m_owner;
        QMetaObject::invokeMethod(
            owner, [owner, ticket, bytes] { owner->transferred(ticket, bytes); }, Qt::QueuedConnection);
        startNext();
    }

    ThumbnailDownloader* const m_owner;
    WorkerDownloader m_downloader;
    Request m_next;
    quint64 m_running = 0;
};

ThumbnailDownloader::ThumbnailDownloader(QObject* parent)
    : AbstractThumbnailDownloader(parent)
    , m_transfer(QStringLiteral("thumbnail transfers"), this)
{
}

ThumbnailDownloader::~ThumbnailDownloader() = default;

void ThumbnailDownloader::setInactivityTimeout(int ms)
{
    m_transfer.call([ms](ThumbnailTransfer* transfer) { transfer->setInactivityTimeout(ms); });
}

void ThumbnailDownloader::fetch(const QString &url, uint key)
{
    queue.append(qMakePair(key, url));
    if (!m_awaited)
        startFirst();
}

void ThumbnailDownloader::cancelFetching()
{
    queue.clear();
    if (!m_awaited)
        return;
    m_awaited = 0;
    m_transfer.call([](ThumbnailTransfer* transfer) { transfer->cancel(); });
}

void ThumbnailDownloader::startFirst()
{
    const quint64 ticket = ++m_lastTicket;
    const QString url = queue.first().second;
    m_awaited = ticket;
    m_transfer.call([ticket, url](ThumbnailTransfer* transfer) { transfer->fetch(ticket, url); });
}

void ThumbnailDownloader::transferred(quint64 ticket, const QByteArray& bytes)
{
    if (ticket != m_awaited)
        return;
    m_awaited = 0;
    if (!queue.isEmpty()) {
        const uint key = queue.takeFirst().first;
        emit thumbnailFinished(key, bytes);
    }
    // A receiver may have cancelled or queued more from within the signal.
    if (!queue.isEmpty() && !m_awaited)
        startFirst();
}
