#include "camera/httpdownloader.h"

#include "camera/cameranetworkaccessmanager.h"
#include "camera/directhttpreply.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDebug>
#include <QFileDevice>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <limits>

namespace {

QPointer<QNetworkAccessManager> g_sharedManager;

QByteArray certificateDigest(const QSslCertificate& certificate)
{
    return certificate.isNull() ? QByteArray() : certificate.digest(QCryptographicHash::Sha256);
}

} // namespace

HttpDownloader::HttpDownloader(QObject* parent, QNetworkAccessManager* manager)
    : AbstractDownloader(parent)
    , m_manager(manager ? manager : sharedNetworkAccessManager(nullptr))
{
    connect(&m_timeoutTimer, &QTimer::timeout, this, &HttpDownloader::timeoutTimerTimeout);
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] {
        if (m_reply)
            abortTransfer(AbortReason::DeadlineExceeded);
    });
    connect(&m_rateTimer, &QTimer::timeout, this, &HttpDownloader::checkRate);
}

HttpDownloader::~HttpDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QNetworkAccessManager* HttpDownloader::sharedNetworkAccessManager(QObject* parent)
{
    if (!g_sharedManager)
        g_sharedManager = new CameraNetworkAccessManager(parent);
    return g_sharedManager;
}

void HttpDownloader::download(const QString& url, bool resume, QIODevice* device, const QByteArray& postData,
                              QNetworkAccessManager::Operation operation)
{
    if (isBusy()) {
        qWarning().noquote() << "HttpDownloader: a transfer is still running, refusing" << withoutSecrets(url);
        return;
    }
    m_url = url;
    m_device = device;
    if (AbstractDownloader::containsLineBreakOrNul(url)) {
        refuseUnsafeRequest();
        return;
    }
    if (!openDevice(resume))
        return;
    if (resume && operation == QNetworkAccessManager::GetOperation && device && device->size() > 0) {
        m_reply = m_manager->head(QNetworkRequest(QUrl(m_url, QUrl::TolerantMode)));
        m_probing = true;
        connect(m_reply, &QNetworkReply::finished, this, &HttpDownloader::networkReplyFinishedHead);
        m_timeoutTimer.start(boundedTimeout(m_timeout));
        endIfAlreadyFinished(m_reply);
        return;
    }
    const QNetworkRequest request = transferRequest();
    if (operation == QNetworkAccessManager::PostOperation)
        attachReply(m_manager->post(request, postData));
    else
        attachReply(get(request));
}

void HttpDownloader::downloadRequest(const QNetworkRequest& request, QIODevice* device, const QByteArray& postData,
                                     QNetworkAccessManager::Operation operation)
{
    if (isBusy()) {
        qWarning().noquote() << "HttpDownloader: a transfer is still running, refusing"
                             << withoutSecrets(request.url().toString());
        return;
    }
    m_device = device;
    bool safe = !AbstractDownloader::containsLineBreakOrNul(request.url().toString());
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray& name : names)
        safe = safe && !containsLineBreakOrNul(name) && !containsLineBreakOrNul(request.rawHeader(name));
    if (!safe) {
        refuseUnsafeRequest();
        return;
    }
    if (!openDevice(false))
        return;
    m_requestHasRange = request.hasRawHeader("Range");
    if (operation == QNetworkAccessManager::PostOperation)
        attachReply(m_manager->post(request, postData));
    else
        attachReply(get(request));
}

QNetworkReply* HttpDownloader::get(const QNetworkRequest& request)
{
    if (auto* camera = qobject_cast<CameraNetworkAccessManager*>(m_manager.data())) {
        if (QNetworkReply* direct = camera->directGet(request))
            return direct;
    }
    return m_manager->get(request);
}

bool HttpDownloader::isBusy() const
{
    return !m_reply.isNull();
}

bool HttpDownloader::ignoreSSLErrors() const
{
    return m_ignoreSSLErrors;
}

int HttpDownloader::timeout() const
{
    return m_timeout;
}

