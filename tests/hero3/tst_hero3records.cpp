/*
 * Checks, without a camera or a network, how replies are decoded and command texts are encoded.
 * Replies are built by hand with the helpers below, passed to the read functions and compared with
 * the fields these fill in. Most tests come in pairs: a slot ending in _data fills a table, and Qt
 * Test runs its partner once per row. Many rows sit on either side of a limit, such as a whole
 * record and one a byte short, or 255 and 256 bytes.
 */
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero3/hero3records.h"
#include "drivers/hero3/replybytereader.h"

#include <QtTest>

using namespace Hero3Records;

namespace {

// Takes ints so that values above 0x7f can be listed without a narrowing error; the cast keeps the
// low 8 bits. Unlike a plain string literal, a list may hold zeros anywhere.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Puts one length byte before the text. The length counts bytes, not characters, and fits up to
// 255; 256 would wrap to 0.
QByteArray pascal(const QByteArray& text)
{
    return QByteArray(1, char(text.size())) + text;
}

// A camera status record with the fields the tests look at; the rest 0.
QByteArray cameraStatus(bool extended, int mode, int recording, int battery = 3, int flags18 = 0, int protune = 0)
{
    // The rows cut one byte short with left(30) and left(51) put these sizes at 31 and 52, so
    // indices 30 and 51 below are the last bytes of the two records.
    QByteArray r(extended ? CameraStatusExtendedSize : CameraStatusBaseSize, '\0');
    r[1] = char(mode);
    r[3] = 2;   // default power on: burst
    r[4] = 1;   // spot meter
    r[5] = 60;  // time-lapse
    r[7] = 1;   // field of view
    r[8] = 3;   // photo resolution
    r[9] = 2;   // video resolution, base part
    r[16] = 2;
    r[17] = 1;
    r[18] = char(flags18);
    r[19] = char(battery);
    // Four big-endian pairs from byte 21 on: 0x05f0 = 1520 remaining photos, 7 photos, 0x012c =
    // 300 seconds of video left, 3 videos.
    r.replace(21, 8, bytes({0x05, 0xf0, 0x00, 0x07, 0x01, 0x2c, 0x00, 0x03}));
    r[29] = char(recording);
    r[30] = char(protune);
    if (extended) {
        r[32] = 6;
        r[33] = 10;
        r[34] = 4;
        r[36] = 3;
        r[37] = 5;
        r[50] = 9;
        r[51] = 11;
    }
    return r;
}

// Gives -1000 for an id that is not in the list; this has to differ from -1, which some rows
// expect as the value of a listed setting.
int settingOf(const CameraStatus& status, const QString& id)
{
    for (const auto& setting : status.settings) {
        if (setting.first == id)
            return setting.second;
    }
    return -1000;
}

} // namespace

// The binary records of the older generation, byte by byte, and the texts
// the driver builds for its commands.
class TestHero3Records : public QObject
{
    Q_OBJECT

private slots:
    void readerReadsEachWidth();
    void readerMarksReadsBehindTheEnd();
    void passwordRecord_data();
    void passwordRecord();
    void bacpacInfo_data();
    void bacpacInfo();
    void bacpacStatus_data();
    void bacpacStatus();
    void cameraStatusFields();
    void cameraStatusUnknownFigures_data();
    void cameraStatusUnknownFigures();
    void cameraStatusSettings_data();
    void cameraStatusSettings();
    void cameraStatusTooShort_data();
    void cameraStatusTooShort();
    void cameraInfo_data();
    void cameraInfo();
    void parameterTexts_data();
    void parameterTexts();
    void deleteParameter_data();
    void deleteParameter();
    void passwordIsRedacted();
};

