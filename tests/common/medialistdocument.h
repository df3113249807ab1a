#pragma once

#include "media/gopromedialist.h"

#include <QByteArray>
#include <QJsonDocument>

// How the reference reads its document. Plain lets QJsonDocument::fromJson
// of the text as it is accept or refuse it, and takes what JsonReader::parse
// reads from it, where the last of a repeated key counts (Qt alone may keep
// any one of them in a long object). Qt 5.15 loses the memory of the
// earlier value of a repeated key when that value is a container, which on
// a fuzzer's millions of inputs piles up leak reports for minutes;
// WithoutEarlierRepeats never hands Qt the whole text: it reads through
// JsonReader::parse only, which takes those members out first and, for
// such a text only, leaves whether it is JSON at all to its own check; a
// text its scan cannot get through is not handed to Qt at all (Qt would
// still lose the members of the objects it finished before the fault).
enum class DocumentRoad { Plain, WithoutEarlierRepeats };

// The text read into a document that road's way.
QJsonDocument referenceDocument(const QByteArray &json, DocumentRoad road, QJsonParseError *error);

// The media list read the plain way, through a whole QJsonDocument: what the
// streaming reader must give for every reply.
bool mediaListFromDocument(const QByteArray &json, GoProMediaList::List *list,
                           DocumentRoad road = DocumentRoad::Plain);

// The entries of a list as readable lines, for a failure message.
QByteArray describeMediaList(bool read, const GoProMediaList::List &list);
