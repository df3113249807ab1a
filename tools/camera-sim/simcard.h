#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// The camera's memory card: folders such as "100GOPRO" holding photos,
// videos, burst groups and companion files (.GPR RAW twins, .LRV low-res
// videos, .THM thumbnails). Files come from a folder on disk or are added in
// memory; deleting only forgets them, the folder on disk is never changed.
class SimCard
{
public:
    struct File
    {
        QString directory;    // "100GOPRO"
        QString name;         // "GOPR0001.JPG"
        qint64 size = 0;
        qint64 modified = 0;  // seconds since the epoch
        QString diskPath;     // empty: `content` holds the bytes
        QByteArray content;
        bool generated = false; // bytes made on demand from the name (files larger than memory)
    };

    // How the media list is written: cameras send numbers as decimal text or
    // as JSON numbers, and some put text before the JSON.
    struct ListStyle
    {
        bool jsonNumbers = false;
        QByteArray prefix;
        // A photo with a RAW twin is marked "raw":"1", as HERO5-and-later
        // firmware does; older firmware lists nothing of it.
        bool rawMarks = true;
    };

    // Reads <dir>/DCIM/<folder>/* (or <dir>/<folder>/* when there is no DCIM).
    bool load(const QString &dir, QString *error);
    void addFile(const QString &directory, const QString &name, const QByteArray &content, qint64 modified);
    // A file of any size whose bytes are made when read.
    void addGeneratedFile(const QString &directory, const QString &name, qint64 size, qint64 modified);
    // Groups of these numbers are listed as time-lapse groups instead of bursts.
    void markTimeLapse(int group) { m_timeLapseGroups.insert(group); }
    void setListStyle(const ListStyle &style) { m_style = style; }
    ListStyle listStyle() const { return m_style; }
    const File *find(const QString &directory, const QString &name) const;
    bool remove(const QString &directory, const QString &name);
    // Removes the newest listed file (with its companions); false when the card is empty.
    bool removeLast();
    void clear();
    QList<File> files() const;

    // The reply of "/gp/gpMediaList": folders in name order, burst runs joined
    // into one group entry, companion files not listed, under the card's id.
    QByteArray mediaListJson() const;
    // What the list names the card by; another card in the camera (a swap)
    // has another id. Empty: the list names none, as some firmware does.
    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    int photoCount() const;
    int videoCount() const;
    qint64 usedBytes() const;
    QByteArray fileBytes(const File &file, qint64 offset, qint64 length) const;
    // A small JPEG thumbnail: a listed photo scaled down, a video's .THM, or a plain picture.
    QByteArray thumbnail(const QString &directory, const QString &name) const;

    // Next free "GOPRnnnn" number and the folder new captures go to.
    QString nextName(const QString &extension) const;
    QString captureFolder() const;
    // Burst names of a new group: G<group><index>.JPG.
    int nextGroupNumber() const;

    static bool isCompanion(const QString &name);
    static bool isPhoto(const QString &name);
    static bool isVideo(const QString &name);
    // Group and index of a burst member name ("G0120003.JPG" or "GP120003.JPG"), false otherwise.
    static bool burstMember(const QString &name, int *group, int *index, bool *gpForm);

    struct GenerateOptions
    {
        int photos = 3;
        int videos = 2;
        int burstPhotos = 3;
        bool rawTwin = true;
        bool realVideos = true;   // short H.264 files made with ffmpeg; placeholders otherwise
        qint64 firstModified = 1500000000;
    };
    // Writes a small card into <dir>/DCIM; returns false with a message on failure.
    static bool generate(const QString &dir, const GenerateOptions &options, QString *error);
    static QByteArray makeJpeg(int width, int height, int seed);
    // The bytes of a generated file at [offset, offset + length).
    static QByteArray generatedBytes(const QString &name, qint64 offset, qint64 length);

    // Fills a card in memory with `files` listed files in folders of at most
    // 1000: single photos, some with RAW twins, burst and time-lapse groups
    // whose photos differ in size, videos and, among them, chaptered videos
    // past 4 GB. Quick enough for benchmarks of 10,000 files.
    void generateInMemory(int files, qint64 firstModified = 1500000000);

private:
    QMap<QString, QMap<QString, File>> m_folders;
    mutable QMap<QString, QByteArray> m_thumbnails;
    QSet<int> m_timeLapseGroups;
    ListStyle m_style;
    QString m_id = QStringLiteral("2471906476347916066");
};