void TestHero3Records::readerReadsEachWidth()
{
    // One reply read from front to back: a flag at 0, one byte at 1, big-endian 0x012c at 2, the
    // same 300 little-endian at 4, six bytes of text at 8, a length-prefixed text at 14 and an
    // empty one at 18, which makes 19 bytes.
    ReplyByteReader reader(bytes({0x00, 0x07, 0x01, 0x2c, 0x2c, 0x01, 0x00, 0x00, 'a', 'b', 0, 'x', 'y', 'z', 3, 'o',
                                  'n', 'e', 0}));
    QVERIFY(reader.readZeroFlag());
    QCOMPARE(reader.readUInt8(), 7);
    QCOMPARE(reader.readUInt16BE(), 300);
    QCOMPARE(reader.readUInt32LE(), 300);
    // The text ends at the zero, but the position moves on by the full six bytes, from 8 to 14,
    // skipping "xyz".
    QCOMPARE(reader.readFixedText(6), QString("ab"));
    QCOMPARE(reader.position(), 14);
    QCOMPARE(reader.readPascalText(), QString("one"));
    QCOMPARE(reader.readPascalText(), QString());
    QCOMPARE(reader.position(), 19);
    QVERIFY(!reader.overrun());
    ReplyByteReader high(bytes({0xff, 0xff, 0xff, 0xff}));
    QCOMPARE(high.readUInt32LE(), qint32(-1));
}

void TestHero3Records::readerMarksReadsBehindTheEnd()
{
    // A fixed text gives what is there, yet the position still moves by the full width, past the
    // end, and that counts as an overrun.
    ReplyByteReader fixed(QByteArray("abc"));
    QCOMPARE(fixed.readFixedText(6), QString("abc"));
    QCOMPARE(fixed.position(), 6);
    QVERIFY(fixed.overrun());

    // A text longer than the reply ends at the reply's end without an overrun.
    ReplyByteReader longText(pascal("hello").left(4));
    QCOMPARE(longText.readPascalText(), QString("hel"));
    QVERIFY(!longText.overrun());
    // Nothing is left after the cut text, so this read gives 0 and marks the overrun; overrun() is
    // what tells it from a real 0.
    QCOMPARE(longText.readUInt8(), 0);
    QVERIFY(longText.overrun());

    // The braces matter: with QByteArray() in their place the line would declare a function.
    ReplyByteReader empty(QByteArray {});
    QCOMPARE(empty.readUInt16BE(), 0);
    QVERIFY(empty.overrun());
}

void TestHero3Records::passwordRecord_data()
{
    QTest::addColumn<QByteArray>("reply");
    // "read" is whether the reply is a complete record, "valid" whether its first byte is 0. A
    // refusal is therefore read but not valid, and its text is not passed on as a password.
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("password");
    QTest::newRow("valid") << QByteArray(1, '\0') + pascal("kelpw") << true << true << "kelpw";
    QTest::newRow("refused") << QByteArray("\x01") + pascal("kelpw") << true << false << "";
    QTest::newRow("empty password") << QByteArray(2, '\0') << true << true << "";
    QTest::newRow("utf-8") << QByteArray(1, '\0') + pascal("gr\xc3\xbcn") << true << true << QString::fromUtf8("gr\xc3\xbcn");
    QTest::newRow("text cut at zero") << QByteArray(1, '\0') + pascal(QByteArray("ab\0cd", 5)) << true << true << "ab";
    // The length says 6 and three bytes follow. readPascalText alone would accept such a cut text,
    // as shown above; the record refuses it, so that half a password is not taken for a whole one.
    QTest::newRow("password cut off") << QByteArray(1, '\0') + pascal("secret").left(4) << false << false << "";
    QTest::newRow("length past the end") << QByteArray("\x00\xff", 2) << false << false << "";
    QTest::newRow("zero-length reply") << QByteArray() << false << false << "";
    QTest::newRow("no length byte") << QByteArray(1, '\0') << false << false << "";
}

void TestHero3Records::passwordRecord()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, read);
    PasswordRecord record;
    QCOMPARE(readPasswordRecord(reply, &record), read);
    QTEST(record.valid, "valid");
    QTEST(record.password, "password");
}

