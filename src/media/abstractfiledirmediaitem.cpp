/*
 * Gives a camera file its name, and derives from it the media type, the readable name and,
 * together with other fields, a key. An item starts nameless and of unknown type;
 * update_filename() completes it, working out type and readable name before the change is
 * announced. The size in the readable name is the own size, and the text is rebuilt when either
 * the name or that size changes. While a media list holds the item in its key table, the two point
 * at each other, and the destructor undoes that link.
 */
#include "media/abstractfiledirmediaitem.h"

#include "camera/abstractcamera.h"
#include "media/cameramedialist.h"

#include <QDebug>

#include <algorithm>
#include <utility>

AbstractFileDirMediaItem::AbstractFileDirMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent)
    : MediaItem(QString(), MT_Unkown, fileSize, dateTime, parent)
    , m_port(80)
{
    update_supportsUrlCopy(true);
}

AbstractFileDirMediaItem::AbstractFileDirMediaItem(qint64 fileSize, qint64 epochMSecs, QObject *parent)
    : MediaItem(QString(), MT_Unkown, fileSize, epochMSecs, parent)
    , m_port(80)
{
    update_supportsUrlCopy(true);
}

AbstractFileDirMediaItem::~AbstractFileDirMediaItem()
{
    // The table holds a plain pointer to this item, which would dangle if it were not taken out
    // here.
    if (m_keyTable)
        m_keyTable->forget(this);
}

AbstractMediaManager* AbstractFileDirMediaItem::mediaManager() const
{
    return m_keyTable ? m_keyTable->manager() : nullptr;
}

bool AbstractFileDirMediaItem::update_filename(QString filename)
{
    if (m_filename == filename)
        return false;
    m_filename = filename;
    // Before anyone else hears of the name, so that listeners of the name
    // already see the type and the readable name that belong to it.
    filenameWasSet();
    emit filenameChanged(m_filename);
    LV_REPORT_LISTED_CHANGE(AbstractFileDirMediaItem::filenameChanged)
    return true;
}

QString AbstractFileDirMediaItem::encodedPathSegment(const QString &text)
{
    // The result is pure ASCII, so Latin-1 loses nothing. The separators "/" and "?" are encoded
    // too: "a/b?c" becomes "a%2Fb%3Fc".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

MediaItem *AbstractFileDirMediaItem::clone(MediaItem *target)
{
    // A null target or one of another class is handed back untouched. The copy gets the listed
    // sizes but not the key table, table key or thumbnail state, so it is not tied to the list
    // that holds the original.
    auto *item = qobject_cast<AbstractFileDirMediaItem *>(target);
    if (!item) {
        qDebug() << "FileDirMediaItem::clone is nullptr";
        return target;
    }
    MediaItem::clone(item);
    item->update_filename(m_filename);
    item->update_directory(m_directory);
    item->update_ip(m_ip);
    item->update_port(m_port);
    item->m_listedExactSize = m_listedExactSize;
    item->m_listedSizeBound = m_listedSizeBound;
    return item;
}

uint AbstractFileDirMediaItem::hashKey()
{
    // Parts are mixed in a fixed order, each on top of the key so far. The key shifts when the
    // name, folder, date, file size or media type changes, so these should be settled before it is
    // used for a lookup; address and port play no part.
    uint key = addKeyPart(0, QStringView(m_filename));
    key = addKeyPart(key, QStringView(m_directory));
    key = addKeyPart(key, epochMSecs());
    key = addKeyPart(key, qint64(fileSize()));
    return addKeyPart(key, qint64(mediaType()));
}

QString AbstractFileDirMediaItem::getReadablename(bool full)
{
    return full ? readableName() : m_filename;
}

void AbstractFileDirMediaItem::updateMediaType()
{
    // No other character folds to the letters of these endings, so an
    // ending of ASCII characters is compared as ASCII.
    QLatin1Char lowered[4] = { QLatin1Char(0), QLatin1Char(0), QLatin1Char(0), QLatin1Char(0) };
    // A name shorter than four characters also takes the slower comparison, where it matches none
    // of the endings. For "GOPR0012.JPG" the array ends up holding ".jpg". Comparing that avoids a
    // case-folding search for each ending.
    bool ascii = m_filename.size() >= 4;
    for (int i = 0; ascii && i < 4; ++i) {
        const ushort c = m_filename.at(m_filename.size() - 4 + i).unicode();
        ascii = c < 0x80;
        lowered[i] = QLatin1Char(char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    }
    auto endsWith = [this, ascii, &lowered](const char *ending) {
        if (!ascii)
            return m_filename.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
        for (int i = 0; i < 4; ++i) {
            if (lowered[i].toLatin1() != ending[i])
                return false;
        }
        return true;
    };
    // A name with some other ending leaves the type as it was.
    if (endsWith(".jpg") || endsWith(".gpr"))
        update_mediaType(MT_Photo);
    else if (endsWith(".mp4") || endsWith(".lrv") || endsWith(".thm"))
        update_mediaType(MT_Video);
}

void AbstractFileDirMediaItem::filenameWasSet()
{
    updateMediaType();
    showSizeInName();
}

void AbstractFileDirMediaItem::ownSizeWasSet()
{
    // The size may be set before the name, as when an item is being listed. The readable name is
    // then built once, when the name arrives.
    if (!m_filename.isEmpty())
        showSizeInName();
}

void AbstractFileDirMediaItem::showSizeInName()
{
    if (ownSize() <= 0) {
        update_readableName(m_filename);
        return;
    }
    // Written out rather than with arg(): a name holding "%2" stays as it is.
    char size[48];
    const int sizeLength = writeMegabytes(size, ownSize());
    // The 6 is the two characters of " (" plus the four of " MB)". A 5-character name with a
    // 4-character size gives 15, and the writes below fill exactly that, so both texts and this
    // number must change together.
    QString name(m_filename.size() + sizeLength + 6, Qt::Uninitialized);
    QChar *out = std::copy(m_filename.cbegin(), m_filename.cend(), name.begin());
    auto put = [&out](const char *text, int length) {
        for (int i = 0; i < length; ++i)
            *out++ = QLatin1Char(text[i]);
    };
    put(" (", 2);
    put(size, sizeLength);
    put(" MB)", 4);
    update_readableName(std::move(name));
}
