#include "media/mediaitem.h"

#include "media/displaythumbnail.h"
#include "media/mediaitemmodel.h"

#include <QDebug>
#include <QMetaMethod>
#include <QTextStream>

MediaItem::MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, const QDateTime &dateTime,
                     QObject *parent)
    : QObject(parent)
    , m_readableName(readableName)
    , m_mediaType(mediaType)
    , m_fileSize(fileSize)
    , m_supportsUrlCopy(true)
    , m_ownSize(fileSize)
    , m_dateTime(dateTime)
{
    registerTypes();
}

namespace {

// Within these years a local date made from epoch milliseconds turns back
// into the very same milliseconds; for other dates the key keeps asking Qt,
// as stored thumbnails were named by what Qt gave.
bool roundTripsExactly(qint64 epochMSecs)
{
    return epochMSecs >= 0 && epochMSecs < Q_INT64_C(4102444800000); // before 2100
}

} // namespace

MediaItem::MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, qint64 epochMSecs,
                     QObject *parent)
    : QObject(parent)
    , m_readableName(readableName)
    , m_mediaType(mediaType)
    , m_fileSize(fileSize)
    , m_supportsUrlCopy(true)
    , m_ownSize(fileSize)
    , m_epochMSecs(epochMSecs)
    , m_dateMade(false)
    , m_epochKnown(roundTripsExactly(epochMSecs))
{
    registerTypes();
}

MediaItem::~MediaItem()
{
    m_listedIn.ended(this);
}

void MediaItem::registerTypes()
{
    // The change signal names the type as its class sees it; queued
    // connections and signal spies look it up by that name.
    static const int registered = qRegisterMetaType<MediaType>("MediaType");
    Q_UNUSED(registered)
}

QDateTime MediaItem::dateTime() const
{
    if (!m_dateMade) {
        m_dateTime = QDateTime::fromMSecsSinceEpoch(m_epochMSecs);
        m_dateMade = true;
    }
    return m_dateTime;
}

qint64 MediaItem::epochFromDate() const
{
    m_epochMSecs = dateTime().toMSecsSinceEpoch();
    m_epochKnown = true;
    return m_epochMSecs;
}

bool MediaItem::update_dateTime(QDateTime dateTime)
{
    if (this->dateTime() == dateTime)
        return false;
    m_dateTime = dateTime;
    m_dateMade = true;
    m_epochKnown = false;
    announceDateTime();
    return true;
}

// Only a listener of the signal makes the local date of an instant: that
// asks the time zone.
void MediaItem::announceDateTime()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&MediaItem::dateTimeChanged)))
        emit dateTimeChanged(dateTime());
    LV_REPORT_LISTED_CHANGE(MediaItem::dateTimeChanged)
}

// A copy of a file of the camera's list (a queue entry's) takes the instant
// the camera sent, without making the local date, which asks the time zone.
bool MediaItem::takeDateOf(const MediaItem &source)
{
    if (!source.m_epochKnown)
        return update_dateTime(source.dateTime());
    if (m_epochKnown && m_epochMSecs == source.m_epochMSecs)
        return false;
    m_epochMSecs = source.m_epochMSecs;
    m_epochKnown = true;
    m_dateTime = source.m_dateTime;
    m_dateMade = source.m_dateMade;
    announceDateTime();
    return true;
}

uint MediaItem::combinedKey(const QStringList &parts)
{
    uint key = 0;
    for (const QString &part : parts)
        key = addKeyPart(key, QStringView(part));
    return key;
}

namespace {

uint combine(uint key, quint32 partHash)
{
    return key ^ ((key << 6) + (key >> 2) + partHash + 2654435769u);
}

} // namespace

uint MediaItem::addKeyPart(uint key, QStringView part)
{
    quint32 textHash = 0;
    for (const QChar c : part)
        textHash = 31 * textHash + c.unicode();
    return combine(key, textHash);
}

