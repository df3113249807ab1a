#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

class AbstractTranslator;
class QSettings;

// The preferences any application of this family keeps, its working folders and
// the language machinery. Values live in the object; the settings store is read
// once at construction and written only when the application saves.
class AbstractGlobalSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mainDatabasePath READ mainDatabasePath NOTIFY mainDatabasePathChanged)
    Q_PROPERTY(QString lastMediaExportPath READ lastMediaExportPath NOTIFY lastMediaExportPathChanged)
    Q_PROPERTY(QString lastScriptPath READ lastScriptPath NOTIFY lastScriptPathChanged)
    Q_PROPERTY(bool tabletMode READ tabletMode WRITE set_tabletMode NOTIFY tabletModeChanged)
    Q_PROPERTY(bool keepScreenOn READ keepScreenOn WRITE set_keepScreenOn NOTIFY keepScreenOnChanged)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString emailAddress READ emailAddress WRITE set_emailAddress NOTIFY emailAddressChanged)
    Q_PROPERTY(int audioBufferMS READ audioBufferMS WRITE set_audioBufferMS NOTIFY audioBufferMSChanged)
    Q_PROPERTY(int lastAppVersion READ lastAppVersion NOTIFY lastAppVersionChanged)
    Q_PROPERTY(int scriptFontSize READ scriptFontSize WRITE set_scriptFontSize NOTIFY scriptFontSizeChanged)
    Q_PROPERTY(QString mediaFilterExtensions READ mediaFilterExtensions WRITE set_mediaFilterExtensions
                   NOTIFY mediaFilterExtensionsChanged)
    Q_PROPERTY(bool isDesktopVersion READ isDesktopVersion CONSTANT)
    Q_PROPERTY(bool desktopWindowMode READ desktopWindowMode CONSTANT)
    Q_PROPERTY(QString appRootPath READ appRootPath CONSTANT)

public:
    explicit AbstractGlobalSettings(QObject *parent = nullptr);
    ~AbstractGlobalSettings() override;

    Q_INVOKABLE static bool isMobilePlatform();
    Q_INVOKABLE static bool isSandboxed();
    Q_INVOKABLE int nextUniqueWindowId();
    Q_INVOKABLE virtual void selectLanguage(const QString &shortCode) = 0;
    Q_INVOKABLE static QString convertLocalFileToUrl(const QString &filename);

    // The application's private folder for its database and files.
    static QString documentsFolder();

    // Stored folders name the root folder by a marker, so that they survive a move
    // of the application's folder. Only a leading root folder is replaced.
    QString restoreRootPath(const QString &path) const;
    QString relocateRootPath(const QString &path) const;

    QString mainDatabasePath() const { return m_mainDatabasePath; }
    QString lastMediaExportPath() const { return m_lastMediaExportPath; }
    QString lastScriptPath() const { return m_lastScriptPath; }
    bool tabletMode() const { return m_tabletMode; }
    bool keepScreenOn() const { return m_keepScreenOn; }
    QString selectedLanguage() const { return m_selectedLanguage; }
    QString emailAddress() const { return m_emailAddress; }
    int audioBufferMS() const { return m_audioBufferMS; }
    int lastAppVersion() const { return m_lastAppVersion; }
    int scriptFontSize() const { return m_scriptFontSize; }
    QString mediaFilterExtensions() const { return m_mediaFilterExtensions; }
    bool isDesktopVersion() const { return m_isDesktopVersion; }
    bool desktopWindowMode() const { return m_desktopWindowMode; }
    QString appRootPath() const { return m_appRootPath; }

signals:
    void mainDatabasePathChanged(QString mainDatabasePath);
    void lastMediaExportPathChanged(QString lastMediaExportPath);
    void lastScriptPathChanged(QString lastScriptPath);
    void tabletModeChanged(bool tabletMode);
    void keepScreenOnChanged(bool keepScreenOn);
    void selectedLanguageChanged(QString selectedLanguage);
    void emailAddressChanged(QString emailAddress);
    void audioBufferMSChanged(int audioBufferMS);
    void lastAppVersionChanged(int lastAppVersion);
    void scriptFontSizeChanged(int scriptFontSize);
    void mediaFilterExtensionsChanged(QString mediaFilterExtensions);

public slots:
    bool update_mainDatabasePath(const QString &mainDatabasePath);
    bool update_lastMediaExportPath(const QString &lastMediaExportPath);
    bool update_lastScriptPath(const QString &lastScriptPath);
    bool set_tabletMode(bool tabletMode);
    bool set_keepScreenOn(bool keepScreenOn);
    bool update_selectedLanguage(const QString &selectedLanguage);
    bool set_emailAddress(const QString &emailAddress);
    bool set_audioBufferMS(int audioBufferMS);
    bool update_lastAppVersion(int lastAppVersion);
    bool set_scriptFontSize(int scriptFontSize);
    bool set_mediaFilterExtensions(const QString &mediaFilterExtensions);

protected:
    void loadSettings(QSettings &store);
    void saveSettings(QSettings &store) const;
    void installLanguage(AbstractTranslator *table, const QString &fileBase, const QString &shortCode);

    template<class Settings, typename Value>
    bool assign(Value &member, const Value &value, void (Settings::*changed)(Value))
    {
        if (member == value)
            return false;
        member = value;
        emit (static_cast<Settings *>(this)->*changed)(member);
        return true;
    }

private:
    void createPath(QString &path) const;

    QString m_mainDatabasePath;
    QString m_lastMediaExportPath;
    QString m_lastScriptPath;
    bool m_tabletMode = false;
    bool m_keepScreenOn = true;
    QString m_selectedLanguage;
    QString m_emailAddress;
    int m_audioBufferMS = 500;
    int m_lastAppVersion = 0;
    int m_scriptFontSize = 14;
    QString m_mediaFilterExtensions;
    const bool m_isDesktopVersion = false;
    const bool m_desktopWindowMode = false;
    QString m_appRootPath;
    QTranslator m_translator;
    int m_nextWindowId = 0;
};
