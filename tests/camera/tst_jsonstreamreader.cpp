/*
 * Feeds JSON texts to JsonStreamReader and holds its verdict and values against QJsonDocument,
 * which serves as the reference. One table of edge cases drives two tests: one builds a document
 * through the stream, the other reads nothing and calls finish() at once. Stored fixtures go down
 * the same comparison, whole and as prefixes. The last two tests drive the reader by hand, with
 * callbacks that leave some values unread, and check what it reports after an error.
 */
#include "camera/jsonreader.h"
#include "camera/jsonstreamreader.h"
#include "jsonstreamdocument.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>

namespace {

// Gives depth opening marks and then depth closing ones with nothing between, so nested(2, "[",
// "]") is "[[]]". The closing text is repeated as it stands, not mirrored.
QByteArray nested(int depth, const QByteArray &open, const QByteArray &close)
{
    return open.repeated(depth) + close.repeated(depth);
}

// Texts at every edge where a strict reader and QJsonDocument could part:
// Qt's laxer numbers and escapes, UTF-8, nesting, what may follow a value.
void addEdgeTexts()
{
    // A plain literal becomes a QByteArray only up to its first NUL, so rows that hold a NUL byte
    // pass their length: [, ", a, NUL, b, " and ] make 7. Keep that number in step when such a
    // text changes. "\xc3" "A" is split in two because a hex escape would otherwise take the A as
    // a further digit. The mixed nesting rows sit on the same edge as the plain arrays: 512
    // objects and 512 arrays make 1024 levels, 513 and 512 make 1025.
    const QList<QPair<const char *, QByteArray>> rows = {
        { "empty object", "{}" },
        { "empty array", "[]" },
        { "space around", " \t\r\n{ \n} \r\n" },
        { "byte order mark", "\xef\xbb\xbf{}" },
        { "byte order mark alone", "\xef\xbb\xbf" },
        { "byte order mark twice", "\xef\xbb\xbf\xef\xbb\xbf{}" },
        { "other space", "\x0b{}" },
        { "literals", "[true,false,null]" },
        { "literal cut", "[tru]" },
        { "literal too long", "[nulll]" },
        { "literal capital", "[True]" },
        { "zero and minus zero", "[0,-0,0.0,-0.0]" },
        { "leading zero", "[01]" },
        { "minus leading zero", "[-01]" },
        { "trailing dot", "[1.]" },
        { "leading dot", "[.5]" },
        { "minus leading dot", "[-.5]" },
        { "dot alone", "[.]" },
        { "exponents", "[1e5,1E+5,1e-5,2.5E3]" },
        { "exponent without digits", "[1e]" },
        { "exponent sign only", "[1e+]" },
        { "exponent alone", "[e1]" },
        { "dot exponent", "[.e1]" },
        { "zero dot exponent", "[0.e1]" },
        { "minus alone", "[-]" },
        { "plus sign", "[+1]" },
        { "space after minus", "[- 1]" },
        { "hex", "[0x10]" },
        { "two dots", "[1.5.2]" },
        { "infinity and nan", "[Infinity,NaN]" },
        { "whole with zero fraction", "[2.0,1.000,7.10]" },
        { "eighteen digits", "[123456789012345678,-123456789012345678]" },
        { "nineteen digits", "[1234567890123456789,-1234567890123456789]" },
        { "64-bit edges", "[9223372036854775807,-9223372036854775808]" },
        { "past 64 bits", "[9223372036854775808,-9223372036854775809,99999999999999999999]" },
        { "overflow", "[1e400]" },
        { "underflow", "[1e-400]" },
        { "zero underflow", "[0e-400,0.000e-999]" },
        { "smallest double", "[4.9e-324]" },
        { "long fraction", "[0.1000000000000000055511151231257827021181583404541015625]" },
        { "trailing comma in array", "[1,]" },
        { "leading comma in array", "[,1]" },
        { "missing comma", "[1 2]" },
        { "number ends the text", "[1" },
        { "plain string", "[\"a\"]" },
        { "short escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]" },
        { "unicode escapes", R"(["\u0041\u00e9\u20AC\u20ac"])" },
        { "surrogate pair", R"(["\uD83D\uDE00"])" },
        { "lone high surrogate", R"(["\uD800"])" },
        { "lone low surrogate", R"(["\uDC00x"])" },
        { "reversed pair", R"(["\uDE00\uD83D"])" },
        { "short unicode escape", R"(["\u12"])" },
        { "bad hex digit", R"(["\u12G4"])" },
        { "unknown escape", R"(["\x\q\ "])" },
        { "escape before non-ASCII", "[\"\\\xc3\xa9\"]" },
        { "escape of a high byte", "[\"\\\xc3" "A\"]" },
        { "escape of byte 0xff", "[\"\\\xff\"]" },
        { "escape at the end", "[\"\\" },
        { "raw tab and newline", "[\"a\tb\nc\"]" },
        { "raw nul", QByteArray("[\"a\0b\"]", 7) },
        { "nul after the text", QByteArray("{}\0", 3) },
        { "two byte UTF-8", "[\"\xc3\xa9\"]" },
        { "three byte UTF-8", "[\"\xe2\x82\xac\"]" },
        { "four byte UTF-8", "[\"\xf0\x9f\x98\x80\"]" },
        { "UTF-8 with escapes", "[\"\xe2\x82\xac\\n\xf0\x9f\x98\x80\"]" },
        { "overlong nul", "[\"\xc0\x80\"]" },
        { "overlong three bytes", "[\"\xe0\x80\xaf\"]" },
        { "encoded surrogate", "[\"\xed\xa0\x80\"]" },
        { "past U+10FFFF", "[\"\xf4\x90\x80\x80\"]" },
        { "byte 0xf5", "[\"\xf5\x80\x80\x80\"]" },
        { "lone continuation", "[\"\x80\"]" },
        { "cut sequence", "[\"\xe2\x82\"]" },
        { "cut sequence at the end", "[\"\xe2\x82" },
        { "byte 0xff", "[\"\xff\"]" },
        { "noncharacter", "[\"\xef\xbf\xbf\"]" },
        { "byte order mark in a value", "[\"\xef\xbb\xbfx\"]" },
        { "byte order mark in a key", "{\"\xef\xbb\xbfn\":1,\"n\":2}" },
        { "UTF-8 outside a string", "[\xc3\xa9]" },
        { "keys holding NUL", QByteArray("{\"n\0x\":1,\"n\0y\":2,\"\0\0n\":3,\"n\":4,\"\\u0000\":5}", 42) },
        { "escaped key repeats a plain one", R"({"n":1,"\u006e":2})" },
        { "plain key repeats an escaped one", R"({"\u006e":1,"n":2})" },
        { "repeated key", R"({"a":1,"a":2})" },
        { "repeated key, containers", R"({"a":{"b":1},"a":[2],"x":{"y":{"z":1},"y":3}})" },
        { "repeated key, container last", R"({"a":1,"a":{"b":[1,{"c":2,"c":3}]}})" },
        { "repeated keys in a long object",
          R"({"b":"1","cre":"1","g":"3","l":"13","m":[],"mod":"A","n":"G","s":"14","mod":"1",)"
          R"("s":"1@","q":"1","cre":"2","g":"3","l":"13","m":[],"mod":"2","nd":1,"s":1000})" },
        { "repeated members around a bad one", R"({"a":[1 2],"a":[3]})" },
        { "key without value", R"({"a"})" },
        { "key and colon only", R"({"a":})" },
        { "trailing comma in object", R"({"a":1,})" },
        { "comma only", "{,}" },
        { "missing colon", R"({"a" 1})" },
        { "number as key", "{1:2}" },
        { "single quotes", "{'a':1}" },
        { "closed twice", "[1]]" },
        { "wrong close", "[1}" },
        { "two documents", "{}{}" },
        { "garbage after", "{} x" },
        { "string as document", "\"a\"" },
        { "number as document", "1" },
        { "null as document", "null" },
        { "nothing", "" },
        { "space only", " \n" },
        { "open only", "[" },
        { "unclosed string", "[\"abc" },
        { "string ends the text", "[\"abc\"" },
        { "deepest arrays", nested(1024, "[", "]") },
        { "too deep arrays", nested(1025, "[", "]") },
        { "deepest mixed", QByteArray("{\"a\":").repeated(512) + QByteArray("[").repeated(512) + "1"
                                + QByteArray("]").repeated(512) + QByteArray("}").repeated(512) },
        { "too deep mixed", QByteArray("{\"a\":").repeated(513) + QByteArray("[").repeated(512) + "1"
                                + QByteArray("]").repeated(512) + QByteArray("}").repeated(513) },
    };
    // The rows go into the table of the test being prepared, so its column must have been added
    // before this runs.
    for (const auto &row : rows)
        QTest::newRow(row.first) << row.second;
}

// Collects the content of the files directly inside four folders of the test data. A file that
// can't be opened is passed over, and a folder that doesn't exist lists nothing, so the caller has
// to check that something came back.
QList<QByteArray> fixtureTexts()
{
    QList<QByteArray> texts;
    for (const QString &folder : { QStringLiteral("camera-replies"), QStringLiteral("fuzz/selfdescription"),
                                   QStringLiteral("fuzz/status"), QStringLiteral("fuzz/medialist") }) {
        // The macro has to expand to a string literal, since it is joined with "/" at compile
        // time.
        const QDir dir(QStringLiteral(LUMIVANTA_TEST_DATA "/") + folder);
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                texts << file.readAll();
        }
    }
    return texts;
}

} // namespace

