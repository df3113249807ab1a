#pragma once

#include "settings/abstractglobalsettings.h"

#include <QDateTime>
#include <QUrl>

// The application's settings: the shared preferences plus the application's own
// facts and the remembered choices of the exposure-series and script tools.
class GlobalSettings : public AbstractGlobalSettings
{
    Q_OBJECT
    Q_PROPERTY(qint64 lastHdrPresetId READ lastHdrPresetId NOTIFY lastHdrPresetIdChanged)
    Q_PROPERTY(qint64 lastScriptPresetId READ lastScriptPresetId NOTIFY lastScriptPresetIdChanged)
    Q_PROPERTY(bool loopHdr READ loopHdr NOTIFY loopHdrChanged)
    Q_PROPERTY(bool loopScript READ loopScript NOTIFY loopScriptChanged)
    Q_PROPERTY(bool stopScriptOnError READ stopScriptOnError NOTIFY stopScriptOnErrorChanged)
    Q_PROPERTY(int commandDelay READ commandDelay NOTIFY commandDelayChanged)
    Q_PROPERTY(QDateTime checkUpdateTime READ checkUpdateTime NOTIFY checkUpdateTimeChanged)
    // The factory-default Wifi password of GoPro cameras of the HERO4 generation.
    Q_PROPERTY(QString goproDefaultWifiPassword READ goproDefaultWifiPassword NOTIFY goproDefaultWifiPasswordChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString productUrl READ productUrl CONSTANT)

public:
    explicit GlobalSettings(QObject *parent = nullptr);
    ~GlobalSettings() override;

    // The process-wide settings; the first call creates them with its parent.
    static GlobalSettings *instance(QObject *parent = nullptr);

    Q_INVOKABLE void selectLanguage(const QString &shortCode) override;
    Q_INVOKABLE static QUrl convertToUrl(const QString &path);

    QString appName() const { return m_appName; }
    QString appVersion() const { return m_appVersion; }
    QString productUrl() const { return m_productUrl; }
    qint64 lastHdrPresetId() const { return m_lastHdrPresetId; }
    qint64 lastScriptPresetId() const { return m_lastScriptPresetId; }
    bool loopHdr() const { return m_loopHdr; }
    bool loopScript() const { return m_loopScript; }
    bool stopScriptOnError() const { return m_stopScriptOnError; }
    int commandDelay() const { return m_commandDelay; }
    QDateTime checkUpdateTime() const { return m_checkUpdateTime; }
    QString goproDefaultWifiPassword() const { return m_goproDefaultWifiPassword; }

signals:
    void lastHdrPresetIdChanged(qint64 lastHdrPresetId);
    void lastScriptPresetIdChanged(qint64 lastScriptPresetId);
    void loopHdrChanged(bool loopHdr);
    void loopScriptChanged(bool loopScript);
    void stopScriptOnErrorChanged(bool stopScriptOnError);
    void commandDelayChanged(int commandDelay);
    void checkUpdateTimeChanged(QDateTime checkUpdateTime);
    void goproDefaultWifiPasswordChanged(QString goproDefaultWifiPassword);

public slots:
    // Rewrites the whole settings store.
    void saveSettings();

    bool update_lastHdrPresetId(qint64 lastHdrPresetId);
    bool update_lastScriptPresetId(qint64 lastScriptPresetId);
    bool update_loopHdr(bool loopHdr);
    bool update_loopScript(bool loopScript);
    bool update_stopScriptOnError(bool stopScriptOnError);
    bool update_commandDelay(int commandDelay);
    bool update_checkUpdateTime(const QDateTime &checkUpdateTime);
    bool update_goproDefaultWifiPassword(const QString &goproDefaultWifiPassword);

private:
    void loadSettings();

    const QString m_appName;
    const QString m_appVersion;
    const QString m_productUrl;
    qint64 m_lastHdrPresetId = -1;
    qint64 m_lastScriptPresetId = -1;
    bool m_loopHdr = false;
    bool m_loopScript = false;
    bool m_stopScriptOnError = false;
    int m_commandDelay = 100;
    QDateTime m_checkUpdateTime;
    QString m_goproDefaultWifiPassword = QStringLiteral("kelpwinds");
};
