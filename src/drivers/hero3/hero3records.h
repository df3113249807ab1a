#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// The binary records of the HERO2/HERO3 command interface. Each reader
// returns false for a reply shorter than its record's layout; such a reply is
// never applied, since its missing fields would read as zeros.
namespace Hero3Records {

// Reply of "/bacpac/sd".
struct PasswordRecord
{
    bool valid = false;
    QString password;
};

// Reply of "/bacpac/cv", read at connect.
struct BacpacInfo
{
    int cameraType = 0;
    // First to fourth number of the Wifi module's version.
    int version[4] = {0, 0, 0, 0};
};

// Reply of "/bacpac/se".
struct BacpacStatus
{
    bool cameraOn = false;
    int cameraType = 0;
};

// Reply of "/camera/se" (base part) or "/camera/sx" (with the extended part).
// A value out of its field's range is unknown, -1.
struct CameraStatus
{
    int mode = 0;
    int batteryLevel = 0;
    int remainingPhotos = 0;
    int photoCount = 0;
    int remainingVideoSeconds = 0;
    int videoCount = 0;
    bool recording = false;
    // Setting id and the value the camera reports, in a fixed order.
    QVector<QPair<QString, int>> settings;
};

// Reply of "/camera/cv".
struct CameraInfo
{
    QString infoText;
    QString name;
};

constexpr int BacpacInfoSize = 19;
constexpr int BacpacStatusSize = 16;
constexpr int CameraStatusBaseSize = 31;
constexpr int CameraStatusExtendedSize = 52;

bool readPasswordRecord(const QByteArray& reply, PasswordRecord* record);
bool readBacpacInfo(const QByteArray& reply, BacpacInfo* record);
bool readBacpacStatus(const QByteArray& reply, BacpacStatus* record);
// The extended part is read for camera types 2 and above.
bool readCameraStatus(const QByteArray& reply, bool extended, CameraStatus* record);
bool readCameraInfo(const QByteArray& reply, CameraInfo* record);

// The camera's name as the info record writes it: blanks as "%20" and other
// percent escapes decoded, white space at the ends removed.
QString decodeCameraName(const QString& text);

} // namespace Hero3Records
