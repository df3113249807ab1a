/*
 * Turns the JSON text of a camera's media list into flat vectors of folders and entries, in one
 * forward pass over a streaming reader. Control goes down from read() through a folder to its
 * entries, and values are gathered before they are judged, as JSON keys may come in any order. The
 * folders share one entry vector in which each holds an index range, so entries must be appended
 * folder by folder. Odd values are tolerated and read as 0 or empty text, but a syntax error
 * empties the whole result.
 */
#include "media/gopromedialist.h"

#include "camera/jsonstreamreader.h"

#include <QByteArray>

#include <cstring>

namespace {

using Reader = JsonStreamReader;

// The last value of one key of an entry; a container or a missing key
// counts as neither text nor number.
struct Value
{
    Reader::Type type = Reader::Invalid;
    Reader::Text text;
    Reader::NumberValue number;
    bool boolean = false;

    // Takes the value under the reader, whatever its type. `type` says which member holds it, so
    // after a repeated key the members of an earlier value may linger but are not looked at.
    void read(Reader &reader)
    {
        type = reader.peek();
        switch (type) {
        case Reader::String:
            reader.readString(&text);
            break;
        case Reader::Number:
            reader.readNumber(&number);
            break;
        case Reader::Bool:
            reader.readBool(&boolean);
            break;
        case Reader::Null:
            reader.readNull();
            break;
        default:
            // Left to the reader to check and skip.
            type = Reader::Invalid;
            break;
        }
    }

    qint64 toNumber() const
    {
        switch (type) {
        case Reader::String: {
            // Plain decimal digits, as cameras write them, straight from the text.
            if (!text.escaped && text.size > 0 && text.size <= 18) {
                // Eighteen digits stay below the qint64 limit of about 9.2e18, so this loop cannot
                // overflow.
                qint64 value = 0;
                int at = 0;
                for (; at < text.size; ++at) {
                    const char c = text.data[at];
                    if (c < '0' || c > '9')
                        break;
                    value = value * 10 + (c - '0');
                }
                // A stop before the end means a character that is no digit: the partial value is
                // dropped and decimalOf() reads the whole text anew.
                if (at == text.size)
                    return value;
            }
            return GoProMediaList::decimalOf(text.toString());
        }
        case Reader::Number:
            return GoProMediaList::numberOfDouble(number.toDouble());
        case Reader::Bool:
            return boolean ? 1 : 0;
        default:
            return 0;
        }
    }