void TestHero3Records::bacpacInfo_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("cameraType");
    QTest::addColumn<QString>("version");
    // 18 bytes, then the length byte 8 and the text. The cuts below follow from that: left(18)
    // loses the length byte and is refused, left(20) keeps it with one letter of eight and is
    // accepted.
    const QByteArray good = bytes({0, 4, 3, 'W', 'F', 0, 0, 0, 4, 1, 2, 3, 1, 2, 3, 4, 5, 6}) + pascal("GOPRO-BP");
    QTest::newRow("good") << good << true << 3 << "1.2.3.4";
    QTest::newRow("empty text") << good.left(18) + QByteArray(1, '\0') << true << 3 << "1.2.3.4";
    QTest::newRow("long text") << good.left(20) << true << 3 << "1.2.3.4";
    QTest::newRow("without text length") << good.left(18) << false << 0 << "0.0.0.0";
    QTest::newRow("short") << good.left(10) << false << 0 << "0.0.0.0";
    QTest::newRow("zero-length") << QByteArray() << false << 0 << "0.0.0.0";
}

void TestHero3Records::bacpacInfo()
{
    QFETCH(QByteArray, reply);
    BacpacInfo info;
    QTEST(readBacpacInfo(reply, &info), "read");
    QTEST(info.cameraType, "cameraType");
    QTEST(QStringLiteral("%1.%2.%3.%4").arg(info.version[0]).arg(info.version[1]).arg(info.version[2]).arg(info.version[3]),
          "version");
}

void TestHero3Records::bacpacStatus_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("cameraOn");
    QTest::addColumn<int>("cameraType");
    QByteArray on(BacpacStatusSize, '\0');
    on[9] = 1;
    on[12] = 11;
    QByteArray off = on;
    off[9] = 0;
    off[0] = 5;   // the status byte is never looked at
    QTest::newRow("camera on") << on << true << true << 11;
    QTest::newRow("camera off still names its type") << off << true << false << 11;
    // The size is a minimum: bytes after the record do no harm.
    QTest::newRow("longer reply") << on + "xyz" << true << true << 11;
    QTest::newRow("short") << on.left(15) << false << false << 0;
    QTest::newRow("zero-length") << QByteArray() << false << false << 0;
}

void TestHero3Records::bacpacStatus()
{
    QFETCH(QByteArray, reply);
    BacpacStatus status;
    QTEST(readBacpacStatus(reply, &status), "read");
    QTEST(status.cameraOn, "cameraOn");
    QTEST(status.cameraType, "cameraType");
}

void TestHero3Records::cameraStatusFields()
{
    CameraStatus status;
    QVERIFY(readCameraStatus(cameraStatus(true, 1, 1, 2), true, &status));
    QCOMPARE(status.mode, 1);
    QCOMPARE(status.batteryLevel, 2);
    QCOMPARE(status.remainingPhotos, 0x05f0);
    QCOMPARE(status.photoCount, 7);
    QCOMPARE(status.remainingVideoSeconds, 300);
    QCOMPARE(status.videoCount, 3);
    QVERIFY(status.recording);
    // Reads into the status filled above, so the count of 17 below also shows that the settings
    // are replaced, not added to those of the extended record. The recording byte is 2 here, which
    // does not count as recording.
    QVERIFY(readCameraStatus(cameraStatus(false, 0, 2), false, &status));
    QVERIFY(!status.recording);
    QCOMPARE(status.settings.size(), 17);
}

// A field filled with ones is no figure; the largest figure below it is.
void TestHero3Records::cameraStatusUnknownFigures_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("read");
    QTest::newRow("battery 0xFF") << 19 << bytes({0xff}) << "battery" << -1;
    QTest::newRow("battery 0xFE") << 19 << bytes({0xfe}) << "battery" << 0xfe;
    QTest::newRow("remaining photos 0xFFFF") << 21 << bytes({0xff, 0xff}) << "remainingPhotos" << -1;
    // 0xfffe = 65534 must come out positive, so the two bytes are read as unsigned.
    QTest::newRow("remaining photos 0xFFFE") << 21 << bytes({0xff, 0xfe}) << "remainingPhotos" << 0xfffe;
    QTest::newRow("photos 0xFFFF") << 23 << bytes({0xff, 0xff}) << "photoCount" << -1;
    QTest::newRow("remaining video 0xFFFF") << 25 << bytes({0xff, 0xff}) << "remainingVideoSeconds" << -1;
    QTest::newRow("remaining video 0xFFFE") << 25 << bytes({0xff, 0xfe}) << "remainingVideoSeconds" << 0xfffe;
    QTest::newRow("videos 0xFFFF") << 27 << bytes({0xff, 0xff}) << "videoCount" << -1;
}