// QtTest runs the private slots as tests and takes the rows for a slot from the one of the same
// name ending in _data. Tests without such a slot run once.
class TestJsonStreamReader : public QObject
{
    Q_OBJECT

private slots:
    // Read through the stream, each text gives the document Qt reads, or is
    // refused as Qt refuses it.
    void readsAsQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        addEdgeTexts();
    }

    // The helper returns a description of the first disagreement, or nothing when both readers
    // agree, so its result serves as both the condition and the failure message.
    void readsAsQJsonDocument()
    {
        QFETCH(QByteArray, json);
        const QByteArray difference = streamedDocumentDifference(json);
        QVERIFY2(difference.isEmpty(), difference.constData());
        // The leak-free road the fuzz target compares with agrees too, and
        // the scan it trusts fails only on what Qt refuses.
        const QByteArray leakFree = streamedDocumentDifference(json, DocumentRoad::WithoutEarlierRepeats);
        QVERIFY2(leakFree.isEmpty(), leakFree.constData());
        // This holds in one direction: a text the scan turns down must be one Qt turns down too. A
        // text the scan lets through may still be refused by Qt without failing here.
        QVERIFY(JsonReader::scansAsJson(json) || QJsonDocument::fromJson(json).isNull());
    }

    // Values left unread are checked all the same.
    void skipsAsQJsonDocumentRefuses_data() { readsAsQJsonDocument_data(); }

    // Calls finish() on a fresh reader, so the whole text has to be checked by skipping alone. For
    // "[tru]" Qt gives a null document and finish() must be false; for "{}" the document is empty
    // but not null, so finish() must be true.
    void skipsAsQJsonDocumentRefuses()
    {
        QFETCH(QByteArray, json);
        JsonStreamReader reader(json);
        QCOMPARE(reader.finish(), !QJsonDocument::fromJson(json).isNull());
    }

    // Real replies and stored fuzz inputs, whole and cut short at every byte
    // of the smaller ones.
    void fixturesAndTheirCuts()
    {
        const QList<QByteArray> texts = fixtureTexts();
        // Without this an empty or misplaced fixture folder would let the loop below run zero
        // times and the test pass.
        QVERIFY(!texts.isEmpty());
        for (const QByteArray &text : texts) {
            const QByteArray whole = streamedDocumentDifference(text);
            QVERIFY2(whole.isEmpty(), whole.constData());
            // The cuts cost the square of the size: 4096 bytes already mean 4096 prefixes and some
            // 8 MB to read, so larger texts are compared whole and no more.
            if (text.size() > 4096)
                continue;
            // Starts with the empty text and stops one byte short of the whole, which was compared
            // above. Cuts may fall inside an escape, a number or a UTF-8 sequence.
            for (int length = 0; length < text.size(); ++length) {
                const QByteArray cut = streamedDocumentDifference(text.left(length));
                // The length in front tells which prefix to try again by hand.
                QVERIFY2(cut.isEmpty(), (QByteArray::number(length) + ": " + cut).constData());
            }
        }
    }

    // The callback reads a value for one key and returns without touching the others, so
    // readObject() must step over whatever was left, nested containers included.
    void walksToAMemberAndSkipsTheRest()
    {
        const QByteArray json = R"({"skip":{"deep":[1,2,{"x":"\u00e9"}]},"want":"v\u00e9","after":[true]})";
        JsonStreamReader reader(json);
        QVERIFY(reader.atDocument());
        QString wanted;
        QStringList keys;
        QVERIFY(reader.readObject([&](const JsonStreamReader::Text &key) {
            keys << key.toString();
            JsonStreamReader::Text text;
            // The key is tested first, so readString() isn't called on the object after "skip" or
            // the array after "after".
            if (key.equals("want") && reader.readString(&text))
                wanted = text.toString();
        }));
        QVERIFY(reader.finish());
        // "deep" and "x" are missing on purpose: keys inside a skipped value must not reach the
        // callback of the outer object.
        QCOMPARE(keys, QStringList({ "skip", "want", "after" }));
        QCOMPARE(wanted, QString::fromUtf8("v\xc3\xa9"));
    }

    // After the first error nothing more is read, and the error says where.
    void stopsAtTheFirstError()
    {
        // The bare x is at offset 10, inside the value of "a". Everything after it is well formed,
        // so a reader that carried on would find "b" and its string.
        const QByteArray json = R"({"a":[1,2,x],"b":"never"})";
        JsonStreamReader reader(json);
        QStringList keys;
        // The callback leaves the array unread, so the error turns up while the reader skips it,
        // after "a" was reported and before "b" could be.
        QVERIFY(!reader.readObject([&](const JsonStreamReader::Text &key) { keys << key.toString(); }));
        QCOMPARE(keys, QStringList{ "a" });
        QVERIFY(reader.hasError());
        // Works because the text holds a single x; another one further left would change what
        // indexOf() finds.
        QCOMPARE(reader.errorOffset(), json.indexOf('x'));
        QVERIFY(!reader.errorString().isEmpty());
        QCOMPARE(reader.peek(), JsonStreamReader::Invalid);
        JsonStreamReader::Text text;
        // The error has to stick: later reads and finish() fail too, rather than picking up again
        // behind the bad value.
        QVERIFY(!reader.readString(&text));
        QVERIFY(!reader.finish());
    }
};

// Builds a main() with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestJsonStreamReader)
#include "tst_jsonstreamreader.moc"
