/*
 * Runs JSON texts through JsonReader and compares the outcome with fixed expected bytes or with
 * what QJsonDocument makes of the same text. Most tests come in pairs: Qt Test calls the slot
 * ending in _data first to fill a table, then runs its partner once for each row. Valid repeats,
 * text to be left alone and malformed text have separate tables, while a long object and a very
 * large one are built inside their own tests. The tests share no state, so rows can be added or
 * moved freely.
 */
#include "camera/jsonreader.h"

#include <QtTest>

// Outside JSON with repeated keys: the earlier members are taken out, so the
// last one counts however long the object and Qt loses no memory on an
// earlier container; everything else is handed over untouched.
class TestJsonReader : public QObject
{
    Q_OBJECT
private slots:
    void takesOutEarlierRepeats_data();
    void takesOutEarlierRepeats();
    void lastRepeatCountsInALongObject();
    void leavesOtherTextAsItIs_data();
    void leavesOtherTextAsItIs();
    void refusesWhatQtRefuses_data();
    void refusesWhatQtRefuses();
    void scanFailsOnlyOnWhatQtRefuses_data();
    void scanFailsOnlyOnWhatQtRefuses();
    void manyRepeatsOfOneKey();
};

void TestJsonReader::takesOutEarlierRepeats_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("kept");

    QTest::newRow("object then object") << QByteArray(R"({"d":{"a":1},"d":{}})") << QByteArray(R"({"d":{}})");
    // The cut takes the member together with the comma after it, while members in between keep
    // their place: "d":[1], goes and "x":2 stays in front of the last "d".
    QTest::newRow("array then number") << QByteArray(R"({"d":[1],"x":2,"d":3})") << QByteArray(R"({"x":2,"d":3})");
    QTest::newRow("number then object") << QByteArray(R"({"d":1,"d":{}})") << QByteArray(R"({"d":{}})");
    QTest::newRow("number then number") << QByteArray(R"({"s":"14","x":2,"s":1000})") << QByteArray(R"({"x":2,"s":1000})");
    QTest::newRow("three times") << QByteArray(R"({"d":{},"d":[],"d":{"x":1}})") << QByteArray(R"({"d":{"x":1}})");
    // The inner repeat of "b" lies within an outer member that goes as a whole, so nested cuts
    // must not be applied on top of the outer one.
    QTest::newRow("inside a removed member")
        << QByteArray(R"({"a":{"b":[1],"b":[2]},"a":{"c":1}})") << QByteArray(R"({"a":{"c":1}})");
    QTest::newRow("inside a kept member")
        << QByteArray(R"({"a":{"b":[1],"b":[2]}})") << QByteArray(R"({"a":{"b":[2]}})");
    QTest::newRow("escaped key") << QByteArray(R"({"d":{},"\u0064":[]})") << QByteArray(R"({"\u0064":[]})");
    // The cut runs from the key's opening quote through the comma. The space before it and the
    // line break after it both remain.
    QTest::newRow("spaces") << QByteArray("{ \"d\" : { } ,\n \"d\" : 1 }") << QByteArray("{ \n \"d\" : 1 }");
    // The value of "s" contains a brace and an escaped "d" key as plain text, which must count
    // neither as nesting nor as a repeat.
    QTest::newRow("braces and quotes in strings")
        << QByteArray(R"({"s":"{\"d\":{}","d":{},"d":1})") << QByteArray(R"({"s":"{\"d\":{}","d":1})");
    QTest::newRow("in an array of objects")
        << QByteArray(R"([{"d":{},"d":{}},{"d":[]}])") << QByteArray(R"([{"d":{}},{"d":[]}])");
}

void TestJsonReader::takesOutEarlierRepeats()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, kept);

    QCOMPARE(JsonReader::withoutEarlierRepeats(json), kept);
    // A second pass over the cleaned text must change nothing.
    QCOMPARE(JsonReader::withoutEarlierRepeats(kept), kept);
    QJsonParseError error;
    // Qt reads the untouched text here. In objects this short its answer agrees with keeping the
    // last repeat; lastRepeatCountsInALongObject() covers a case where it does not.
    QCOMPARE(JsonReader::parse(json, &error), QJsonDocument::fromJson(json));
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestJsonReader::leavesOtherTextAsItIs_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("no repeats") << QByteArray(R"({"media":[{"d":"100GOPRO","fs":[{"n":"G1.JPG"}]}]})");
    // Repeats are counted per object, so equal keys in neighbouring objects are both kept.
    QTest::newRow("same key in two objects") << QByteArray(R"([{"d":{}},{"d":{}}])");
    // The second "d" already repeats the first, but the text ends before its value. Nothing may be
    // cut from text that breaks off.
    QTest::newRow("cut short") << QByteArray(R"({"d":{},"d")");
    QTest::newRow("no colon") << QByteArray(R"({"d" {},"d":[]})");
    QTest::newRow("brackets crossed") << QByteArray(R"({"d":[},"d":[]})");
    QTest::newRow("not json") << QByteArray("<html>404</html>");
    QTest::newRow("empty") << QByteArray();
}

