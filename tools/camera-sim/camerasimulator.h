#pragma once

#include "simcard.h"
#include "simhttpserver.h"
#include "simtypes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVector>

class QUdpSocket;
class SimStream;

// A GoPro camera of the HERO4-and-later generation, played from a
// self-description file, a live state and a memory card. It runs in the
// thread that creates it, so tests drive it by spinning the event loop
// (QTRY_*, QSignalSpy::wait) and read or change its state directly.
class CameraSimulator : public QObject, private SimHttpHandler
{
    Q_OBJECT
public:
    struct Options
    {
        QString selfDescriptionFile;
        QByteArray selfDescription;   // used when no file is given
        QString mediaDir;             // a card folder; empty starts with an empty card
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
        quint16 httpPort = 0;         // gpControl (8080 on a camera); 0 picks a free port
        quint16 mediaPort = 0;        // thumbnails and files (80)
        quint16 httpsPort = 0;        // pairing (443)
        quint16 wolPort = 0;          // Wake-on-LAN (UDP 9)
        quint16 keepAlivePort = 0;    // keep-alives in (UDP 8554)
        quint16 streamTargetPort = 0; // where the stream goes; 0: the keep-alive port
        bool https = true;
        bool stream = true;
        QString pin = QStringLiteral("123456");
        QString logFile;              // JSON lines, appended as requests finish
        QString stateFile;            // the live state as "name=value" lines, rewritten as requests finish
        bool reportShutdownState = false; // always send "state": {"shutdown_pending": ...}
        int keepAliveTimeoutMs = 5000;
        int sleepDelayMs = 500;       // from the sleep command until the camera stops answering
        // Pads each status reply's body to this many bytes with status ids
        // no camera has (10000 on). A reply less than eleven bytes short of
        // it, or longer, stays as it is: no entry is smaller.
        int statusReplyBytes = 0;
    };

    enum Server { Http, Media, Https };
    enum PairingStep { PairingIdle, PairingStarted, PairingAuthorised, PairingFinished };

    struct State
    {
        int mode = 0;
        int subMode = 0;
        bool recording = false;
        int batteryLevel = 3;          // 0..3, 4 charging
        int batteryPercent = 100;
        int remainingPhotos = 1520;
        int remainingVideoSeconds = 5400;
        qint64 remainingSpaceKb = 31250000;
        bool locate = false;
        int protuneDefault[3] = {1, 1, 1}; // video, photo, multi-shot
        int hilights = 0;
        bool busy = false;
        bool shutdownPending = false;
        QMap<int, int> settings;
        QMap<int, QJsonValue> statusOverrides; // replace any status id's value
        QDateTime clock;                // the camera's wall time, set by the date/time command
        QString wifiName;
        QString wifiPassword;
        QString pairedDeviceName;       // from the pair-complete command
        int burstCount = 10;            // photos of one burst
    };

    explicit CameraSimulator(QObject *parent = nullptr);
    ~CameraSimulator() override;

    bool start(const Options &options, QString *error = nullptr);
    void stop();
    bool isRunning() const { return m_http != nullptr; }

    QHostAddress address() const { return m_options.address; }
    quint16 httpPort() const;
    quint16 mediaPort() const;
    quint16 httpsPort() const;
    quint16 wolPort() const;
    quint16 keepAlivePort() const;

    // The request log, oldest first.
    QList<SimRequestRecord> requests() const { return m_log; }
    QList<SimRequestRecord> requestsTo(const QByteArray &path, const QString &server = QString()) const;
    QList<QByteArray> requestTargets(const QString &server = QStringLiteral("http")) const;
    QByteArray requestLogJsonLines() const;
    void clearRequests();

    State &state() { return m_state; }
    const State &state() const { return m_state; }
    SimCard &card() { return m_card; }
    int recordingSeconds() const;
    // Status values as the next status reply will carry them.
    QJsonObject statusObject() const;
    QByteArray statusReply() const;
    // mode, sub_mode, recording, photos, videos and setting.<id> as "name=value" lines.
    QByteArray stateText() const;
    QByteArray selfDescription() const { return m_selfDescription; }
    QString apMac() const;

