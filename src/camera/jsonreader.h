#pragma once

#include <QByteArray>
#include <QJsonDocument>

// Reads JSON that comes from outside the program: a camera's reply, a file a
// user was sent. A repeated key's last member is the one that counts, as in
// JsonStreamReader. Qt 5.15 does not hold to that: in an object of more than
// a few members it may keep any one of a repeated key's values, and it loses
// the memory of an earlier value that is an object or an array, so a camera
// that repeats such a key would cost memory on every poll. The earlier
// members of every repeated key are therefore taken out of the text before
// Qt reads it.
namespace JsonReader {

QJsonDocument parse(const QByteArray &json, QJsonParseError *error);

// The text without the earlier members of every repeated key; the very same
// bytes when there are none. Text that is not JSON is given back as it is,
// for Qt to report.
QByteArray withoutEarlierRepeats(const QByteArray &json);

// Whether that scan gets through the text; false only for text that is not
// JSON (a string or a bracket left open, brackets crossed, a key with no
// colon after it, a repeated key with no comma before it).
bool scansAsJson(const QByteArray &json);

} // namespace JsonReader