void TestJsonReader::leavesOtherTextAsItIs()
{
    QFETCH(QByteArray, json);

    const QByteArray kept = JsonReader::withoutEarlierRepeats(json);
    QCOMPARE(kept, json);
    QJsonParseError ours;
    QJsonParseError qts;
    QCOMPARE(JsonReader::parse(json, &ours), QJsonDocument::fromJson(json, &qts));
    // Malformed rows give a null document on both sides, so the error codes are compared as well
    // to show that parse() reports the same fault as Qt.
    QCOMPARE(ours.error, qts.error);
}

// Qt alone keeps the first of three in an object this long.
void TestJsonReader::lastRepeatCountsInALongObject()
{
    const QByteArray json = R"({"b":"1","cre":"1","g":"3","l":"13","m":[],"mod":"A","n":"G","s":"14","mod":"1",)"
                            R"("s":"1@","q":"1","cre":"2","g":"3","l":"13","m":[],"mod":"2","nd":1,"s":1000})";
    QJsonParseError error;
    const QJsonObject object = JsonReader::parse(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("s"), QJsonValue(1000));
    QCOMPARE(object.value("mod"), QJsonValue("2"));
    QCOMPARE(object.value("cre"), QJsonValue("2"));
    // The text has 18 members. "mod" and "s" lose two each and "cre", "g", "l" and "m" one each,
    // which leaves 10.
    QCOMPARE(object.size(), 10);
}

// A fault inside a member that would be taken out is still a fault.
void TestJsonReader::refusesWhatQtRefuses_data()
{
    QTest::addColumn<QByteArray>("json");

    // Cutting out the first member blindly would leave {"d":[3]}, which is valid, and the fault
    // would go unnoticed.
    QTest::newRow("missing comma in the earlier member") << QByteArray(R"({"d":[1 2],"d":[3]})");
    QTest::newRow("missing colon in the earlier member") << QByteArray(R"({"d":{"a" 1},"d":{}})");
    QTest::newRow("trailing comma in the earlier member") << QByteArray(R"({"d":[1,],"d":1})");
    // 1e400 lies beyond the range of a double, which ends near 1.8e308.
    QTest::newRow("bad number in the earlier member") << QByteArray(R"({"d":[1e400],"d":[]})");
    // The bytes C0 80 are an overlong form that UTF-8 forbids. An ordinary literal is used because
    // a raw string would not turn \x into bytes.
    QTest::newRow("bad UTF-8 in the earlier member") << QByteArray("{\"d\":[\"\xc0\x80\"],\"d\":[]}");
}

void TestJsonReader::refusesWhatQtRefuses()
{
    QFETCH(QByteArray, json);

    // Confirms first that Qt itself rejects the row, so the checks on parse() below rest on a real
    // fault.
    QVERIFY(QJsonDocument::fromJson(json).isNull());
    QJsonParseError error;
    QVERIFY(JsonReader::parse(json, &error).isNull());
    QVERIFY(error.error != QJsonParseError::NoError);
}

// The scan fails only where Qt refuses the text too.
void TestJsonReader::scanFailsOnlyOnWhatQtRefuses_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("string left open") << QByteArray(R"({"d":"x)");
    QTest::newRow("bracket left open") << QByteArray(R"({"d":[1,2})");
    QTest::newRow("brackets crossed") << QByteArray(R"({"d":[},"d":[]})");
    QTest::newRow("no colon after a key") << QByteArray(R"({"d" 1})");
    QTest::newRow("no comma before a repeat") << QByteArray(R"({"d":[] "d":[]})");
    // This row and the next are valid JSON, so the scan has to accept them; a failed scan would
    // lead to a QVERIFY that cannot hold.
    QTest::newRow("escaped quote") << QByteArray(R"({"d":"a\"b","d":{}})");
    QTest::newRow("valid with repeats") << QByteArray(R"({"d":{"e":[],"e":{}},"d":[{"f":1,"f":[]}]})");
    QTest::newRow("not json") << QByteArray("<html>404</html>");
    QTest::newRow("empty") << QByteArray();
}

void TestJsonReader::scanFailsOnlyOnWhatQtRefuses()
{
    QFETCH(QByteArray, json);

    // The check goes one way only: a row that the scan accepts is not compared with Qt, so the
    // scan may be the more lenient of the two.
    if (!JsonReader::scansAsJson(json))
        QVERIFY(QJsonDocument::fromJson(json).isNull());
}

// A reply that repeats one key a hundred thousand times is read in one pass.
void TestJsonReader::manyRepeatsOfOneKey()
{
    QByteArray json = "{";
    // Adds 100000 members that must all go, each with its comma, leaving just the "last" one.
    // Cutting them out one at a time would move the remaining text again for each.
    for (int i = 0; i < 100000; ++i)
        json += "\"d\":[" + QByteArray::number(i) + "],";
    json += "\"d\":[\"last\"]}";
    QCOMPARE(JsonReader::withoutEarlierRepeats(json), QByteArray(R"({"d":["last"]})"));
}

// Runs on a QCoreApplication, as nothing here needs a display.
QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