    QString toText() const
    {
        if (type == Reader::String)
            return text.toString();
        // A number passes through toNumber() first, so 12.7 becomes "12". Booleans, null and
        // containers give an empty string.
        if (type == Reader::Number)
            return QString::number(toNumber());
        return QString();
    }
};

// The values index the arrays in readEntry() and the names in entryKey(), so their order must
// match there. EntryKeys stays last, as it is the count.
enum EntryKey { NameKey, SizeKey, TimeKey, SingleKey, FirstKey, LastKey, GroupKey, RawKey, EntryKeys };

int entryKey(const Reader::Text &key)
{
    if (!key.escaped) {
        // Most keys of an entry are none of these: told apart by size first.
        const char *k = key.data;
        switch (key.size) {
        case 1:
            switch (k[0]) {
            case 'n':
                return NameKey;
            case 's':
                return SizeKey;
            case 'b':
                return FirstKey;
            case 'l':
                return LastKey;
            case 'g':
                return GroupKey;
            default:
                return -1;
            }
        case 2:
            return k[0] == 'l' && k[1] == 's' ? SingleKey : -1;
        case 3:
            if (k[0] == 'r')
                return k[1] == 'a' && k[2] == 'w' ? RawKey : -1;
            return k[0] == 'm' && k[1] == 'o' && k[2] == 'd' ? TimeKey : -1;
        default:
            return -1;
        }
    }
    // An escaped key cannot be compared byte by byte, so it is matched through the reader's own
    // comparison. The order is that of EntryKey, as the index found is the result.
    static const char *const names[EntryKeys] = { "n", "s", "mod", "ls", "b", "l", "g", "raw" };
    for (int i = 0; i < EntryKeys; ++i) {
        if (key.equals(names[i], int(std::strlen(names[i]))))
            return i;
    }
    return -1;
}

// Checked before anything counts the photos, so that absurd ends can
// neither overflow a count nor make a loop that never ends.
bool isImplausibleGroup(const GoProMediaList::Entry &entry)
{
    // The sign of `first` is tested before the subtraction, which with two ends of at least 0
    // cannot overflow. 0 to 9999 passes and 0 to 10000 is refused; a reversed range passes too and
    // counts as no files.
    return entry.first <= entry.last && (entry.first < 0 || entry.last - entry.first >= GoProMediaList::MaxGroupPhotos);
}

void readEntry(Reader &reader, QVector<GoProMediaList::Entry> &entries, QStringList &refusedGroups)
{
    // Values are collected first and judged after the object ends, because the kind of the entry
    // depends on which keys are there, not on their order.
    Value values[EntryKeys];
    bool present[EntryKeys] = {};
    reader.readObject([&](const Reader::Text &key) {
        const int which = entryKey(key);
        if (which < 0)
            return;
        present[which] = true;
        values[which].read(reader);
    });
    if (reader.hasError())
        return;
    GoProMediaList::Entry entry;
    // "ls" makes a single file even beside "b"; without "ls", a "b" makes a group. So "n" with "s"
    // is a single file, "n" with "b" and "l" a group, and an entry with none of "ls", "b" and "n"
    // is dropped.
    if (present[SingleKey] || (!present[FirstKey] && present[NameKey])) {
        entry.kind = GoProMediaList::Entry::Single;
        entry.size = values[SizeKey].toNumber();
        entry.seconds = values[TimeKey].toNumber();
        if (present[RawKey])
            entry.raw = values[RawKey].toNumber() != 0 ? GoProMediaList::Entry::RawShot : GoProMediaList::Entry::RawNone;
    } else if (present[FirstKey]) {
        entry.kind = GoProMediaList::Entry::Group;
        entry.first = values[FirstKey].toNumber();
        entry.last = values[LastKey].toNumber();
        entry.group = values[GroupKey].toNumber();
        entry.size = values[SizeKey].toNumber();
        entry.seconds = values[TimeKey].toNumber();
    } else {
        return;
    }
    entry.name = values[NameKey].toText();
    if (entry.kind == GoProMediaList::Entry::Group && isImplausibleGroup(entry)) {
        refusedGroups.append(entry.name);
        return;
    }
    entries.append(entry);
}

void readFolder(Reader &reader, GoProMediaList::List &list)
{
    GoProMediaList::Folder folder;
    // The entries of this folder start where those of the folders before it end.
    folder.firstEntry = list.entries.size();
    Value directory;
    QStringList refused;
    reader.readObject([&](const Reader::Text &key) {
        if (key.equals("d")) {
            directory = Value();
            directory.read(reader);
        } else if (key.equals("fs")) {
            // Only the last "fs" of a folder counts.
            list.entries.resize(folder.firstEntry);
            folder.listed = 0;
            if (reader.peek() != Reader::Array)
                return;
            refused.clear();
            reader.readArray([&] {
                // Counted before the type is looked at, so elements that give no entry are counted
                // as well.
                ++folder.listed;
                if (reader.peek() == Reader::Object)
                    readEntry(reader, list.entries, refused);
            });
        }
    });
    folder.endEntry = list.entries.size();
    // The folder's name is taken after the object has ended, as "d" may follow "fs". For the same
    // reason the refused groups get their folder prefix only below.
    folder.directory = directory.toText();
    list.folders.append(folder);
    for (const QString &name : qAsConst(refused))
        list.refusedGroups.append(folder.directory + QLatin1Char('/') + name);
}

} // namespace

