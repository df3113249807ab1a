#pragma once

#include "camera/appconstants.h"

#include <QNetworkRequest>
#include <QObject>
#include <QVariantMap>

#include <functional>

class GenericFieldList;
class GoProHero4Camera;
class ProgressObject;

// The pairing of a HERO4-generation camera: the PIN over HTTPS in two steps,
// the certificate the camera presents, and an optional new Wifi name and
// password, from the pairing dialog or for a caller that waits for the end.
class GoProPairing : public QObject
{
    Q_OBJECT

public:
    explicit GoProPairing(GoProHero4Camera *camera);

    // Shows the pairing dialog.
    void startPairing();
    void pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                            const QVariantMap &parameters);

    // The Wifi name and password rules of the pairing form; empty when they hold.
    static QString wifiSettingsProblem(const QString &name, const QString &password);

private:
    enum class PairingStepResult { Ok, Error, Canceled };
    using PairingStepHandler =
        std::function<void(PairingStepResult result, const QString &password, const QString &message)>;

    void startPairingInternal(GenericFieldList *fields, const QString &pin, bool changeWifi, const QString &wifiName,
                              const QString &wifiPassword);
    void finishPairingInternal(ProgressObject *progress, GenericFieldList *fields, const QString &pin,
                               const QString &wifiName, const QString &wifiPassword);
    void changeWifiSettings(ProgressObject *progress, GenericFieldList *fields, const QString &wifiName,
                            const QString &wifiPassword);
    void endDialogPairing(ProgressObject *progress, PairingStepResult result, const QString &message);
    void finishPairingWithCallback(const PairingCallback &callback, ProgressObject *progress, const QString &pin);
    // One HTTPS step of the pairing; the start step's reply carries the password.
    // A step the user started may, on Yes, replace a certificate that changed.
    void sendPairingStep(const QString &step, const QString &pin, QObject *owner, ProgressObject *progress,
                         bool mayReplaceCertificate, const PairingStepHandler &handler);
    void askToReplaceCertificate(const QByteArray &presented, const std::function<void(bool)> &answer);
    QNetworkRequest pairingRequest(const QString &step, const QString &pin) const;
    static QString fingerprint(const QByteArray &digest);
    void authorise(const QString &password, const std::function<void()> &next);
    QString pairingUrl(const QString &step, const QString &pin) const;

    GoProHero4Camera *camera;
    QString pairingErrorMessage;
};
