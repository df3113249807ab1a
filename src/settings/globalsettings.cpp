/*
 * Holds the application's settings, fills them from the settings store at construction and writes
 * them back on saveSettings() and when the application is about to quit. Loading and saving let
 * the base class handle the shared values first and then add the application's own. The default
 * Wifi password is also passed on to the text table, once after loading and again on each change
 * signal.
 */
#include "settings/globalsettings.h"

#include "qmlmodels/keyvalueitemlist.h"
#include "texts/translator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

namespace {

// A QPointer turns null when its object is destroyed, for example by its parent, so instance()
// then creates a new object and does not return a dangling pointer.
QPointer<GlobalSettings> s_instance;

const int kVersionNumber = 100;

QString versionText(int versionNumber)
{
    // The last two digits become parts of their own and the rest leads: 100 gives "1.0.0" and 1234
    // would give "12.3.4". The number needs at least three digits, or the first part is empty.
    const QString digits = QString::number(versionNumber);
    return QStringLiteral("%1.%2.%3")
        .arg(digits.left(digits.size() - 2), digits.mid(digits.size() - 2, 1), digits.right(1));
}

} // namespace

GlobalSettings::GlobalSettings(QObject *parent)
    : AbstractGlobalSettings(parent)
    , m_appName(QCoreApplication::applicationName())
    , m_appVersion(versionText(kVersionNumber))
    , m_productUrl(QStringLiteral("https://www.vorlix.com/lumivanta"))
{
    // The base part of loading calls the virtual selectLanguage(), which reaches this class's
    // version only now that the base is built. Loading sets the password member directly and emits
    // no signal, hence the explicit hand-over below.
    loadSettings();
    Translator *texts = Translator::instance();
    texts->setDefaultWifiPassword(m_goproDefaultWifiPassword);
    connect(this, &GlobalSettings::goproDefaultWifiPasswordChanged, texts, &Translator::setDefaultWifiPassword);
    // On the desktop quitting does not always pass through an inactive state
    // first; without this the changes since the last focus change would be lost.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &GlobalSettings::saveSettings);
}

GlobalSettings::~GlobalSettings()
{
    qDebug() << "Destroyed GlobalSettings";
}

GlobalSettings *GlobalSettings::instance(QObject *parent)
{
    if (!s_instance)
        s_instance = new GlobalSettings(parent);
    return s_instance;
}

void GlobalSettings::selectLanguage(const QString &shortCode)
{
    installLanguage(Translator::instance(), QStringLiteral("lumivanta"), shortCode);
}

KeyValueItemList *GlobalSettings::getSupportedLanguages(QObject *parent)
{
    auto *languages = new KeyValueItemList(parent);
    // The empty code makes installLanguage() use the system locale.
    languages->append(new KeyValueItem(QStringLiteral("Auto"), QString()));
    languages->append(new KeyValueItem(QStringLiteral("Deutsch"), QStringLiteral("de")));
    languages->append(new KeyValueItem(QStringLiteral("English"), QStringLiteral("en")));
    return languages;
}

QUrl GlobalSettings::convertToUrl(const QString &path)
{
    // Only an existing path becomes a file URL. Anything else is parsed as a URL, so a missing
    // "/tmp/a.jpg" gives a URL without a scheme.
    if (QFileInfo::exists(path))
        return QUrl::fromLocalFile(path);
    return QUrl(path, QUrl::TolerantMode);
}

void GlobalSettings::loadSettings()
{
    QSettings store;
    AbstractGlobalSettings::loadSettings(store);
    m_checkUpdateTime = store.value(QStringLiteral("checkUpdateTime")).toDateTime();
    // The ids stay 64-bit, since their range reaches the maximum of qint64.
    m_lastHdrPresetId = SettingRanges::lastHdrPresetId.read(store);
    m_lastScriptPresetId = SettingRanges::lastScriptPresetId.read(store);
    m_loopHdr = store.value(QStringLiteral("loopHdr"), false).toBool();
    m_loopScript = store.value(QStringLiteral("loopScript"), false).toBool();
    m_stopScriptOnError = store.value(QStringLiteral("stopScriptOnError"), false).toBool();
    m_commandDelay = int(SettingRanges::commandDelay.read(store));
    m_goproDefaultWifiPassword =
        store.value(QStringLiteral("goproDefaultWifiPassword"), QStringLiteral("kelpwinds")).toString();
}

void GlobalSettings::saveSettings()
{
    QSettings store;
    // The store is emptied first, so a setting that is not written again below is gone after this
    // save.
    store.clear();
    AbstractGlobalSettings::saveSettings(store);
    store.setValue(QStringLiteral("checkUpdateTime"), m_checkUpdateTime);
    store.setValue(QStringLiteral("lastHdrPresetId"), m_lastHdrPresetId);
    store.setValue(QStringLiteral("lastScriptPresetId"), m_lastScriptPresetId);
    store.setValue(QStringLiteral("loopHdr"), m_loopHdr);
    store.setValue(QStringLiteral("loopScript"), m_loopScript);
    store.setValue(QStringLiteral("stopScriptOnError"), m_stopScriptOnError);
    store.setValue(QStringLiteral("commandDelay"), m_commandDelay);
    store.setValue(QStringLiteral("goproDefaultWifiPassword"), m_goproDefaultWifiPassword);
    // Writing at once lets status() report a failure here and not at some later moment.
    store.sync();
    if (store.status() == QSettings::NoError) {
        // A successful save arms the message again, so a later failure is told anew.
        m_saveFailureTold = false;
        return;
    }
    // Every focus change saves: one message, not one per save.
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    const QString message = tr("The settings cannot be saved to %1; changes made now are lost when Lumivanta ends. "
                               "Check that the folder is yours and writable.")
                                .arg(store.fileName());
    qWarning().noquote() << message;
    emit saveFailed(message);
}