int HttpDownloader::inactivityTimeout() const
{
    return m_inactivityTimeout;
}

void HttpDownloader::setInactivityTimeout(int ms)
{
    m_inactivityTimeout = ms;
}

qint64 HttpDownloader::maxMemoryReplySize() const
{
    return m_maxMemoryReplySize;
}

void HttpDownloader::setMaxMemoryReplySize(qint64 bytes)
{
    m_maxMemoryReplySize = bytes;
}

int HttpDownloader::memoryReplyDeadline() const
{
    return m_memoryReplyDeadline;
}

void HttpDownloader::setMemoryReplyDeadline(int ms)
{
    m_memoryReplyDeadline = ms;
}

qint64 HttpDownloader::minimumBytesPerWindow() const
{
    return m_minimumBytesPerWindow;
}

int HttpDownloader::rateWindow() const
{
    return m_rateWindow;
}

void HttpDownloader::setMinimumRate(qint64 bytesPerWindow, int windowMs)
{
    m_minimumBytesPerWindow = bytesPerWindow;
    m_rateWindow = windowMs;
}

QByteArray HttpDownloader::expectedCertificateDigest() const
{
    return m_expectedDigest;
}

void HttpDownloader::setExpectedCertificateDigest(const QByteArray& digest)
{
    m_expectedDigest = digest;
}

QByteArray HttpDownloader::peerCertificateDigest() const
{
    return m_peerDigest;
}

bool HttpDownloader::isSelfSignedCertificateError(const QSslError& error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::HostNameMismatch:
        return true;
    default:
        return false;
    }
}

bool HttpDownloader::set_ignoreSSLErrors(bool ignoreSSLErrors)
{
    if (m_ignoreSSLErrors == ignoreSSLErrors)
        return false;
    m_ignoreSSLErrors = ignoreSSLErrors;
    emit ignoreSSLErrorsChanged(m_ignoreSSLErrors);
    return true;
}

bool HttpDownloader::set_timeout(int timeout)
{
    if (m_timeout == timeout)
        return false;
    m_timeout = timeout;
    emit timeoutChanged(m_timeout);
    return true;
}

void HttpDownloader::cancelDownload()
{
    if (m_reply)
        abortTransfer(AbortReason::Canceled);
}

void HttpDownloader::refuseUnsafeRequest()
{
    // The caller's device is left untouched: opening it could truncate a file.
    if (!m_device) {
        m_buffer.clear();
        m_device = new QBuffer(&m_buffer, this);
    }
    finishTransfer(DownloadResult_Error, tr("Refused a request with line breaks or NUL characters."));
}

bool HttpDownloader::openDevice(bool resume)
{
    m_buffer.clear();
    m_ownsBuffer = false;
    m_firstBytesSeen = false;
    m_rangeStart = -1;
    m_rangeChecked = false;
    m_abortReason = AbortReason::None;
    m_failure = Failure::None;
    m_peerDigest.clear();
    m_notFollowedStatus = 0;
    m_replyContentLength = -1;
    m_replyStatus = 0;
    m_requestHasRange = false;
    m_truncatePending = false;
    m_windowBytes = 0;
    m_deadlineTimer.stop();
    m_rateTimer.stop();
    // The buffer device reads this downloader's own bytes, so it goes with
    // it at the latest; a receiver may delete it earlier, as before.
    if (!m_device) {
        m_device = new QBuffer(&m_buffer, this);
        m_ownsBuffer = true;
    }
    if (m_device->isOpen() && m_device->isWritable())
        return true;
    const QIODevice::OpenMode mode = resume ? QIODevice::ReadWrite : (QIODevice::ReadWrite | QIODevice::Truncate);
    if (m_device->open(mode))
        return true;
    emit downloadFinished(m_device, DownloadResult_Error, tr("Error while opening device for writing."));
    return false;
}

