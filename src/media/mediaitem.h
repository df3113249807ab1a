#pragma once

#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/reportedobjectlistmodel.h"

#include <QDateTime>
#include <QImage>
#include <QMetaMethod>
#include <QStringList>
#include <QVarLengthArray>

#include <type_traits>

// One photo or video on a camera's card as the lists and the download queue
// see it. The camera's own item classes know where the file lives and how it
// is fetched.
class MediaItem : public QObject
{
    Q_OBJECT
public:
    enum MediaType { MT_Photo = 0, MT_Video = 1, MT_Unkown = 2 };
    Q_ENUM(MediaType)

private:
    LV_LISTED_READONLY_PROPERTY(QString, readableName)
    LV_LISTED_READONLY_PROPERTY(MediaType, mediaType)
    // The size the camera's list gave. It names the item's stored thumbnail
    // (see hashKey) and so stays as listed, even where it is not the file's
    // own size: a photo of a group is listed with its share of the group's
    // total, a RAW twin with the size of its photo.
    LV_LISTED_READONLY_PROPERTY(qlonglong, fileSize)
    // The file's own size in bytes, 0 while it is not known. It is what the
    // item shows and is sorted by, and what a download of it must come to.
    Q_PROPERTY(qlonglong ownSize READ ownSize NOTIFY ownSizeChanged)
    // Items of a camera's list keep the instant the camera sent and make the
    // local date only when it is asked for: converting to local time costs a
    // look-up of the system's time zone, which made most of the time of
    // reading a long list.
    Q_PROPERTY(QDateTime dateTime READ dateTime NOTIFY dateTimeChanged)
    // Held at the size the grids show it (see DisplayThumbnail).
    Q_PROPERTY(QImage icon READ icon NOTIFY iconChanged)
    LV_LISTED_READONLY_PROPERTY(int, duration)
    LV_LISTED_READONLY_PROPERTY(bool, supportsUrlCopy)
    LV_LISTED_WRITABLE_PROPERTY(bool, checked)

public:
    MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, const QDateTime &dateTime,
              QObject *parent = nullptr);
    // An item dated in local time at an instant given as milliseconds since
    // the epoch, as a camera's media list gives it.
    MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, qint64 epochMSecs,
              QObject *parent = nullptr);
    // Leaves the lists holding it while it is still a MediaItem.
    ~MediaItem() override;

    // Folds texts into the 32-bit key that names stored thumbnails. Thumbnails
    // saved by earlier runs are found only while this stays exactly as it is.
    static uint combinedKey(const QStringList &parts);

    QImage icon() const { return m_icon; }
    qlonglong ownSize() const { return m_ownSize; }
    QDateTime dateTime() const;
    // The date as milliseconds since the epoch, as the key and the date
    // order use it.
    qint64 epochMSecs() const { return m_epochKnown ? m_epochMSecs : epochFromDate(); }

    // The key's combining step, fed one part at a time; a number part is its
    // decimal text, folded without making the text.
    static uint addKeyPart(uint key, QStringView part);
    static uint addKeyPart(uint key, qint64 number);

    // A size in megabytes with two decimals, as the items show it.
    static QString megabytesText(qint64 size);

public Q_SLOTS:
    bool update_dateTime(QDateTime dateTime);
    // The date of source, as the instant it holds where it has one.
    bool takeDateOf(const MediaItem &source);
    // Keeps the picture scaled down to the grids' thumbnail size.
    bool update_icon(QImage icon);
    bool update_ownSize(qlonglong ownSize);
    // Copies the values a copy of the file needs into target; the selection
    // mark and the URL-copy flag stay the target's own.
    virtual MediaItem *clone(MediaItem *target);
    virtual uint hashKey();
    virtual QString getUrl() = 0;
    virtual QString getReadablename(bool full);
    virtual QString getInformationText();

Q_SIGNALS:
    void dateTimeChanged(QDateTime dateTime);
    void iconChanged(QImage icon);
    void ownSizeChanged(qlonglong ownSize);

protected:
    // Every change signal of a listed item reaches its lists this way (see
    // LV_REPORT_LISTED_CHANGE) instead of through a connection of its own for
    // each list and property.
    void reportChange(int signalIndex) { m_listedIn.changed(this, signalIndex); }
    bool isListed() const { return m_listedIn.any(); }
    // Runs after the own size changed, for items whose caption shows it.
    virtual void ownSizeWasSet() {}
    // Writes the text of megabytesText into text (at least 48 characters)
    // without the general conversion of doubles; returns its length.
    static int writeMegabytes(char *text, qint64 size);

private:
    template <class>
    friend class ReportedObjectListModel;
    static void registerTypes();
    qint64 epochFromDate() const;
    // Tells the listeners and lists of a new date.
    void announceDateTime();

    // The lists that show this item; nearly always one.
    ListedIn<MediaItem> m_listedIn;

    QImage m_icon;
    qlonglong m_ownSize = 0;
    // The date as given, or made from m_epochMSecs when first asked for.
    mutable QDateTime m_dateTime;
    mutable qint64 m_epochMSecs = 0;
    mutable bool m_dateMade = true;
    mutable bool m_epochKnown = false;
};

Q_DECLARE_METATYPE(MediaItem::MediaType)
