#pragma once

#include "camera/abstractcamera.h"
#include "camera/abstractdownloader.h"
#include "camera/wifinetworkinfo.h"

#include <QByteArray>
#include <QTimer>

class HttpDownloader;
class WifiManager;

// A camera reached over the network: its address, the status poll timer and
// its tolerance of failed polls, the camera's own Wifi network, and the
// certificate it presented when it was paired.
class AbstractIPCamera : public AbstractCamera
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, ip)
    LV_READONLY_PROPERTY(int, updateInterval)
    LV_READONLY_PROPERTY(bool, connectToWifi)
    Q_PROPERTY(WifiNetworkInfo wifiParameters READ wifiParameters NOTIFY wifiParametersChanged)
    LV_READONLY_PROPERTY(int, connectionFailureCountTolerance)
    LV_READONLY_PROPERTY(int, wifiConnectionFailureCount)

public:
    // The bounds a poll interval and a failure tolerance are used within, so a
    // stored 0 ms cannot busy-poll and a negative value cannot stop polling.
    static constexpr int MinUpdateInterval = 100;
    static constexpr int MaxUpdateInterval = 1000000;
    static constexpr int MinFailureTolerance = 1;
    static constexpr int MaxFailureTolerance = 1000;

    AbstractIPCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent);

    WifiNetworkInfo wifiParameters() const;

    void loadFromStorage(const QVariantMap& data) override;
    QVariantMap saveToStorage() override;
    void populateCameraOptions(GenericFieldList* fields) override;

    // The id under which the Wifi password is kept in the credential store.
    QString credentialId() const;
    void forgetWifiPassword();

    int effectiveUpdateInterval() const;
    int effectiveFailureTolerance() const;
    // Counts a status poll without usable status; true when the camera has
    // failed more polls in a row than it tolerates and must be disconnected.
    bool registerFailedPoll();
    void registerGoodPoll();
    int failedPollCount() const;

    // Why the last connect failed, in one line for the user: no answer, a
    // refusal, an answer as another generation, no camera. Empty while no
    // connect failed or the reason is not known; a driver clears it when it
    // starts to connect.
    QString connectFailure() const;
    void setConnectFailure(const QString& reason);
    // A driver's connection error text with that reason beside it.
    QString withConnectFailure(const QString& text) const;

    // The SHA-256 digest of the certificate the camera presented when it was
    // first paired; empty before.
    QByteArray certificateDigest() const;
    void setCertificateDigest(const QByteArray& digest);
    // Prepares a downloader for an HTTPS request to this camera: a self-signed
    // certificate is accepted, but only the one seen at pairing.
    void prepareCameraDownloader(HttpDownloader* downloader) const;
    // Remembers the certificate of a successful pairing request when none is
    // known yet.
    void rememberCameraCertificate(const HttpDownloader* downloader);

    // One raw HTTP/1.0 GET to the camera on its own connection, canceled by
    // stopAll. The callback gets success only for a complete 2xx reply;
    // otherwise an error whose message says why (the HTTP status, a time-out,
    // a cancel), with the bytes that came.
    // A reply longer than maxReplyBytes (above 0) fails; 0 leaves the
    // downloader's own limit.
    void sendSocketRequest(const QString& path, quint16 port, int timeoutMs, const CommandCallback& callback,
                           const QVariantMap& headers = QVariantMap(),
                           AbstractDownloader::TimeoutRule rule = AbstractDownloader::TimeoutRule::WholeRequest,
                           qint64 maxReplyBytes = 0);

    // Why a media list request gave no list: a later refresh took its place.
    static QString supersededListText();

public slots:
    bool update_wifiParameters(WifiNetworkInfo wifiParameters);

signals:
    void wifiParametersChanged(WifiNetworkInfo wifiParameters);

protected:
    // Tells the callback from the event loop: an operation refused before
    // anything is sent ends as one the camera answered does, after its
    // caller has returned.
    void respondLater(const CommandCallback& callback, AppConstants::CommandResult result, const QString& message);

protected slots:
    void stopStatusTimer();
    void startStatusTimer();

private:
    void appendWifiRows(GenericFieldList* fields);
    void testWifiConnection();
    // A Wifi manager whose dialog requests reach the interface through this camera.
    WifiManager* createForwardingWifiManager(QObject* parent);

    WifiNetworkInfo m_wifiParameters;
    QTimer m_statusTimer;
    QString m_credentialId;
    QByteArray m_certificateDigest;
    int m_failedPolls = 0;
    QString m_connectFailure;
    bool m_secretReadPending = false;
    WifiNetworkInfo m_wifiParametersAtLoad;
};