QNetworkRequest HttpDownloader::transferRequest() const
{
    QNetworkRequest request(QUrl(m_url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    // A camera's file comes from the camera: a body from elsewhere would be
    // saved under the camera's file name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(CameraNetworkAccessManager::DirectTransferAttribute, true);
    return request;
}

void HttpDownloader::attachReply(QNetworkReply* reply)
{
    m_timeoutTimer.start(boundedTimeout(m_timeout));
    m_reply = reply;
    m_probing = false;
    // A bounded read buffer lets the network thread hand over data in large
    // pieces while memory stays flat however large the file grows.
    reply->setReadBufferSize(ReadBufferSize);
    // A body kept in memory has a caller waiting for it as a whole.
    if (m_ownsBuffer && m_memoryReplyDeadline > 0)
        m_deadlineTimer.start(boundedTimeout(m_memoryReplyDeadline));
    connect(reply, &QNetworkReply::finished, this, &HttpDownloader::networkReplyFinished);
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpDownloader::checkReplyHead);
    connect(reply, &QNetworkReply::readyRead, this, &HttpDownloader::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpDownloader::downloadProgress);
    connect(reply, &QNetworkReply::sslErrors, this, &HttpDownloader::handleSslErrors);
    endIfAlreadyFinished(reply);
}

// A reply that ended inside the manager's get() or head() emitted its
// finished() before anyone could hear it; without this the downloader would
// stay busy for ever, deaf to its time-out and to a cancel.
void HttpDownloader::endIfAlreadyFinished(QNetworkReply* reply)
{
    if (!reply->isFinished())
        return;
    const QPointer<QNetworkReply> finished(reply);
    QMetaObject::invokeMethod(
        this,
        [this, finished] {
            if (finished && finished == m_reply && finished != m_finishingReply)
                endHeldReply();
        },
        Qt::QueuedConnection);
}

void HttpDownloader::endHeldReply()
{
    if (m_probing)
        networkReplyFinishedHead();
    else
        networkReplyFinished();
}

void HttpDownloader::handleSslErrors(const QList<QSslError>& errors)
{
    qDebug() << "HttpDownloader: certificate errors" << errors;
    if (!m_ignoreSSLErrors || !m_reply)
        return;
    for (const QSslError& error : errors) {
        if (!isSelfSignedCertificateError(error))
            return;
    }
    const QByteArray digest = certificateDigest(m_reply->sslConfiguration().peerCertificate());
    if (!m_expectedDigest.isEmpty() && digest != m_expectedDigest) {
        // Not ignoring the errors fails the handshake before any request byte
        // reaches the impostor.
        m_abortReason = AbortReason::CertificateChanged;
        return;
    }
    m_reply->ignoreSslErrors(errors);
}

void HttpDownloader::readyRead()
{
    if (!m_reply || !m_device || m_abortReason != AbortReason::None)
        return;
    if (m_rangeStart >= 0 && !m_rangeChecked && !acceptResumedReply())
        return;
    if (replyIsUnaskedPart()) {
        abortTransfer(AbortReason::UnaskedRange);
        return;
    }
    const qint64 received = takeReadBytes();
    if (received == 0)
        return;
    if (!m_firstBytesSeen && m_minimumBytesPerWindow > 0 && m_rateWindow > 0)
        m_rateTimer.start(m_rateWindow);
    m_firstBytesSeen = true;
    m_windowBytes += received;
    m_timeoutTimer.start(boundedTimeout(m_inactivityTimeout));
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page is no part of the file the caller asked for.
    if (status >= 300)
        return;
    if (m_truncatePending) {
        truncateDevice();
        m_truncatePending = false;
    }
    if (m_ownsBuffer && m_buffer.size() + received > m_maxMemoryReplySize) {
        abortTransfer(AbortReason::TooLarge);
        return;
    }
    if (!writeToDevice(m_readBytes.constData(), received))
        abortTransfer(AbortReason::WriteFailed);
}

// Everything the reply holds, into one array that each read reuses:
// readAll() makes a new one every time and grows it piece by piece, which
// for a small photo cost more than writing it. Returns the count.
qint64 HttpDownloader::takeReadBytes()
{
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return 0;
    // A large read's room is not held for ever: a small read after it takes
    // a small array again (the bytes it reads are written from the array).
    if (m_readBytes.size() > KeptReadBufferSize && available <= KeptReadBufferSize)
        m_readBytes = QByteArray();
    if (m_readBytes.size() < available)
        m_readBytes.resize(int(qMin<qint64>(available, std::numeric_limits<int>::max())));
    qint64 taken = 0;
    while (taken < m_readBytes.size()) {
        const qint64 n = m_reply->read(m_readBytes.data() + taken, m_readBytes.size() - taken);
        if (n <= 0)
            break;
        taken += n;
    }
    return taken;
}

// Without a length that can be trusted the reply's end is a guess: Qt's own
// stack would read an unreadable one as absent and take whatever comes until
// the close as the whole body.
void HttpDownloader::checkReplyHead()
{
    if (!m_reply || m_abortReason != AbortReason::None || !m_reply->hasRawHeader("Content-Length"))
        return;
    const QList<QByteArray> values = m_reply->rawHeader("Content-Length").split(',');
    QByteArray first;
    for (const QByteArray& raw : values) {
        const QByteArray value = raw.trimmed();
        bool valid = !value.isEmpty() && (first.isEmpty() || value == first);
        for (const char c : value)
            valid = valid && c >= '0' && c <= '9';
        if (valid)
            value.toLongLong(&valid);
        if (!valid) {
            abortTransfer(AbortReason::InvalidLength);
            return;
        }
        first = value;
    }
    reserveBuffer(first.toLongLong());
}

// A body kept in memory gets its room at once: growing a buffer of megabytes
// step by step copies it whole each time.
void HttpDownloader::reserveBuffer(qint64 length)
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Never more than a body may have: a length is only what the camera says.
    const qint64 room = qMin(length, qMin<qint64>(m_maxMemoryReplySize, std::numeric_limits<int>::max() / 2));
    if (m_ownsBuffer && status < 300 && room > m_buffer.capacity())
        m_buffer.reserve(int(room));
}

