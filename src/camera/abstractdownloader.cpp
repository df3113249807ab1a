#include "camera/abstractdownloader.h"

AbstractDownloader::AbstractDownloader(QObject* parent)
    : QObject(parent)
{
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

namespace {
int transferTimeoutCeiling = 0;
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
    return transferTimeoutCeiling > 0 && (ms <= 0 || ms > transferTimeoutCeiling) ? transferTimeoutCeiling : ms;
}
