/*
 * Moves the shared preferences between the object's members and a settings store, and works out
 * the working folders and the language. loadSettings() and saveSettings() mirror each other:
 * folders pass through restoreRootPath() on the way in and relocateRootPath() on the way out.
 * loadSettings() calls the pure virtual selectLanguage(), so it must not run in this class's own
 * constructor.
 */
#include "settings/abstractglobalsettings.h"

#include "texts/abstracttranslator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Folders already stored carry this text, so with another marker they would no longer be resolved.
const QString kRootMarker = QStringLiteral("/::REPLACE_ME::");

// Replaces `prefix` by `replacement` when the path starts with it as a whole
// folder name: "/home/user" is not the start of "/home/user2".
QString replaceLeadingFolder(const QString &path, const QString &prefix, const QString &replacement)
{
    // An empty prefix would match any path and put the replacement in front of it.
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    if (path.size() > prefix.size() && path.at(prefix.size()) != QLatin1Char('/'))
        return path;
    // The slash stays with the rest: with prefix "/data/app" and replacement "/new",
    // "/data/app/db" becomes "/new/db".
    return replacement + path.mid(prefix.size());
}

QString languageOfLocaleName(const QString &name)
{
    // indexOf() gives -1 for a missing separator, so qMax picks the one that is there: "de_DE"
    // gives qMax(-1, 2) = 2 and thus "de". A name with neither separator stays whole.
    const int cut = qMax(name.indexOf(QLatin1Char('-')), name.indexOf(QLatin1Char('_')));
    return cut >= 0 ? name.left(cut) : name;
}

} // namespace

AbstractGlobalSettings::AbstractGlobalSettings(QObject *parent)
    : QObject(parent)
    , m_appRootPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
    qDebug().noquote() << "ROOT:" << m_appRootPath;
}

AbstractGlobalSettings::~AbstractGlobalSettings() = default;

bool AbstractGlobalSettings::isMobilePlatform()
{
    return true;
}

bool AbstractGlobalSettings::isSandboxed()
{
    return false;
}

int AbstractGlobalSettings::nextUniqueWindowId()
{
    // The count starts at 0 and is not stored, so the ids are unique only within the life of this
    // object.
    return m_nextWindowId++;
}

QString AbstractGlobalSettings::convertLocalFileToUrl(const QString &filename)
{
    return QUrl::fromLocalFile(filename).toString();
}

QString AbstractGlobalSettings::documentsFolder()
{
    // This is the same location as the root path, so relocateRootPath() can store the folder with
    // the marker.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Documents");
}

QString AbstractGlobalSettings::scriptFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Lumivanta");
}

QString AbstractGlobalSettings::restoreRootPath(const QString &path) const
{
    return replaceLeadingFolder(path, kRootMarker, m_appRootPath);
}

QString AbstractGlobalSettings::relocateRootPath(const QString &path) const
{
    return replaceLeadingFolder(path, m_appRootPath, kRootMarker);
}

void AbstractGlobalSettings::createPath(QString &path) const
{
    // The caller's variable itself is changed, which is how an unset mainDatabasePath gets its
    // default.
    if (path.isEmpty())
        path = documentsFolder();
    // A folder that cannot be made is only logged; the path keeps its value.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        qWarning().noquote() << "Error creating path:" << path;
}

void AbstractGlobalSettings::loadSettings(QSettings &store)
{
    const QString documents = documentsFolder();
    m_mainDatabasePath = restoreRootPath(store.value(QStringLiteral("mainDatabasePath")).toString());
    createPath(m_mainDatabasePath);
    m_lastMediaExportPath = restoreRootPath(store.value(QStringLiteral("lastMediaExportPath"), documents).toString());
    m_lastScriptPath = restoreRootPath(store.value(QStringLiteral("lastScriptPath")).toString());
    // Scripts a user exports belong where the user finds them; the private
    // folder, the old place, keeps only the program's own files.
    if (m_lastScriptPath.isEmpty() || QDir(m_lastScriptPath) == QDir(documents))
        m_lastScriptPath = scriptFolder();
    createPath(m_lastMediaExportPath);
    m_tabletMode = store.value(QStringLiteral("tabletMode"), false).toBool();
    m_keepScreenOn = store.value(QStringLiteral("keepScreenOn"), true).toBool();
    m_selectedLanguage = store.value(QStringLiteral("selectedLanguage")).toString();
    selectLanguage(QString());
    m_emailAddress = store.value(QStringLiteral("emailAddress")).toString();
    // These three are checked against their ranges while being read, and each range fits an int,
    // so the casts lose nothing.
    m_audioBufferMS = int(SettingRanges::audioBufferMS.read(store));
    m_lastAppVersion = int(SettingRanges::lastAppVersion.read(store));
    m_scriptFontSize = int(SettingRanges::scriptFontSize.read(store));
    m_mediaFilterExtensions = store.value(QStringLiteral("mediaFilterExtensions"), QStringLiteral("jpg,gpr")).toString();
}

void AbstractGlobalSettings::saveSettings(QSettings &store) const
{
    // The keys must match those in loadSettings(); a key renamed on one side alone would lose its
    // setting at the next start.
    store.setValue(QStringLiteral("mainDatabasePath"), relocateRootPath(m_mainDatabasePath));
    store.setValue(QStringLiteral("lastMediaExportPath"), relocateRootPath(m_lastMediaExportPath));
    store.setValue(QStringLiteral("lastScriptPath"), relocateRootPath(m_lastScriptPath));
    store.setValue(QStringLiteral("tabletMode"), m_tabletMode);
    store.setValue(QStringLiteral("keepScreenOn"), m_keepScreenOn);
    store.setValue(QStringLiteral("selectedLanguage"), m_selectedLanguage);
    store.setValue(QStringLiteral("emailAddress"), m_emailAddress);
    store.setValue(QStringLiteral("audioBufferMS"), m_audioBufferMS);
    store.setValue(QStringLiteral("lastAppVersion"), m_lastAppVersion);
    store.setValue(QStringLiteral("scriptFontSize"), m_scriptFontSize);
    store.setValue(QStringLiteral("mediaFilterExtensions"), m_mediaFilterExtensions);
}

void AbstractGlobalSettings::installLanguage(AbstractTranslator *table, const QString &fileBase,
                                             const QString &shortCode)
{
    const QLocale locale = shortCode.isEmpty() ? QLocale() : QLocale(shortCode);
    // Without a fitting translation file the install is skipped, but the table is still
    // retranslated and the language recorded.
    if (m_translator.load(locale, fileBase, QStringLiteral("_"), QStringLiteral(":/translations"), QString()))
        QCoreApplication::installTranslator(&m_translator);
    // The table follows the translator, because texts looked up before the install would still be
    // in the former language.
    table->retranslate();
    // The selected code names the language itself; the empty code stands for the
    // system locale, whose language is recorded.
    update_selectedLanguage(languageOfLocaleName(locale.name()));
}
