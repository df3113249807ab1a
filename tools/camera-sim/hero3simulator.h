#pragma once

#include "simcard.h"
#include "simhttpserver.h"
#include "simtypes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QVector>

class QProcess;
class QTemporaryDir;

// A GoPro camera of the older generation (HD HERO2, HERO3, HERO3+) with its
// Wifi module: two-letter command paths on port 80 that check the password
// in "t" and answer binary records byte for byte, the card and the HLS live
// preview on port 8080. Like CameraSimulator it runs in the thread that
// creates it and records every request.
class Hero3Simulator : public QObject, private SimHttpHandler
{
    Q_OBJECT
public:
    enum Model { Hero2, Hero3Silver, Hero3Black, Hero3Plus };

    struct Options
    {
        Model model = Hero3Black;
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
        quint16 commandPort = 0;   // 80 on a camera; 0 picks a free port
        quint16 mediaPort = 0;     // 8080: media list, files, live preview
        QString password = QStringLiteral("goprohero");
        QString mediaDir;          // a card folder; empty starts with an empty card
        QString logFile;           // JSON lines, appended as requests finish
        QString stateFile;         // the live state as "name=value" lines
        bool hls = true;           // the preview, encoded from the start with the ffmpeg tool
    };

    struct State
    {
        bool power = true;
        int mode = 0;              // 0 video, 1 photo, 2 burst, 3 time-lapse
        bool recording = false;
        int batteryLevel = 3;      // 0..3
        bool preview = false;
        int remainingPhotos = 1520;
        int remainingVideoSeconds = 5400;
        QMap<QString, int> settings; // two-letter setting ("VV") to its byte
        QDateTime clock;
    };

    explicit Hero3Simulator(QObject *parent = nullptr);
    ~Hero3Simulator() override;

    static bool parseModel(const QString &name, Model *model);
    // The camera type byte the Wifi module reports for a model.
    static int cameraTypeOf(Model model);
    // A query value as the camera reads it: "%XY" is the byte 0xXY.
    static QByteArray decodeParameter(const QByteArray &raw);

    bool start(const Options &options, QString *error = nullptr);
    void stop();
    bool isRunning() const { return m_commands != nullptr; }

    QHostAddress address() const { return m_options.address; }
    quint16 commandPort() const;
    quint16 mediaPort() const;
    Model model() const { return m_options.model; }
    int cameraType() const { return cameraTypeOf(m_options.model); }
    QString password() const { return m_options.password; }
    void setPassword(const QString &password) { m_options.password = password; }

    QList<SimRequestRecord> requests() const { return m_log; }
    QList<SimRequestRecord> requestsTo(const QByteArray &path, const QString &server = QString()) const;
    QList<QByteArray> requestTargets(const QString &server = QStringLiteral("http")) const;
    void clearRequests() { m_log.clear(); }

    void setFault(const QString &path, const SimFault &fault, const QString &server = QString());
    // The preview's playlist names its segments under this base ("http://OTHER:PORT/")
    // in place of the camera's own place, as a hostile or broken camera may;
    // empty names them as the camera does.
    void setPlaylistSegmentBase(const QByteArray &base) { m_segmentBase = base; }
    void clearFaults() { m_faults.clear(); }
    // The command port (80) or the media port (8080) refuses connections while
    // set; its open connections are reset when it starts refusing.
    enum Server { Commands, Media };
    void setRefusing(Server server, bool refusing);

    State &state() { return m_state; }
    const State &state() const { return m_state; }
    SimCard &card() { return m_card; }
    int recordingSeconds() const;
    // The setting urls of the model ("camera/VV") with the bytes they take.
    QMap<QString, QVector<int>> settingChoices() const { return m_choices; }

    QByteArray passwordRecord() const;
    QByteArray bacpacInfoRecord() const;
    QByteArray bacpacStatusRecord() const;
    QByteArray cameraStatusRecord(bool extended) const;
    QByteArray cameraInfoRecord() const;
    QByteArray stateText() const;
    bool hlsRunning() const { return m_encoder != nullptr; }
    bool previewOn() const { return m_state.preview; }

signals:
    void requestReceived(const SimRequestRecord &request);

private:
    SimFault acceptRequest(SimRequestRecord &request) override;
    SimReply handleRequest(const SimRequestRecord &request) override;
    void requestFinished(quint64 id, int status, qint64 bytesSent) override;

    bool readSettingTable(QString *error);
    SimReply handleCommand(const SimRequestRecord &request);
    SimReply handleMedia(const SimRequestRecord &request);
    QByteArray playlist(const QByteArray &written) const;
    SimReply binary(const QByteArray &record) const;
    void shutter(bool pressed);
    void finishRecording();
    void startPreview();
    void stopPreview();
    void startEncoder();
    void stopEncoder();
    void writeStateFile() const;
    qint64 now() const { return m_clock.elapsed(); }

    Options m_options;
    State m_state;
    SimCard m_card;
    QMap<QString, QVector<int>> m_choices;
    QElapsedTimer m_recordingTimer;
    QElapsedTimer m_clock;
    SimHttpServer *m_commands = nullptr;
    SimHttpServer *m_media = nullptr;
    QProcess *m_encoder = nullptr;
    QTemporaryDir *m_liveDir = nullptr;
    QByteArray m_segmentBase;

    struct FaultRule { QString path; QString server; SimFault fault; };
    QList<FaultRule> m_faults;
    QList<SimRequestRecord> m_log;
    quint64 m_nextId = 1;
    QFile m_logFile;
};
