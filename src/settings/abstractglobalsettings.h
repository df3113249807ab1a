#pragma once

#include "qmlmodels/propertyhelpers.h"
#include "settings/settingrange.h"

#include <QTranslator>

class AbstractTranslator;
class QSettings;

// The preferences any application of this family keeps, its working folders and
// the language machinery. Values live in the object; the settings store is read
// once at construction and written only when the application saves.
class AbstractGlobalSettings : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, mainDatabasePath)
    LV_READONLY_PROPERTY(QString, lastMediaExportPath)
    LV_READONLY_PROPERTY(QString, lastScriptPath)
    LV_WRITABLE_PROPERTY(bool, tabletMode)
    LV_WRITABLE_PROPERTY(bool, keepScreenOn)
    LV_READONLY_PROPERTY(QString, selectedLanguage)
    LV_WRITABLE_PROPERTY(QString, emailAddress)
    LV_BOUNDED_PROPERTY(int, audioBufferMS, set_audioBufferMS, WRITE set_audioBufferMS)
    LV_BOUNDED_PROPERTY(int, lastAppVersion, update_lastAppVersion, )
    LV_BOUNDED_PROPERTY(int, scriptFontSize, set_scriptFontSize, WRITE set_scriptFontSize)
    LV_WRITABLE_PROPERTY(QString, mediaFilterExtensions)
    LV_CONSTANT_PROPERTY(bool, isDesktopVersion)
    LV_CONSTANT_PROPERTY(bool, desktopWindowMode)
    LV_CONSTANT_PROPERTY(QString, appRootPath)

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
    // Where scripts are exported to and imported from at first: "Lumivanta"
    // in the desktop's Documents folder. It is made when a script needs it.
    static QString scriptFolder();

    // Stored folders name the root folder by a marker, so that they survive a move
    // of the application's folder. Only a leading root folder is replaced.
    QString restoreRootPath(const QString &path) const;
    QString relocateRootPath(const QString &path) const;

protected:
    void loadSettings(QSettings &store);
    void saveSettings(QSettings &store) const;
    void installLanguage(AbstractTranslator *table, const QString &fileBase, const QString &shortCode);

private:
    void createPath(QString &path) const;

    QTranslator m_translator;
    int m_nextWindowId = 0;
};
