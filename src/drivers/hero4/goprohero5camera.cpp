/*
 * Drives the cameras that pair with a single request instead of a PIN exchange, and otherwise
 * relies on GoProHero4Camera. The class is registered for its models while the application object
 * starts. startPairing runs pairCameraInternal without a progress object and turns the result into
 * a dialog; a caller with its own callback can also pass a progress object and so let the user
 * cancel.
 */
#include "drivers/hero4/goprohero5camera.h"

#include "qmlmodels/progressobject.h"

#include <QCoreApplication>
#include <QPointer>

GoProHero5Camera::GoProHero5Camera(const QString &name, CameraModel::ModelId modelId, QObject *parent)
    : GoProHero4Camera(name, modelId, parent)
{
    // Set after the base constructor has run, so these values replace whatever it chose for
    // pairing and the Wifi password.
    update_requiresPairing(true);
    WifiNetworkInfo wifi = wifiParameters();
    // No password is preset for these models; getConnectionErrorString tells the user where to
    // find it.
    wifi.password.clear();
    update_wifiParameters(wifi);
}

QList<CameraModel::ModelId> GoProHero5Camera::modelIds()
{
    return {CameraModel::GoPro_Hero_5, CameraModel::GoPro_Hero_5Session, CameraModel::GoPro_Hero_6,
            CameraModel::GoPro_Hero2018, CameraModel::GoPro_Hero_7};
}

namespace {

void registerHero5Driver()
{
    AbstractCamera::registerDriver<GoProHero5Camera>(GoProHero5Camera::modelIds());
}

} // namespace

// Qt calls the function when the QCoreApplication is constructed, so the driver is known before
// the event loop runs.
Q_COREAPP_STARTUP_FUNCTION(registerHero5Driver)

void GoProHero5Camera::pairCameraInternal(const PairingCallback &callback, bool withProgress,
                                          ProgressObject *progress, const QVariantMap &parameters)
{
    Q_UNUSED(withProgress)
    Q_UNUSED(parameters)
    const QPointer<ProgressObject> guard(progress);
    // The guard above is needed because the reply can come after the progress object is gone.
    if (progress)
        connect(progress, &ProgressObject::cancel, this, &AbstractCamera::stopAll);
    sendHttpRequest(QStringLiteral("/gp/gpControl/command/wireless/pair/complete?success=1&deviceName=%1")
                        .arg(QStringLiteral("Lumivanta")),
                    defaultTimeout(),
                    [guard, callback](AppConstants::CommandResult result, const QString &message, const QByteArray &) {
                        // Read before finished is emitted, since a receiver of finished may delete
                        // the progress object and clear the guard.
                        const bool canceled = guard && guard->isCanceled();
                        if (guard)
                            emit guard->finished();
                        if (!callback)
                            return;
                        // A cancel wins over the result: even a request that succeeded is reported
                        // as canceled.
                        if (canceled)
                            callback(AppConstants::CR_Error, pairingCanceledText());
                        else
                            callback(result, message);
                    },
                    QVariantMap());
}

void GoProHero5Camera::startPairing()
{
    // With a null progress nothing can report a cancel here, so the callback gets the plain result
    // of the request.
    pairCameraInternal(
        [this](AppConstants::CommandResult result, const QString &) {
            if (result == AppConstants::CR_Success)
                emit showMessageDialog(tr("Success"), tr("The camera is now paired."));
            else
                emit showMessageDialog(tr("Error"), tr("Pairing failed. Make sure that the camera is in pairing mode "
                                                       "and that it is connected over Wifi."));
        },
        false, nullptr, QVariantMap());
}

QString GoProHero5Camera::getConnectionErrorString()
{
    // A known cause is more use than the general text, so it is returned alone, without the
    // password hint.
    if (!connectionProblem.isEmpty())
        return connectionProblem;
    return AbstractCamera::getConnectionErrorString() + QLatin1Char(' ')
        + tr("The Wifi password is shown on the camera during pairing.");
}
