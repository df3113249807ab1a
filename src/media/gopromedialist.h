#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QByteArray;

// The GoPro media list reply read into plain entries, before any item is
// made: a reply that cannot be read as a whole gives no entry at all.
namespace GoProMediaList {

// One file entry of a folder, with its values as the camera's keys give
// them: numbers sent as JSON numbers or as decimal text, a missing key as 0
// or "".
struct Entry
{
    enum Kind { Single, Group };
    Kind kind = Single;
    QString name;    // "n"
    qint64 size = 0; // "s": the file's bytes, or the whole group's
    qint64 seconds = 0; // "mod"
    // A group's photos, first to last, and its number ("b", "l", "g").
    qint64 first = 0;
    qint64 last = 0;
    qint64 group = 0;
    // "raw" of a single photo: whether the camera says it shot a RAW twin
    // with it. Lists of older firmware leave the key out.
    enum RawMark { RawUnsaid, RawNone, RawShot };
    RawMark raw = RawUnsaid;

    bool operator==(const Entry &other) const;
    bool operator!=(const Entry &other) const { return !(*this == other); }
};

struct Folder
{
    QString directory; // "d"
    // Its entries in List::entries, and how many elements its "fs" held.
    int firstEntry = 0;
    int endEntry = 0;
    int listed = 0;

    bool operator==(const Folder &other) const;
    bool operator!=(const Folder &other) const { return !(*this == other); }
};

// The camera numbers the photos of a group with four digits; a group
// claiming more is not a real one.
constexpr qint64 MaxGroupPhotos = 10000;

struct List
{
    QVector<Folder> folders;
    QVector<Entry> entries;
    // Groups left out for a count no card holds, as "folder/name".
    QStringList refusedGroups;
    // The card's own id ("id"), which another card in the camera does not
    // share; empty where the list gives none.
    QString cardId;

    // The elements of all the folders' "fs", entries or not.
    int listed() const;
    // The files the entries stand for: a single entry one, a group each of
    // its photos (their RAW twins left out).
    qint64 files() const;
    void clear();
    bool operator==(const List &other) const;
    bool operator!=(const List &other) const { return !(*this == other); }
};

// Cameras send numbers as JSON numbers or as decimal text; anything else
// reads as 0.
qint64 decimalOf(const QString &text);
qint64 numberOfDouble(double number);

// False, with the reason in `error`, when the reply is not JSON or not a
// list of the camera's media (no object, or its "media" not an array);
// `list` is then empty.
bool read(const QByteArray &json, List *list, QString *error = nullptr);

} // namespace GoProMediaList