void TestHero3Records::cameraStatusUnknownFigures()
{
    QFETCH(int, position);
    QFETCH(QByteArray, value);
    QFETCH(QString, field);
    QByteArray record = cameraStatus(true, 1, 0);
    record.replace(position, value.size(), value);
    CameraStatus status;
    QVERIFY(readCameraStatus(record, true, &status));
    const QMap<QString, int> figures = {{"battery", status.batteryLevel},
                                        {"remainingPhotos", status.remainingPhotos},
                                        {"photoCount", status.photoCount},
                                        {"remainingVideoSeconds", status.remainingVideoSeconds},
                                        {"videoCount", status.videoCount}};
    QTEST(figures.value(field), "read");
}

void TestHero3Records::cameraStatusSettings_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("flags18");
    QTest::addColumn<int>("protune");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("value");
    QTest::newRow("video resolution, extended") << true << 0 << 0 << "CAMERA_VIDEO_RESOLUTION_ID" << 9;
    // The same setting comes from byte 50 in an extended record (9) and from byte 9 in a base one
    // (2).
    QTest::newRow("video resolution, base") << false << 0 << 0 << "CAMERA_VIDEO_RESOLUTION_ID" << 2;
    QTest::newRow("frame rate, extended") << true << 0 << 0 << "CAMERA_FRAME_RATE_ID" << 11;
    // Without the extended part, frame rate and white balance come out as -1 but burst rate and
    // video + photo as 0, so the two fallbacks are not interchangeable.
    QTest::newRow("frame rate, base") << false << 0 << 0 << "CAMERA_FRAME_RATE_ID" << -1;
    QTest::newRow("burst, base") << false << 0 << 0 << "CAMERA_BURST_RATE_ID" << 0;
    QTest::newRow("burst, extended") << true << 0 << 0 << "CAMERA_BURST_RATE_ID" << 6;
    QTest::newRow("continuous shot") << true << 0 << 0 << "CAMERA_CONTINUOUS_SHOT_ID" << 10;
    QTest::newRow("white balance, base") << false << 0 << 0 << "CAMERA_WHITE_BALANCE_ID" << -1;
    QTest::newRow("video + photo, base") << false << 0 << 0 << "CAMERA_VIDEO_PLUS_PHOTO_ID" << 0;
    QTest::newRow("looping") << true << 0 << 0 << "CAMERA_LOOPING_ID" << 5;
    QTest::newRow("time-lapse") << false << 0 << 0 << "CAMERA_TIME_INTERVAL_ID" << 60;
    // 0x24 sets bits 2 and 5, and both settings read 1. The 0xdb used for "PAL clear" is its
    // complement, so the six other bits together must not switch PAL on.
    QTest::newRow("upside down set") << false << 0x24 << 0 << "CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID" << 1;
    QTest::newRow("PAL set") << false << 0x24 << 0 << "CAMERA_VIDEO_STANDARD_MODE_ID" << 1;
    QTest::newRow("upside down clear") << false << 0x00 << 0 << "CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID" << 0;
    QTest::newRow("PAL clear") << false << 0xdb << 0 << "CAMERA_VIDEO_STANDARD_MODE_ID" << 0;
    // Bit 1 alone decides: 0x02 gives 1, and 0xfd, which has the seven others set, gives 0.
    QTest::newRow("protune bit") << false << 0 << 0x02 << "CAMERA_PROTUNE_ID" << 1;
    QTest::newRow("protune other bits") << false << 0 << 0xfd << "CAMERA_PROTUNE_ID" << 0;
    QTest::newRow("default power on") << false << 0 << 0 << "CAMERA_DEFAULT_POWER_ON_ID" << 2;
    QTest::newRow("spot meter") << false << 0 << 0 << "CAMERA_SPOT_METER_ID" << 1;
    QTest::newRow("field of view") << true << 0 << 0 << "CAMERA_FIELD_OF_VIEW_ID" << 1;
    QTest::newRow("photo resolution") << true << 0 << 0 << "CAMERA_PHOTO_RESOLUTION_ID" << 3;
    QTest::newRow("sound") << false << 0 << 0 << "CAMERA_BEEPING_SOUND_ID" << 2;
    QTest::newRow("LED") << false << 0 << 0 << "CAMERA_LED_BLINKING_ID" << 1;
}

