/*
 * Decodes the binary replies of a HERO2/HERO3 camera into plain records. The readers walk a
 * ReplyByteReader through the reply in layout order, so bytes that no record needs are still read
 * to keep the later ones in place. Most check for overrun once at the end and only then assign a
 * local copy, so a short reply leaves the caller's record untouched. readPasswordRecord differs:
 * it resets the record first and checks between its reads.
 */
#include "drivers/hero3/hero3records.h"

#include "drivers/hero3/replybytereader.h"

#include <QUrl>

namespace Hero3Records {

// A leading zero byte announces a password; any other value is a complete answer without one,
// returned as true with valid false, so callers must look at both. For example 00 03 61 62 63
// gives "abc", while 00 05 61 62 returns false and an empty record.
bool readPasswordRecord(const QByteArray& reply, PasswordRecord* record)
{
    ReplyByteReader reader(reply);
    *record = PasswordRecord();
    record->valid = reader.readZeroFlag();
    // An empty reply reads as a zero flag and would pass as valid without this check.
    if (reader.overrun()) {
        record->valid = false;
        return false;
    }
    if (!record->valid)
        return true;
    // Every request carries the password: one cut short by the reply's end
    // is no password at all, where other records may end a text early.
    const int length = reader.readUInt8();
    record->password = reader.readFixedText(length);
    if (reader.overrun()) {
        *record = PasswordRecord();
        return false;
    }
    return true;
}

// The fixed part takes 18 bytes and the length byte of the closing text makes 19; the text itself
// may be cut short.
bool readBacpacInfo(const QByteArray& reply, BacpacInfo* record)
{
    ReplyByteReader reader(reply);
    BacpacInfo info;
    reader.readUInt8();
    reader.readUInt8();
    info.cameraType = reader.readUInt8();
    reader.readFixedText(2);
    for (int i = 0; i < 3; ++i)
        reader.readUInt8();
    // The fourth version number comes first in the reply: bytes 04 01 02 03 are version 1.2.3.4.
    info.version[3] = reader.readUInt8();
    info.version[0] = reader.readUInt8();
    info.version[1] = reader.readUInt8();
    info.version[2] = reader.readUInt8();
    reader.readFixedText(6);
    reader.readPascalText();
    if (reader.overrun())
        return false;
    *record = info;
    return true;
}

// Counted from 0, byte 9 is the power state and byte 12 the camera type; the reads after them make
// sure all 16 bytes are there.
bool readBacpacStatus(const QByteArray& reply, BacpacStatus* record)
{
    ReplyByteReader reader(reply);
    BacpacStatus status;
    for (int i = 0; i < 9; ++i)
        reader.readUInt8();
    status.cameraOn = reader.readUInt8() != 0;
    reader.readUInt8();
    reader.readUInt8();
    status.cameraType = reader.readUInt8();
    for (int i = 0; i < 3; ++i)
        reader.readUInt8();
    if (reader.overrun())
        return false;
    *record = status;
    return true;
}

namespace {

// A camera that cannot tell a value (no card, a card still being read)
// fills its field with ones: 65,535 photos are no count.
int known(int value, int unknown)
{
    return value == unknown ? -1 : value;
}

} // namespace

// With extended set, a reply of only the 31 base bytes is refused; with it clear, bytes after
// those 31 are ignored.
bool readCameraStatus(const QByteArray& reply, bool extended, CameraStatus* record)
{
    ReplyByteReader reader(reply);
    CameraStatus status;
    reader.readUInt8();
    status.mode = reader.readUInt8();
    reader.readUInt8();
    const int defaultPowerOn = reader.readUInt8();
    const int spotMeter = reader.readUInt8();
    const int timeInterval = reader.readUInt8();
    reader.readUInt8();
    const int fieldOfView = reader.readUInt8();
    const int photoResolution = reader.readUInt8();
    const int baseVideoResolution = reader.readUInt8();
    reader.readUInt8();
    reader.readUInt8();
    reader.readUInt32LE();
    const int beep = reader.readUInt8();
    const int led = reader.readUInt8();
    const int flags = reader.readUInt8();
    // The marker must match the field's width: ff ff in a two-byte count becomes -1, while 00 ff
    // is a real 255.
    status.batteryLevel = known(reader.readUInt8(), 0xff);
    reader.readUInt8();
    status.remainingPhotos = known(reader.readUInt16BE(), 0xffff);
    status.photoCount = known(reader.readUInt16BE(), 0xffff);
    status.remainingVideoSeconds = known(reader.readUInt16BE(), 0xffff);
    status.videoCount = known(reader.readUInt16BE(), 0xffff);
    status.recording = reader.readUInt8() == 1;
    const int protuneFlags = reader.readUInt8();

    // What a base reply cannot tell keeps these defaults. The extended part also replaces the base
    // video resolution with its own byte.
    int videoResolution = baseVideoResolution;
    int frameRate = -1;
    int continuousShot = -1;
    int burstRate = 0;
    int whiteBalance = -1;
    int videoPlusPhoto = 0;
    int looping = -1;
    if (extended) {
        reader.readUInt8();
        burstRate = reader.readUInt8();
        continuousShot = reader.readUInt8();
        whiteBalance = reader.readUInt8();
        reader.readUInt8();
        videoPlusPhoto = reader.readUInt8();
        looping = reader.readUInt8();
        for (int i = 0; i < 3; ++i)
            reader.readUInt8();
        reader.readUInt32LE();
        reader.readUInt8();
        reader.readUInt8();
        for (int i = 0; i < 3; ++i)
            reader.readUInt8();
        videoResolution = reader.readUInt8();
        frameRate = reader.readUInt8();
    }
    if (reader.overrun())
        return false;

    // The ids must equal the keys of the setting tables, through which Hero3SettingsForm finds the
    // field. Single bits become 0 or 1: flags of 0x24 turns on both the upside-down and the video
    // standard setting.
    status.settings = {
        {QStringLiteral("CAMERA_VIDEO_RESOLUTION_ID"), videoResolution},
        {QStringLiteral("CAMERA_FRAME_RATE_ID"), frameRate},
        {QStringLiteral("CAMERA_FIELD_OF_VIEW_ID"), fieldOfView},
        {QStringLiteral("CAMERA_PHOTO_RESOLUTION_ID"), photoResolution},
        {QStringLiteral("CAMERA_CONTINUOUS_SHOT_ID"), continuousShot},
        {QStringLiteral("CAMERA_BURST_RATE_ID"), burstRate},
        {QStringLiteral("CAMERA_TIME_INTERVAL_ID"), timeInterval},
        {QStringLiteral("CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID"), (flags & 0x04) ? 1 : 0},
        {QStringLiteral("CAMERA_SPOT_METER_ID"), spotMeter},
        {QStringLiteral("CAMERA_VIDEO_PLUS_PHOTO_ID"), videoPlusPhoto},
        {QStringLiteral("CAMERA_LOOPING_ID"), looping},
        {QStringLiteral("CAMERA_PROTUNE_ID"), (protuneFlags & 0x02) ? 1 : 0},
        {QStringLiteral("CAMERA_WHITE_BALANCE_ID"), whiteBalance},
        {QStringLiteral("CAMERA_DEFAULT_POWER_ON_ID"), defaultPowerOn},
        {QStringLiteral("CAMERA_VIDEO_STANDARD_MODE_ID"), (flags & 0x20) ? 1 : 0},
        {QStringLiteral("CAMERA_LED_BLINKING_ID"), led},
        {QStringLiteral("CAMERA_BEEPING_SOUND_ID"), beep},
    };
    *record = status;
    return true;
}

// Only the second text may be cut short: a first one running past the end puts the second length
// byte out of reach, and the record is refused.
bool readCameraInfo(const QByteArray& reply, CameraInfo* record)
{
    ReplyByteReader reader(reply);
    CameraInfo info;
    for (int i = 0; i < 3; ++i)
        reader.readUInt8();
    info.infoText = reader.readPascalText();
    info.name = decodeCameraName(reader.readPascalText());
    if (reader.overrun())
        return false;
    *record = info;
    return true;
}

// For example "My%20Cam%20" becomes "My Cam".
QString decodeCameraName(const QString& text)
{
    QString spaced = text;
    spaced.replace(QStringLiteral("%20"), QStringLiteral(" "));
    return QUrl::fromEncoded(spaced.toUtf8(), QUrl::TolerantMode).toString().trimmed();
}

} // namespace Hero3Records
