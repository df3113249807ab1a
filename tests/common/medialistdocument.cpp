/*
 * Turns the text of a media list reply into a GoProMediaList::List by way of a complete JSON
 * document, and prints such a list as text. referenceDocument() parses by the chosen road,
 * mediaListFromDocument() walks the folders and their files, and numberOf() and textOf() accept
 * values of mixed types. The entries of all folders lie in one array, in which each folder marks
 * its own range.
 */
#include "medialistdocument.h"

#include "camera/jsonreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing member, null, array or object counts as 0.
qint64 numberOf(const QJsonValue &value)
{
    if (value.isString())
        return GoProMediaList::decimalOf(value.toString());
    if (value.isDouble())
        return GoProMediaList::numberOfDouble(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

// A number becomes its digits, so 100 gives "100"; unlike in numberOf(), a bool counts for nothing
// here and gives an empty text.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(numberOf(value));
    return QString();
}

} // namespace

QJsonDocument referenceDocument(const QByteArray &json, DocumentRoad road, QJsonParseError *error)
{
    if (road == DocumentRoad::Plain) {
        // This pass only decides whether Qt takes the text, and fills error if not; its document
        // is thrown away.
        if (QJsonDocument::fromJson(json, error).isNull())
            return QJsonDocument();
        return JsonReader::parse(json, error);
    }
    if (JsonReader::scansAsJson(json))
        return JsonReader::parse(json, error);
    // Nothing has filled error on this path, and mediaListFromDocument() goes by error first, so
    // it is set by hand.
    error->error = QJsonParseError::IllegalValue;
    return QJsonDocument();
}

bool mediaListFromDocument(const QByteArray &json, GoProMediaList::List *list, DocumentRoad road)
{
    list->clear();
    QJsonParseError error;
    const QJsonDocument document = referenceDocument(json, road, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    // An empty "media" array is still a good list, without folders. Each false return comes before
    // the first append, so it leaves the list cleared.
    if (!document.isObject() || !document.object().value(QStringLiteral("media")).isArray())
        return false;
    const QJsonArray folders = document.object().value(QStringLiteral("media")).toArray();
    for (const QJsonValue &folderValue : folders) {
        if (!folderValue.isObject())
            continue;
        const QJsonObject folderObject = folderValue.toObject();
        GoProMediaList::Folder folder;
        folder.directory = textOf(folderObject.value(QStringLiteral("d")));
        // The folder's range runs from here up to, but not including, endEntry: three entries kept
        // after five earlier ones give 5 and 8. Skipped files make the range shorter than listed.
        folder.firstEntry = list->entries.size();
        const QJsonArray files = folderObject.value(QStringLiteral("fs")).toArray();
        folder.listed = files.size();
        for (const QJsonValue &fileValue : files) {
            const QJsonObject file = fileValue.toObject();
            GoProMediaList::Entry entry;
            // "ls" makes a single file even beside "b"; without "ls", "b" makes a group and "n"
            // alone a single file. A file with none of the three, or a value that is no object, is
            // skipped.
            if (file.contains(QStringLiteral("ls"))
                || (!file.contains(QStringLiteral("b")) && file.contains(QStringLiteral("n")))) {
                entry.kind = GoProMediaList::Entry::Single;
                if (file.contains(QStringLiteral("raw")))
                    entry.raw = numberOf(file.value(QStringLiteral("raw"))) != 0 ? GoProMediaList::Entry::RawShot
                                                                                 : GoProMediaList::Entry::RawNone;
            } else if (file.contains(QStringLiteral("b"))) {
                entry.kind = GoProMediaList::Entry::Group;
                entry.first = numberOf(file.value(QStringLiteral("b")));
                entry.last = numberOf(file.value(QStringLiteral("l")));
                entry.group = numberOf(file.value(QStringLiteral("g")));
            } else {
                continue;
            }
            entry.name = textOf(file.value(QStringLiteral("n")));
            entry.size = numberOf(file.value(QStringLiteral("s")));
            entry.seconds = numberOf(file.value(QStringLiteral("mod")));
            // A range holds last - first + 1 photos, so 1 to MaxGroupPhotos just passes and one
            // more is refused. Testing first < 0 before subtracting keeps the difference from
            // overflowing. A range whose last is below its first is not refused and stays as an
            // entry.
            if (entry.kind == GoProMediaList::Entry::Group && entry.first <= entry.last
                && (entry.first < 0 || entry.last - entry.first >= GoProMediaList::MaxGroupPhotos)) {
                list->refusedGroups.append(folder.directory + QLatin1Char('/') + entry.name);
                continue;
            }
            list->entries.append(entry);
        }
        folder.endEntry = list->entries.size();
        list->folders.append(folder);
    }
    list->cardId = textOf(document.object().value(QStringLiteral("id")));
    return true;
}

QByteArray describeMediaList(bool read, const GoProMediaList::List &list)
{
    if (!read)
        return "not read";
    QByteArray text = "card \"" + list.cardId.toUtf8().toPercentEncoding() + "\"\n";
    for (const QString &group : list.refusedGroups)
        text += "refused group " + group.toUtf8().toPercentEncoding() + "\n";
    for (const GoProMediaList::Folder &folder : list.folders) {
        text += "folder \"" + folder.directory.toUtf8().toPercentEncoding() + "\" listed "
                + QByteArray::number(folder.listed) + ":\n";
        for (int at = folder.firstEntry; at < folder.endEntry && at < list.entries.size(); ++at) {
            const GoProMediaList::Entry &e = list.entries.at(at);
            text += QByteArray(e.kind == GoProMediaList::Entry::Single ? "  file " : "  group ")
                    + e.name.toUtf8().toPercentEncoding() + " s=" + QByteArray::number(e.size)
                    + " mod=" + QByteArray::number(e.seconds) + " b=" + QByteArray::number(e.first)
                    + " l=" + QByteArray::number(e.last) + " g=" + QByteArray::number(e.group)
                    + " raw=" + QByteArray::number(int(e.raw)) + "\n";
        }
    }
    return text;
}