void TestHero3Records::cameraStatusSettings()
{
    QFETCH(bool, extended);
    QFETCH(int, flags18);
    QFETCH(int, protune);
    QFETCH(QString, id);
    CameraStatus status;
    QVERIFY(readCameraStatus(cameraStatus(extended, 0, 0, 3, flags18, protune), extended, &status));
    QTEST(settingOf(status, id), "value");
}

void TestHero3Records::cameraStatusTooShort_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("read");
    QTest::newRow("base, whole") << cameraStatus(false, 0, 0) << false << true;
    QTest::newRow("base, one byte short") << cameraStatus(false, 0, 0).left(30) << false << false;
    // Whether a record is extended is told by the caller, not worked out from its length: a whole
    // base record is refused when an extended one was asked for.
    QTest::newRow("extended, only base part") << cameraStatus(false, 0, 0) << true << false;
    QTest::newRow("extended, one byte short") << cameraStatus(true, 0, 0).left(51) << true << false;
    QTest::newRow("extended, whole") << cameraStatus(true, 0, 0) << true << true;
    QTest::newRow("zero-length") << QByteArray() << false << false;
}

void TestHero3Records::cameraStatusTooShort()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, extended);
    CameraStatus status;
    // A mode that no reply in the table holds, to show that a failed read leaves the status as it
    // was.
    status.mode = 77;
    QTEST(readCameraStatus(reply, extended, &status), "read");
    QFETCH(bool, read);
    if (!read)
        QCOMPARE(status.mode, 77);
}

void TestHero3Records::cameraInfo_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("infoText");
    QTest::addColumn<QString>("name");
    const QByteArray head(3, '\0');
    // The length byte counts the escaped text, 24 bytes; decoded and without the trailing blank
    // the name has 19 characters.
    QTest::newRow("blanks as %20, trailing blank") << head + pascal("HD3.03.03.00") + pascal("HERO3%20Black%20Edition ")
                                                   << true << "HD3.03.03.00" << "HERO3 Black Edition";
    QTest::newRow("other escapes") << head + pascal("HD2") + pascal("Caf%C3%A9") << true << "HD2"
                                   << QString::fromUtf8("Caf\xc3\xa9");
    QTest::newRow("empty first text") << head + pascal("") + pascal("cam") << true << "" << "cam";
    // Six bytes announced, three there: a name may be cut short, unlike a password.
    QTest::newRow("long second text") << head + pascal("HD3") + pascal("camera").left(4) << true << "HD3" << "cam";
    // The first text is complete, yet infoText is expected to be empty: a failed read hands
    // nothing over.
    QTest::newRow("no second text") << head + pascal("HD3") << false << "" << "";
    QTest::newRow("zero-length") << QByteArray() << false << "" << "";
}

void TestHero3Records::cameraInfo()
{
    QFETCH(QByteArray, reply);
    CameraInfo info;
    QTEST(readCameraInfo(reply, &info), "read");
    QTEST(info.infoText, "infoText");
    QTEST(info.name, "name");
}