bool HttpDownloader::acceptResumedReply()
{
    m_rangeChecked = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        // The server sends the whole resource instead of the rest; the part
        // already here is replaced once that body arrives.
        m_truncatePending = true;
        return true;
    }
    if (status != 206)
        return true;
    const QByteArray range = m_reply->rawHeader("Content-Range").trimmed();
    const int dash = range.indexOf('-');
    bool isNumber = false;
    const qint64 start = range.startsWith("bytes ") && dash > 6 ? range.mid(6, dash - 6).trimmed().toLongLong(&isNumber) : -1;
    if (isNumber && start == m_rangeStart)
        return true;
    abortTransfer(AbortReason::WrongRange);
    return false;
}

bool HttpDownloader::replyIsUnaskedPart() const
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 206 && m_rangeStart < 0 && !m_requestHasRange;
}

void HttpDownloader::checkRate()
{
    if (m_reply && m_windowBytes < m_minimumBytesPerWindow) {
        abortTransfer(AbortReason::TooSlow);
        return;
    }
    m_windowBytes = 0;
}

bool HttpDownloader::writeToDevice(const char* bytes, qint64 size)
{
    return m_device->write(bytes, size) == size;
}

void HttpDownloader::truncateDevice()
{
    m_device->seek(0);
    if (auto* file = qobject_cast<QFileDevice*>(m_device.data()))
        file->resize(0);
    else if (auto* buffer = qobject_cast<QBuffer*>(m_device.data()))
        buffer->buffer().clear();
}