    // Faults for requests whose path (or path and query) equals `path`; a
    // path ending in "*" is a prefix. `server` empty matches every server.
    void setFault(const QString &path, const SimFault &fault, const QString &server = QString());
    void clearFaults();
    // Faults of one card file: its download, or its thumbnail.
    void setFileFault(const QString &directory, const QString &name, const SimFault &fault);
    void setThumbnailFault(const QString &directory, const QString &name, const SimFault &fault);
    void setRefusing(Server server, bool refusing);

    // Asleep: every TCP port refuses; a Wake-on-LAN packet wakes the camera.
    void setAsleep(bool asleep);
    bool isAsleep() const { return m_asleep; }

    QString pin() const { return m_options.pin; }
    void setPin(const QString &pin) { m_options.pin = pin; }
    PairingStep pairingStep() const { return m_pairingStep; }
    QString pairingPassword() const { return m_pairingPassword; }

    QByteArray lastWakeMac() const { return m_lastWakeMac; }   // "0a1b2c3d4e5f"
    int wakePacketCount() const { return m_wakeCount; }

    bool streamRequested() const;   // started and not stopped (or timed out)
    bool streaming() const;         // datagrams are going out
    int keepAliveCount() const;
    qint64 streamDatagramsSent() const;
    QString streamTarget() const;   // "address:port"

signals:
    void requestReceived(const SimRequestRecord &request);
    void wakeReceived(const QByteArray &mac);
    void streamStateChanged(bool streaming);
    void asleepChanged(bool asleep);

private:
    SimFault acceptRequest(SimRequestRecord &request) override;
    SimReply handleRequest(const SimRequestRecord &request) override;
    void requestFinished(quint64 id, int status, qint64 bytesSent) override;

    bool readSelfDescription(QString *error);
    bool setupTls(QString *error);
    SimReply handleControl(const SimRequestRecord &request);
    SimReply handleCommand(const QString &key, const SimRequestRecord &request);
    SimReply handleSetting(const QByteArray &rest);
    SimReply handlePairing(const SimRequestRecord &request);
    SimReply handleMedia(const SimRequestRecord &request);
    QString commandKeyFor(const QByteArray &rest) const;

    void setMode(int mode, int subMode);
    void shutter(bool pressed);
    void stopRecording();
    void capturePhotos(int count, bool burst);
    // A single photo taken now gets a RAW twin (".GPR").
    bool rawPhotos() const;
    void goToSleep();
    void applyRefusing();
    void readWakePackets();
    void record(SimRequestRecord &request);
    void writeStateFile() const;
    void settleStartingSettings(const QMap<int, QVector<int>> &options);
    QMap<int, QSet<int>> excludedValues(const QJsonArray &filters) const;
    qint64 now() const { return m_clock.elapsed(); }

    Options m_options;
    QByteArray m_selfDescription;
    QJsonObject m_description;
    QMap<QString, QString> m_commandUrls;   // key -> url as listed
    QVector<int> m_statusIds;
    QVector<int> m_modeValues;
    State m_state;
    SimCard m_card;
    QMap<int, int> m_lastSubMode;
    QVector<int> m_rawSettings;
    QElapsedTimer m_recordingTimer;
    QElapsedTimer m_clock;
    qint64 m_clockSetAtMs = 0;

    SimHttpServer *m_http = nullptr;
    SimHttpServer *m_media = nullptr;
    SimHttpServer *m_https = nullptr;
    QUdpSocket *m_wol = nullptr;
    SimStream *m_stream = nullptr;
    bool m_asleep = false;
    bool m_refusing[3] = {false, false, false};

    struct FaultRule { QString path; QString server; SimFault fault; };
    QList<FaultRule> m_faults;

    QList<SimRequestRecord> m_log;
    quint64 m_nextId = 1;
    QFile m_logFile;

    PairingStep m_pairingStep = PairingIdle;
    QString m_pairingPassword;
    QByteArray m_lastWakeMac;
    int m_wakeCount = 0;
};