void TestHero3Records::parameterTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << GoProHero3Camera::parameterText(0) << "%00";
    QTest::newRow("10 is one byte in hex") << GoProHero3Camera::parameterText(10) << "%0a";
    QTest::newRow("11") << GoProHero3Camera::parameterText(11) << "%0b";
    QTest::newRow("60") << GoProHero3Camera::parameterText(60) << "%3c";
    // One byte per part, with the year counted from 2000: 14, 12, 14, 10, 30, 5 give 0e 0c 0e 0a
    // 1e 05.
    QTest::newRow("date example") << GoProHero3Camera::dateTimeParameter(QDateTime(QDate(2014, 12, 14), QTime(10, 30, 5)))
                                  << "%0e%0c%0e%0a%1e%05";
    QTest::newRow("midnight 2000") << GoProHero3Camera::dateTimeParameter(QDateTime(QDate(2000, 1, 1), QTime(0, 0)))
                                   << "%00%01%01%00%00%00";
    QTest::newRow("last year") << GoProHero3Camera::dateTimeParameter(QDateTime(QDate(2255, 12, 31), QTime(23, 59, 59)))
                               << "%ff%0c%1f%17%3b%3b";
    // 2256 - 2000 = 256 does not fit in one byte, and 1999 would be negative; both give an empty
    // text instead of a wrapped year.
    QTest::newRow("2256 refused") << GoProHero3Camera::dateTimeParameter(QDateTime(QDate(2256, 1, 1), QTime(0, 0))) << "";
    QTest::newRow("1999 refused") << GoProHero3Camera::dateTimeParameter(QDateTime(QDate(1999, 12, 31), QTime(0, 0))) << "";
    QTest::newRow("invalid refused") << GoProHero3Camera::dateTimeParameter(QDateTime()) << "";
}

void TestHero3Records::parameterTexts()
{
    QFETCH(QString, text);
    QTEST(text, "expected");
}

void TestHero3Records::deleteParameter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << "100GOPRO/GOPR0001.JPG" << "%15100GOPRO/GOPR0001.JPG";
    QTest::newRow("255 bytes") << QString(255, 'a') << "%ff" + QString(255, 'a');
    QTest::newRow("256 bytes refused") << QString(256, 'a') << "";
    // 9 + 2 + 4 = 15 = 0x0f: the umlaut counts as two bytes, and the length is taken before it is
    // escaped to six characters.
    QTest::newRow("counts UTF-8 bytes") << QString::fromUtf8("100GOPRO/\xc3\xa4.JPG") << "%0f100GOPRO/%C3%A4.JPG";
    QTest::newRow("128 umlauts are 256 bytes") << QString(128, QChar(0xe4)) << "";
    // The signs that would end the parameter or start another one are escaped, while the slash
    // stays. The length is 9 + 6 + 4 = 19 = 0x13.
    QTest::newRow("no parameter of its own") << "100GOPRO/a&t=x#.JPG" << "%13100GOPRO/a%26t%3Dx%23.JPG";
    QTest::newRow("empty refused") << "" << "";
}

void TestHero3Records::deleteParameter()
{
    QFETCH(QString, path);
    QTEST(GoProHero3Camera::deleteParameter(path), "expected");
}

void TestHero3Records::passwordIsRedacted()
{
    // The value of t is replaced up to the next & and the text after it stays; the second call has
    // the value at the very end. Text with no such parameter comes back unchanged.
    QCOMPARE(GoProHero3Camera::redactedPassword(
                 "Other error. Message:'Error transferring http://10.5.5.9/bacpac/PW?t=s3cret&p=%01 - server replied: Forbidden'."),
             QString("Other error. Message:'Error transferring http://10.5.5.9/bacpac/PW?t=***&p=%01 - server replied: Forbidden'."));
    QCOMPARE(GoProHero3Camera::redactedPassword("http://10.5.5.9/bacpac/se?t=s3cret"), QString("http://10.5.5.9/bacpac/se?t=***"));
    QCOMPARE(GoProHero3Camera::redactedPassword("Connection timeout."), QString("Connection timeout."));
}

// Runs with a plain core application, so no display is needed.
QTEST_GUILESS_MAIN(TestHero3Records)
#include "tst_hero3records.moc"
