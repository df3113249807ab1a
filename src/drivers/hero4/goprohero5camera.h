#pragma once

#include "drivers/hero4/goprohero4camera.h"

// HERO5 and later: paired by announcing this device, without a PIN.
class GoProHero5Camera : public GoProHero4Camera
{
    Q_OBJECT

public:
    GoProHero5Camera(const QString &name, CameraModel::ModelId modelId, QObject *parent);
    // The models this class is made for.
    static QList<CameraModel::ModelId> modelIds();

    void pairCameraInternal(const PairingCallback &callback, bool withProgress, ProgressObject *progress,
                            const QVariantMap &parameters) override;

public slots:
    void startPairing() override;
    QString getConnectionErrorString() override;
};