uint MediaItem::addKeyPart(uint key, qint64 number)
{
    // The digits of the decimal text, most significant first.
    char digits[20];
    int count = 0;
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    quint32 textHash = number < 0 ? quint32('-') : 0;
    while (count > 0)
        textHash = 31 * textHash + quint32(digits[--count]);
    return combine(key, textHash);
}

bool MediaItem::update_icon(QImage icon)
{
    const QImage held = DisplayThumbnail::fitted(icon);
    if (m_icon == held)
        return false;
    m_icon = held;
    emit iconChanged(m_icon);
    LV_REPORT_LISTED_CHANGE(MediaItem::iconChanged)
    return true;
}

bool MediaItem::update_ownSize(qlonglong ownSize)
{
    if (m_ownSize == ownSize)
        return false;
    m_ownSize = ownSize;
    emit ownSizeChanged(m_ownSize);
    LV_REPORT_LISTED_CHANGE(MediaItem::ownSizeChanged)
    ownSizeWasSet();
    return true;
}

// The very text QString::number(double(float(size) / 1048576), 'f', 2) gives
// for a positive size, written out: a large card names thousands of files at
// once. The float of a whole number of bytes is a whole number too, so the
// quotient is exact and rounds half up as Qt does.
int MediaItem::writeMegabytes(char *text, qint64 size)
{
    const quint64 bytes = quint64(float(size));
    unsigned __int128 hundredths = static_cast<unsigned __int128>(bytes) * 100u;
    const quint64 rest = quint64(hundredths & 0xfffff);
    hundredths >>= 20;
    if (rest >= 0x80000)
        ++hundredths;
    char digits[44];
    int count = 0;
    do {
        digits[count++] = char('0' + int(hundredths % 10));
        hundredths /= 10;
    } while (hundredths);
    while (count < 3)
        digits[count++] = '0';
    int length = 0;
    while (count > 2)
        text[length++] = digits[--count];
    text[length++] = '.';
    text[length++] = digits[1];
    text[length++] = digits[0];
    return length;
}

QString MediaItem::megabytesText(qint64 size)
{
    char text[48];
    return QString::fromLatin1(text, writeMegabytes(text, size));
}

MediaItem *MediaItem::clone(MediaItem *target)
{
    if (!target) {
        qDebug() << "MediaItem::clone is nullptr";
        return target;
    }
    target->takeDateOf(*this);
    target->update_fileSize(m_fileSize);
    target->update_ownSize(m_ownSize);
    target->update_mediaType(m_mediaType);
    target->update_readableName(m_readableName);
    target->update_duration(m_duration);
    target->update_icon(m_icon);
    return target;
}

uint MediaItem::hashKey()
{
    uint key = addKeyPart(0, QStringView(m_readableName));
    key = addKeyPart(key, epochMSecs());
    key = addKeyPart(key, qint64(m_fileSize));
    return addKeyPart(key, qint64(m_mediaType));
}

QString MediaItem::getReadablename(bool full)
{
    Q_UNUSED(full)
    return m_readableName;
}

QString MediaItem::getInformationText()
{
    QString text;
    QTextStream stream(&text);
    stream << tr("Name") << ": " << getReadablename(false) << "\n";
    stream << tr("Date") << ": " << dateTime().toString(Qt::TextDate) << "\n";
    // A list figure that is not the file's own size is not shown as one.
    if (m_ownSize > 0)
        stream << tr("Size") << ": " << megabytesText(m_ownSize) << " MB\n";
    // Nothing reads a video's length from the camera yet: a length of 0 is
    // one not known, and a figure of zeros would pass for the video's own.
    if (m_mediaType == MT_Video && m_duration > 0) {
        auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
        stream << tr("Duration") << ": "
               << QStringLiteral("%1:%2:%3.%4")
                      .arg(twoDigits(m_duration / 3600), twoDigits((m_duration % 3600) / 60),
                           twoDigits(m_duration % 60), QStringLiteral("%1").arg(0, 3, 10, QLatin1Char('0')));
    }
    stream.flush();
    return text;
}
