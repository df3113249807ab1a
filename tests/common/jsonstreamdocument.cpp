/*
 * Reads one JSON text twice, through JsonStreamReader into a tree of Node values and as a
 * reference QJsonDocument, and reports the first place where they differ. readNode builds the tree
 * by recursion. streamedDocumentDifference first compares whether each side accepts the text, and
 * only if both do does difference walk the two trees in step. Values are compared by the text that
 * describe gives them, so its two overloads must word equal values alike.
 */
#include "jsonstreamdocument.h"

#include "camera/jsonreader.h"
#include "camera/jsonstreamreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QVariant>
#include <QVector>

namespace {

// The type tells which of the other fields holds the value; the rest keep their defaults.
struct Node
{
    JsonStreamReader::Type type = JsonStreamReader::Invalid;
    QString text;
    JsonStreamReader::NumberValue number;
    bool boolean = false;
    QVector<Node> elements;
    QMap<QString, Node> members;
};

Node readNode(JsonStreamReader &reader)
{
    Node node;
    node.type = reader.peek();
    switch (node.type) {
    case JsonStreamReader::Object:
        reader.readObject([&](const JsonStreamReader::Text &key) {
            const QString name = key.toKey();
            Node value = readNode(reader);
            // QMap::insert replaces an earlier value, so {"a":1,"a":2} leaves a single member with
            // 2.
            node.members.insert(name, value);
        });
        break;
    case JsonStreamReader::Array:
        reader.readArray([&] { node.elements.append(readNode(reader)); });
        break;
    case JsonStreamReader::String: {
        JsonStreamReader::Text text;
        reader.readString(&text);
        node.text = text.toString();
        break;
    }
    case JsonStreamReader::Number:
        reader.readNumber(&node.number);
        break;
    case JsonStreamReader::Bool:
        reader.readBool(&node.boolean);
        break;
    case JsonStreamReader::Null:
        reader.readNull();
        break;
    case JsonStreamReader::Invalid:
        reader.skipValue();
        break;
    }
    return node;
}

// Declared ahead because the Node overload hands its doubles to this one.
QByteArray describe(const QJsonValue &value);

// Qt 5.15 cannot look up a key that holds a NUL character, and takes two
// such keys of one length for the same key when they agree up to the NUL;
// keys without one are never touched by them. Those keys are left out.
bool comparable(const QString &key)
{
    return !key.contains(QChar(0));
}

template <typename Keys>
int comparableKeys(const Keys &keys)
{
    // Both sides are counted by the same rule: an object with one ordinary key and one holding a
    // NUL counts as 1.
    int count = 0;
    for (const QString &key : keys)
        count += comparable(key) ? 1 : 0;
    return count;
}

QByteArray describe(const Node &node)
{
    switch (node.type) {
    case JsonStreamReader::String:
        // Percent encoding keeps spaces and control characters visible in the report: a b becomes
        // a%20b.
        return "\"" + node.text.toUtf8().toPercentEncoding() + "\"";
    case JsonStreamReader::Number:
        // A double is seen through a QJsonValue, as the document's are.
        return node.number.isInteger ? "integer " + QByteArray::number(node.number.integer)
                                     : describe(QJsonValue(node.number.real));
    case JsonStreamReader::Bool:
        return node.boolean ? "true" : "false";
    case JsonStreamReader::Null:
        return "null";
    case JsonStreamReader::Object:
        return "an object of " + QByteArray::number(comparableKeys(node.members.keys()));
    case JsonStreamReader::Array:
        return "an array of " + QByteArray::number(node.elements.size());
    case JsonStreamReader::Invalid:
        break;
    }
    return "nothing";
}

QByteArray describe(const QJsonValue &value)
{
    if (value.isString())
        return "\"" + value.toString().toUtf8().toPercentEncoding() + "\"";
    if (value.isDouble()) {
        const QVariant variant = value.toVariant();
        // The variant's type separates whole numbers from doubles. With 17 significant digits two
        // different doubles never print alike; 0.1 gives 0.10000000000000001.
        return variant.type() == QVariant::LongLong ? "integer " + QByteArray::number(variant.toLongLong())
                                                    : "double " + QByteArray::number(value.toDouble(), 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? "true" : "false";
    if (value.isNull())
        return "null";
    if (value.isObject())
        return "an object of " + QByteArray::number(comparableKeys(value.toObject().keys()));
    if (value.isArray())
        return "an array of " + QByteArray::number(value.toArray().size());
    // An undefined value ends here, with the same word as an Invalid node.
    return "nothing";
}

QByteArray difference(const QJsonValue &expected, const Node &node, const QByteArray &path)
{
    const QByteArray expectedText = describe(expected);
    const QByteArray nodeText = describe(node);
    // For containers the text holds only kind and size: [1,2] and [1,3] are both "an array of 2"
    // and pass, and the 2 against 3 is found by the recursion below.
    if (expectedText != nodeText)
        return path + ": document " + expectedText + ", streamed " + nodeText;
    if (node.type == JsonStreamReader::Object) {
        const QJsonObject object = expected.toObject();
        // Walking the streamed members is enough: the counts of comparable keys already agree, so
        // if each one is found in the document, the document has none left over.
        for (auto member = node.members.constBegin(); member != node.members.constEnd(); ++member) {
            if (!comparable(member.key()))
                continue;
            const QByteArray at = path + "/" + member.key().toUtf8().toPercentEncoding();
            if (!object.contains(member.key()))
                return at + ": not in the document";
            const QByteArray inner = difference(object.value(member.key()), member.value(), at);
            if (!inner.isEmpty())
                return inner;
        }
    } else if (node.type == JsonStreamReader::Array) {
        const QJsonArray array = expected.toArray();
        // The sizes are known to be equal here, so at(i) stays in range on both sides. For
        // {"a":[5]} the element's path is /a/0.
        for (int i = 0; i < node.elements.size(); ++i) {
            const QByteArray inner = difference(array.at(i), node.elements.at(i), path + "/" + QByteArray::number(i));
            if (!inner.isEmpty())
                return inner;
        }
    }
    return QByteArray();
}

} // namespace

QByteArray streamedDocumentDifference(const QByteArray &json, DocumentRoad road)
{
    QJsonParseError error;
    const QJsonDocument document = referenceDocument(json, road, &error);
    JsonStreamReader reader(json);
    Node top;
    if (reader.atDocument())
        top = readNode(reader);
    // Asked even when no value was read, because its answer decides whether the stream accepted
    // the text.
    const bool streamed = reader.finish();
    // A null document means refusal, so this holds when exactly one side refuses: with a null
    // document and streamed true it compares true with false.
    if (document.isNull() != !streamed) {
        return document.isNull() ? "QJsonDocument refuses it (" + error.errorString().toUtf8() + " at "
                                       + QByteArray::number(error.offset) + "), the stream reads it"
                                 : "the stream refuses it (" + reader.errorString().toUtf8() + " at "
                                       + QByteArray::number(reader.errorOffset()) + "), QJsonDocument reads it";
    }
    // Both refused, which counts as agreement; their error messages and offsets are not compared.
    if (!streamed)
        return QByteArray();
    // A document that is not null holds an array or an object; either is wrapped as a value so
    // that the recursion can start with an empty path.
    const QJsonValue expected = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return difference(expected, top, "");
}