void HttpDownloader::networkReplyFinished()
{
    if (!m_reply) {
        qDebug() << "Reply is nullptr.";
        return;
    }
    m_finishingReply = m_reply;
    const QNetworkReply::NetworkError error = m_reply->error();
    const QString errorText = m_reply->errorString();
    m_timeoutTimer.stop();
    m_replyStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any transfer coding frames the body on its own, and the reader ignores
    // a length beside it, so such a length vouches for nothing.
    const bool coded = !DirectHttpReply::transferCodings(m_reply->rawHeader("Transfer-Encoding")).isEmpty();
    bool lengthIsNumber = false;
    const qint64 length = m_reply->rawHeader("Content-Length").split(',').first().trimmed().toLongLong(&lengthIsNumber);
    m_replyContentLength = lengthIsNumber && !coded && length >= 0 ? length : -1;
    if (m_reply->url().scheme() == QLatin1String("https"))
        m_peerDigest = certificateDigest(m_reply->sslConfiguration().peerCertificate());
    m_deadlineTimer.stop();
    m_rateTimer.stop();
    if (error == QNetworkReply::NoError && m_abortReason == AbortReason::None) {
        readyRead();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect that was not followed, or a "not modified" to a request
        // that asked for nothing conditional, holds no answer.
        if (status >= 300 && status < 400 && m_abortReason == AbortReason::None)
            rememberNotFollowed(m_reply);
        // A full transfer with an empty body.
        if (m_truncatePending && m_abortReason == AbortReason::None && status < 300) {
            truncateDevice();
            m_truncatePending = false;
        }
        if (!m_expectedDigest.isEmpty() && !m_peerDigest.isEmpty() && m_peerDigest != m_expectedDigest)
            m_abortReason = AbortReason::CertificateChanged;
    }
    // A reply ended here without its own finished() says nothing more.
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
    m_finishingReply = nullptr;

    m_failure = failureOf(error, errorText);
    if (m_abortReason == AbortReason::Canceled)
        finishTransfer(DownloadResult_Canceled, tr("Download canceled."));
    else if (m_abortReason != AbortReason::None)
        finishTransfer(DownloadResult_Error, abortMessage(errorText));
    else if (error != QNetworkReply::NoError)
        finishTransfer(DownloadResult_Error, tr("Other error. Message:'%1'.").arg(errorText));
    else
        finishTransfer(DownloadResult_Ok, QString());
}

void HttpDownloader::networkReplyFinishedHead()
{
    m_timeoutTimer.stop();
    if (!m_reply)
        return;
    QNetworkReply* probe = m_reply;
    m_reply = nullptr;
    probe->disconnect(this);
    probe->deleteLater();
    if (m_abortReason == AbortReason::Canceled) {
        finishTransfer(DownloadResult_Canceled, tr("Download canceled."));
        return;
    }
    const int probeStatus = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (probeStatus >= 300 && probeStatus < 400 && m_abortReason == AbortReason::None
        && probe->error() == QNetworkReply::NoError)
        rememberNotFollowed(probe);
    if (m_abortReason != AbortReason::None || probe->error() != QNetworkReply::NoError) {
        m_failure = failureOf(probe->error(), probe->errorString());
        finishTransfer(DownloadResult_Error, m_abortReason != AbortReason::None
                           ? abortMessage(probe->errorString())
                           : tr("Other error. Message:'%1'.").arg(probe->errorString()));
        return;
    }
    const bool acceptsRanges =
        QString::fromUtf8(probe->rawHeader("Accept-Ranges")).compare(QLatin1String("bytes"), Qt::CaseInsensitive) == 0;
    const qint64 contentLength = probe->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const qint64 size = m_device->size();

    QNetworkRequest request = transferRequest();
    if (acceptsRanges && size > 0 && (contentLength <= 0 || size < contentLength)) {
        m_device->seek(size);
        m_rangeStart = size;
        QByteArray range = "bytes=" + QByteArray::number(size) + "-";
        if (contentLength > 0)
            range += QByteArray::number(contentLength);
        request.setRawHeader("Range", range);
    } else if (acceptsRanges && size == contentLength) {
        m_device->seek(size);
        finishTransfer(DownloadResult_Ok, QString());
        return;
    } else {
        // The whole body is written again from the start; the old content
        // stays until that body has begun to arrive.
        m_device->seek(0);
        m_truncatePending = true;
    }
    attachReply(get(request));
}

