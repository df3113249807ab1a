/*
 * Helpers that transfers share: a check for characters that would break a request's framing,
 * removal of secrets from text, wording for failures, and one upper limit on waits. Nothing here
 * opens a connection. The one piece of shared state is the atomic ceiling, which setTimeoutCeiling
 * writes and boundedTimeout applies to a single wait.
 */
#include "camera/abstractdownloader.h"

#include <QRegularExpression>

#include <atomic>

AbstractDownloader::AbstractDownloader(QObject* parent)
    : QObject(parent)
{
    // Registered by name so that downloadFinished can carry the result through a queued connection
    // between threads.
    qRegisterMetaType<AbstractDownloader::DownloadResult>("AbstractDownloader::DownloadResult");
}

bool AbstractDownloader::containsLineBreakOrNul(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return true;
    }
    return false;
}

bool AbstractDownloader::containsLineBreakOrNul(const QByteArray& bytes)
{
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

QString AbstractDownloader::withoutSecrets(const QString& text)
{
    // The key must directly follow ?, & or ;, so "?t=abc&p=1" becomes "?t=***&p=1" while
    // "?port=80" stays as it is. The value ends at the next separator, blank or quote.
    static const QRegularExpression secretValue(QStringLiteral("([?&;](?:pw|password|pin|t)=)[^&;#\\s'\"]*"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString redacted = text;
    redacted.replace(secretValue, QStringLiteral("\\1***"));
    return redacted;
}

QString AbstractDownloader::failureText(Failure failure)
{
    switch (failure) {
    case Failure::TimedOut:
        return tr("The camera did not answer in time.");
    case Failure::Refused:
        return tr("The camera refused the connection.");
    case Failure::Unreachable:
        return tr("The camera cannot be reached on this network.");
    case Failure::TooLarge:
        return tr("The camera's reply is too large.");
    case Failure::UnsafeRequest:
        return tr("The request holds characters that cannot be sent to the camera.");
    case Failure::None:
        break;
    }
    return tr("The request to the camera failed.");
}

namespace {
// Transfers run on more than one thread (thumbnails have their own).
std::atomic<int> transferTimeoutCeiling{0};
} // namespace

void AbstractDownloader::setTimeoutCeiling(int ms)
{
    transferTimeoutCeiling = ms > 0 ? ms : 0;
}

int AbstractDownloader::timeoutCeiling()
{
    return transferTimeoutCeiling;
}

int AbstractDownloader::boundedTimeout(int ms)
{
    // Read once, so that a change from another thread cannot fall between the test and the use.
    const int ceiling = transferTimeoutCeiling;
    // A wait of 0 or less is replaced too: with a ceiling of 200, both 5000 and 0 give 200, and
    // 100 stays 100.
    return ceiling > 0 && (ms <= 0 || ms > ceiling) ? ceiling : ms;
}
