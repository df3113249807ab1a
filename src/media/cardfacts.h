#pragma once

#include <QHash>
#include <QString>

class MediaItem;

// A camera file as a decision about it saw it: where it is on the card, and
// the size and time the camera's list gave for it, as its item keys them
// (a group photo's share of its group, a RAW twin's borrowed ones of its
// photo). A file of the same name on another card, or one the camera wrote
// under a freed name, is another file.
struct CameraFileIdentity
{
    QString directory;
    QString filename;
    qint64 size = 0;
    qint64 epochMSecs = 0;

    // Of a camera file's item; an empty identity for any other item.
    static CameraFileIdentity of(MediaItem* media);
    bool isEmpty() const { return filename.isEmpty(); }
    // One text for the whole identity, to find it by.
    QString key() const;
    QString path() const { return directory + QLatin1Char('/') + filename; }
};

// What the camera's list says of its card now: every file it stands for,
// each group photo and each RAW twin it marks, by folder and name. Read
// right before deletes go, so that a delete reaches only the file it was
// decided on: the camera deletes whatever holds the name now.
class CardFacts
{
public:
    enum class Verdict { Same, Changed, Gone };

    struct File
    {
        qint64 size = 0;
        qint64 epochMSecs = 0;
        // A photo the list marks as shot with a RAW twin, which it lists
        // too; a twin the list does not mark is only inferred from its
        // photo, for twins a probe found.
        bool rawTwinShot = false;
        bool inferred = false;
    };

    QString cardId;

    void add(const QString& directory, const QString& filename, const File& file);
    const File* find(const QString& directory, const QString& filename) const;
    int size() const { return int(m_files.size()); }
    // Whether the file under the identity's name is the one it names.
    Verdict judge(const CameraFileIdentity& identity) const;

private:
    QHash<QString, File> m_files;
};
