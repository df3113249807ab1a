#pragma once

#include "settings/abstractglobalsettings.h"

#include <QDateTime>
#include <QUrl>

class KeyValueItemList;

// The application's settings: the shared preferences plus the application's own
// facts and the remembered choices of the exposure-series and script tools.
class GlobalSettings : public AbstractGlobalSettings
{
    Q_OBJECT
    LV_CONSTANT_PROPERTY(QString, appName)
    LV_CONSTANT_PROPERTY(QString, appVersion)
    LV_CONSTANT_PROPERTY(QString, productUrl)
    LV_BOUNDED_PROPERTY(qint64, lastHdrPresetId, update_lastHdrPresetId, )
    LV_BOUNDED_PROPERTY(qint64, lastScriptPresetId, update_lastScriptPresetId, )
    LV_READONLY_PROPERTY(bool, loopHdr)
    LV_READONLY_PROPERTY(bool, loopScript)
    LV_READONLY_PROPERTY(bool, stopScriptOnError)
    LV_BOUNDED_PROPERTY(int, commandDelay, update_commandDelay, )
    LV_READONLY_PROPERTY(QDateTime, checkUpdateTime)
    // The factory-default Wifi password of GoPro cameras of the HERO4 generation.
    LV_READONLY_PROPERTY(QString, goproDefaultWifiPassword)

public:
    explicit GlobalSettings(QObject *parent = nullptr);
    ~GlobalSettings() override;

    // The process-wide settings; the first call creates them with its parent.
    static GlobalSettings *instance(QObject *parent = nullptr);

    Q_INVOKABLE void selectLanguage(const QString &shortCode) override;
    // A new list of the offered languages (label, code), owned through `parent`.
    Q_INVOKABLE KeyValueItemList *getSupportedLanguages(QObject *parent);
    Q_INVOKABLE static QUrl convertToUrl(const QString &path);

public slots:
    // Rewrites the whole settings store; a store that cannot be written is
    // told once, by saveFailed.
    void saveSettings();

signals:
    void saveFailed(const QString &message);

private:
    void loadSettings();

    bool m_saveFailureTold = false;
};