namespace GoProMediaList {

bool Entry::operator==(const Entry &other) const
{
    return kind == other.kind && name == other.name && size == other.size && seconds == other.seconds
           && first == other.first && last == other.last && group == other.group && raw == other.raw;
}

bool Folder::operator==(const Folder &other) const
{
    return directory == other.directory && firstEntry == other.firstEntry && endEntry == other.endEntry
           && listed == other.listed;
}

int List::listed() const
{
    int count = 0;
    for (const Folder &folder : folders)
        count += folder.listed;
    return count;
}

qint64 List::files() const
{
    qint64 count = 0;
    // The count includes both ends: 1 to 30 is 30 files. A reversed group such as 5 to 3 would
    // give -1 and is held at 0.
    for (const Entry &entry : entries)
        count += entry.kind == Entry::Group ? qMax<qint64>(0, entry.last - entry.first + 1) : 1;
    return count;
}

void List::clear()
{
    folders.clear();
    entries.clear();
    refusedGroups.clear();
    cardId.clear();
}

bool List::operator==(const List &other) const
{
    return folders == other.folders && entries == other.entries && refusedGroups == other.refusedGroups
           && cardId == other.cardId;
}

// Plain decimal digits are read here; anything else (signs, spaces,
// overlong numbers) goes through QString's own reading.
qint64 decimalOf(const QString &text)
{
    const int size = text.size();
    if (size > 0 && size <= 18) {
        qint64 number = 0;
        const QChar *digits = text.constData();
        int at = 0;
        for (; at < size; ++at) {
            const ushort c = digits[at].unicode();
            if (c < '0' || c > '9')
                break;
            number = number * 10 + (c - '0');
        }
        if (at == size)
            return number;
    }
    // Reads " -5 " as -5. Text that is no number, or one too large for 64 bits, gives 0.
    return text.trimmed().toLongLong();
}

qint64 numberOfDouble(double number)
{
    // Beyond what a 64-bit number holds the value is nonsense anyway.
    if (number >= 9.2e18 || number <= -9.2e18)
        return 0;
    // The cast drops the fraction: 3.9 becomes 3 and -3.9 becomes -3.
    return qint64(number);
}

bool read(const QByteArray &json, List *list, QString *error)
{
    // Emptied first, so nothing of an earlier reading survives on any way out.
    list->clear();
    Reader reader(json);
    const bool object = reader.atDocument() && reader.peek() == Reader::Object;
    // Only the last "media" counts, and the last "id".
    Reader::Type media = Reader::Invalid;
    // Held apart from the list until the end, because the clear() at "media" would wipe an id that
    // came before it.
    Value cardId;
    if (object) {
        reader.readObject([&](const Reader::Text &key) {
            if (key.equals("id")) {
                cardId = Value();
                cardId.read(reader);
                return;
            }
            if (!key.equals("media"))
                return;
            list->clear();
            media = reader.peek();
            if (media != Reader::Array)
                return;
            reader.readArray([&] {
                if (reader.peek() == Reader::Object)
                    readFolder(reader, *list);
            });
        });
    }
    // The outcome of the whole pass is known only here. Folders read before an error are thrown
    // away, so a caller does not see half a card.
    if (!reader.finish()) {
        list->clear();
        if (error)
            *error = QStringLiteral("%1 at %2").arg(reader.errorString()).arg(reader.errorOffset());
        return false;
    }
    // A reply of another shape would read as an empty card.
    if (!object || media != Reader::Array) {
        list->clear();
        if (error)
            *error = !object ? QStringLiteral("the reply is not a media list")
                     : media == Reader::Invalid ? QStringLiteral("the reply has no \"media\" list")
                                                : QStringLiteral("its \"media\" is not a list");
        return false;
    }
    list->cardId = cardId.toText();
    return true;
}

} // namespace GoProMediaList