void HttpDownloader::timeoutTimerTimeout()
{
    m_timeoutTimer.stop();
    if (m_reply)
        abortTransfer(m_firstBytesSeen ? AbortReason::Stalled : AbortReason::FirstBytesTimeout);
}

// A time-out or a cancel ends the transfer even where the reply does not:
// one that had already finished unheard, or one whose abort() says nothing.
void HttpDownloader::abortTransfer(AbortReason reason)
{
    if (m_abortReason == AbortReason::None)
        m_abortReason = reason;
    const QPointer<QNetworkReply> reply(m_reply);
    if (!reply || reply == m_finishingReply)
        return;
    reply->abort();
    if (reply && reply == m_reply && reply != m_finishingReply)
        endHeldReply();
}

AbstractDownloader::Failure HttpDownloader::failure() const
{
    return m_failure;
}

AbstractDownloader::Failure HttpDownloader::failureOf(QNetworkReply::NetworkError error, const QString& errorText) const
{
    if (m_abortReason == AbortReason::FirstBytesTimeout || error == QNetworkReply::TimeoutError)
        return Failure::TimedOut;
    if (m_abortReason == AbortReason::TooLarge)
        return Failure::TooLarge;
    if (m_abortReason != AbortReason::None)
        return Failure::None;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return Failure::Refused;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return Failure::Unreachable;
    case QNetworkReply::UnknownNetworkError:
        // No route to the camera (ENETUNREACH, EHOSTUNREACH) has no code of
        // its own in either HTTP stack, only the socket's text.
        return errorText.contains(QLatin1String("unreachable"), Qt::CaseInsensitive) ? Failure::Unreachable
                                                                                     : Failure::None;
    default:
        return Failure::None;
    }
}

void HttpDownloader::rememberNotFollowed(QNetworkReply* reply)
{
    m_abortReason = AbortReason::NotFollowed;
    m_notFollowedStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_notFollowedReason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QByteArray location = reply->rawHeader("Location");
    m_notFollowedLocation =
        location.isEmpty() ? QString() : reply->url().resolved(QUrl::fromEncoded(location)).toString();
}

QString HttpDownloader::notFollowedMessage() const
{
    const QString status = QStringLiteral("%1 %2").arg(m_notFollowedStatus).arg(m_notFollowedReason).trimmed();
    if (m_notFollowedLocation.isEmpty())
        return tr("The camera answered with HTTP status %1, which holds no reply.").arg(status);
    return tr("The camera answered with HTTP status %1 and sent the request on to %2, which is not followed.")
        .arg(status, m_notFollowedLocation);
}

// Error texts of the network stack quote the URL, and a URL may carry the
// camera's password.
void HttpDownloader::finishTransfer(AbstractDownloader::DownloadResult result, const QString& message)
{
    emit downloadFinished(m_device, result, withoutSecrets(message));
}

QString HttpDownloader::abortMessage(const QString& replyError) const
{
    switch (m_abortReason) {
    case AbortReason::FirstBytesTimeout:
        return tr("Connection timeout.");
    case AbortReason::Stalled:
        return tr("The transfer stalled.");
    case AbortReason::Canceled:
        return tr("Download canceled.");
    case AbortReason::WriteFailed:
        return tr("Error while writing to device.");
    case AbortReason::TooLarge:
        return tr("The reply is too large.");
    case AbortReason::WrongRange:
        return tr("The server resumed the download at the wrong position.");
    case AbortReason::UnaskedRange:
        return tr("The server sent a part of the file that was not asked for.");
    case AbortReason::DeadlineExceeded:
        return tr("The reply took too long.");
    case AbortReason::TooSlow:
        return tr("The transfer is too slow.");
    case AbortReason::CertificateChanged:
        return tr("The camera presented another certificate than at pairing. "
                  "Pair the camera again if it was replaced.");
    case AbortReason::NotFollowed:
        return notFollowedMessage();
    case AbortReason::InvalidLength:
        return tr("The camera's reply has an invalid Content-Length.");
    case AbortReason::None:
        break;
    }
    return tr("Other error. Message:'%1'.").arg(replyError);
}
