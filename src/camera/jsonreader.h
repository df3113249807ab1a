#pragma once

#include <QByteArray>
#include <QJsonDocument>

// Reads JSON that comes from outside the program: a camera's reply, a file a
// user was sent. Qt 5.15 loses the memory of a repeated key's earlier value
// when that value is an object or an array, so a camera that repeats such a
// key would cost memory on every poll. Those earlier members are taken out
// of the text before Qt reads it; Qt keeps the last of a repeated key
// anyway, so the document read is the same.
namespace JsonReader {

QJsonDocument parse(const QByteArray &json, QJsonParseError *error);

// The text without the earlier members of every repeated key whose value is
// an object or an array; the very same bytes when there are none. Text that
// is not JSON is given back as it is, for Qt to report.
QByteArray withoutLostMembers(const QByteArray &json);

// Whether that scan gets through the text; false only for text that is not
// JSON (a string or a bracket left open, brackets crossed, a repeated key
// with no comma before it).
bool scansAsJson(const QByteArray &json);

} // namespace JsonReader
