/*
 * Checks how the settings object loads its values, keeps numbers in range, converts folder paths
 * and writes everything back. The cases use the default QSettings store: they fill it first, since
 * values are read when the object is constructed, and look at the result through a new QSettings
 * or a second settings object. The store and the data folder both depend on the organization and
 * application names, which are therefore set once before any case. init() then empties the store
 * and removes the data folder, so that no case sees what another left behind.
 */
#include "qmlmodels/keyvalueitemlist.h"
#include "settings/globalsettings.h"
#include "texts/translator.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Stored paths carry this marker in place of the application's data folder: the marker followed by
// "/Media" loads as root() + "/Media". A stored path thus stays valid when the data folder moves.
const QString kMarker = QStringLiteral("/::REPLACE_ME::");

// Asked anew on each call, because the location depends on the application names set in
// initTestCase().
QString root()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString documents()
{
    return root() + QStringLiteral("/Documents");
}

// Clears before it writes, so the store holds exactly the given values, and syncs so that they are
// written out before a settings object reads them.
void resetStore(const QVariantMap &values = {})
{
    QSettings store;
    store.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
}

// Scripts go where the user sees them: the desktop's Documents folder.
QString scriptFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Lumivanta");
}

// The map is ordered by key, so its keys can be compared with a fixed alphabetical list.
QVariantMap storeContents()
{
    QSettings store;
    QVariantMap values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key));
    return values;
}

} // namespace

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both names go into the location of the store and of the data folder, so they must be set
        // before the first use of either.
        QCoreApplication::setOrganizationName(QStringLiteral("Vorlix"));
        QCoreApplication::setApplicationName(QStringLiteral("Lumivanta"));
        // init() deletes root() with all it contains. A failure here makes Qt Test skip the cases,
        // so that deletion does not run when root() would lie in the user's own Documents folder.
        QVERIFY(!root().startsWith(QDir::homePath() + QStringLiteral("/Documents")));
        QVERIFY(qEnvironmentVariableIsSet("LUMIVANTA_TEST_TMP"));
    }

    void init()
    {
        // One case switches the default locale to German; this undoes it for the cases that
        // follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        resetStore();
        QDir(root()).removeRecursively();
    }

    void firstStartUsesDefaultsAndWritesNothing()
    {
        GlobalSettings settings;
        QCOMPARE(settings.appRootPath(), root());
        QCOMPARE(settings.mainDatabasePath(), documents());
        QCOMPARE(settings.lastMediaExportPath(), documents());
        QCOMPARE(settings.lastScriptPath(), scriptFolder());
        // Constructing the settings creates the private Documents folder, but the script folder in
        // the user's sight is not created at this point.
        QVERIFY(QFileInfo(documents()).isDir());
        QVERIFY(!QFileInfo::exists(scriptFolder()));
        QCOMPARE(settings.keepScreenOn(), true);
        QCOMPARE(settings.tabletMode(), false);
        QCOMPARE(settings.audioBufferMS(), 500);
        QCOMPARE(settings.scriptFontSize(), 14);
        QCOMPARE(settings.mediaFilterExtensions(), QStringLiteral("jpg,gpr"));
        QCOMPARE(settings.lastHdrPresetId(), qint64(-1));
        QCOMPARE(settings.lastScriptPresetId(), qint64(-1));
        QCOMPARE(settings.commandDelay(), 100);
        QCOMPARE(settings.goproDefaultWifiPassword(), QStringLiteral("kelpwinds"));
        QVERIFY(!settings.checkUpdateTime().isValid());
        QCOMPARE(settings.appName(), QStringLiteral("Lumivanta"));
        QCOMPARE(settings.appVersion(), QStringLiteral("1.0.0"));
        QVERIFY(QUrl(settings.productUrl()).isValid());
        QVERIFY(settings.isMobilePlatform());
        QVERIFY(!settings.isDesktopVersion());
        // The defaults exist in memory alone; without a save and without a bad stored value
        // nothing is written.
        QVERIFY(storeContents().isEmpty());
    }

    void storedFoldersAreRelocated_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("saved");
        // Each row gives the text in the store, the path the getters return for it, and the text
        // that a save writes back.
        QTest::newRow("relocated documents") << kMarker + "/Documents" << documents() << kMarker + "/Documents";
        QTest::newRow("relocated sub-folder") << kMarker + "/Media/GoPro" << root() + "/Media/GoPro"
                                              << kMarker + "/Media/GoPro";
        QTest::newRow("marker alone") << kMarker << root() << kMarker;
        // An absolute path below the data folder is accepted as it is, and the next save turns it
        // into the marker form.
        QTest::newRow("absolute inside root") << root() + "/Media" << root() + "/Media" << kMarker + "/Media";
        // This path begins with the same characters as root() but names a folder beside it, so the
        // match has to end at a path separator.
        QTest::newRow("sibling with root as prefix") << root() + "2/Media" << root() + "2/Media" << root() + "2/Media";
        // Here root() stands in the middle of the path, where a plain text replacement would
        // damage it.
        const QString outside = QDir::tempPath() + "/lv-outside" + root();
        QTest::newRow("root inside another path") << outside << outside << outside;
        QTest::newRow("empty") << QString() << documents() << kMarker + "/Documents";
    }
    void storedFoldersAreRelocated()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QFETCH(QString, saved);
        resetStore({{QStringLiteral("lastMediaExportPath"), stored}, {QStringLiteral("mainDatabasePath"), stored}});
        {
            GlobalSettings settings;
            QCOMPARE(settings.lastMediaExportPath(), loaded);
            QCOMPARE(settings.mainDatabasePath(), loaded);
            // Loading also creates the folder if it does not exist yet.
            QVERIFY(QFileInfo(loaded).isDir());
            settings.saveSettings();
        }
        QCOMPARE(QSettings().value(QStringLiteral("lastMediaExportPath")).toString(), saved);
        QCOMPARE(QSettings().value(QStringLiteral("mainDatabasePath")).toString(), saved);
        // The row outside the data folder leaves directories in the temporary folder, which init()
        // does not remove.
        QDir(QDir::tempPath() + "/lv-outside").removeRecursively();
    }

    void scriptFolderIsOneTheUserSees_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        const QString own = QDir::tempPath() + "/lv-scripts";
        QTest::newRow("never chosen") << QString() << scriptFolder();
        // The private Documents folder counts as not chosen, whether stored with the marker or as
        // an absolute path. The trailing slash in the next row must not defeat that comparison.
        QTest::newRow("the private folder, the old default") << kMarker + "/Documents" << scriptFolder();
        QTest::newRow("the private folder, absolute") << documents() + "/" << scriptFolder();
        QTest::newRow("a folder the user chose") << own << own;
    }
    void scriptFolderIsOneTheUserSees()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        // An empty text here means that the key is missing from the store, not that it is present
        // with an empty value.
        resetStore(stored.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("lastScriptPath"), stored}});
        GlobalSettings settings;
        QCOMPARE(settings.lastScriptPath(), loaded);
        QVERIFY(!loaded.startsWith(root()));
    }

    void saveRewritesTheWholeStoreAndLoadsBack()
    {
        // Neither entry may survive the save: the first key is unknown to the settings, and the
        // language "xx" ends up as "en" under the English default locale.
        resetStore({{QStringLiteral("obsoleteKey"), 7}, {QStringLiteral("selectedLanguage"), QStringLiteral("xx")}});
        // Given in UTC so that the comparison after reloading does not depend on the machine's
        // time zone.
        const QDateTime checked(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC);
        {
            GlobalSettings settings;
            settings.set_tabletMode(true);
            settings.set_keepScreenOn(false);
            settings.set_emailAddress(QStringLiteral("a@b.c"));
            settings.set_audioBufferMS(250);
            settings.update_lastAppVersion(3);
            settings.set_scriptFontSize(20);
            settings.set_mediaFilterExtensions(QStringLiteral("jpg"));
            // Larger than 32 bits can hold, so an id that was cut down to an int on its way
            // through the store would be noticed.
            settings.update_lastHdrPresetId(Q_INT64_C(5000000000));
            settings.update_lastScriptPresetId(12);
            settings.update_loopHdr(true);
            settings.update_loopScript(true);
            settings.update_stopScriptOnError(true);
            settings.update_commandDelay(300);
            settings.update_checkUpdateTime(checked);
            settings.update_goproDefaultWifiPassword(QStringLiteral("changedpw"));
            settings.saveSettings();
        }
        const QStringList keys = storeContents().keys();
        // Comparing the whole list, and not single keys, shows both that each setting is written
        // and that obsoleteKey is gone.
        QCOMPARE(keys, (QStringList{"audioBufferMS", "checkUpdateTime", "commandDelay", "emailAddress",
                                    "goproDefaultWifiPassword", "keepScreenOn", "lastAppVersion", "lastHdrPresetId", "lastMediaExportPath",
                                    "lastScriptPath", "lastScriptPresetId", "loopHdr", "loopScript",
                                    "mainDatabasePath", "mediaFilterExtensions", "scriptFontSize",
                                    "selectedLanguage", "stopScriptOnError", "tabletMode"}));
        QCOMPARE(QSettings().value(QStringLiteral("selectedLanguage")).toString(), QStringLiteral("en"));

        GlobalSettings loaded;
        QCOMPARE(loaded.tabletMode(), true);
        QCOMPARE(loaded.keepScreenOn(), false);
        QCOMPARE(loaded.emailAddress(), QStringLiteral("a@b.c"));
        QCOMPARE(loaded.audioBufferMS(), 250);
        QCOMPARE(loaded.lastAppVersion(), 3);
        QCOMPARE(loaded.scriptFontSize(), 20);
        QCOMPARE(loaded.mediaFilterExtensions(), QStringLiteral("jpg"));
        QCOMPARE(loaded.lastHdrPresetId(), Q_INT64_C(5000000000));
        QCOMPARE(loaded.lastScriptPresetId(), qint64(12));
        QVERIFY(loaded.loopHdr() && loaded.loopScript() && loaded.stopScriptOnError());
        QCOMPARE(loaded.commandDelay(), 300);
        QCOMPARE(loaded.checkUpdateTime(), checked);
        QCOMPARE(loaded.goproDefaultWifiPassword(), QStringLiteral("changedpw"));
    }

    void quittingSavesTheSettings()
    {
        GlobalSettings settings;
        settings.set_scriptFontSize(31);
        // aboutToQuit is a private signal that code outside QCoreApplication cannot emit directly.
        // Invoking it by name runs the connected slots without ending the application.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        QCOMPARE(QSettings().value(QStringLiteral("scriptFontSize")).toInt(), 31);
    }

    // A store that cannot be written is told once, however often it is
    // saved, and again only after a save that worked.
    void unwritableStoreIsToldOnce()
    {
        const QString file = QSettings().fileName();
        QFile::remove(file);
        // A directory under the store's file name makes writing fail for any user, even one who
        // may write to every file.
        QVERIFY(QDir().mkpath(file));
        GlobalSettings settings;
        QSignalSpy failures(&settings, &GlobalSettings::saveFailed);
        settings.saveSettings();
        settings.saveSettings();
        QCOMPARE(failures.count(), 1);
        QVERIFY2(failures.at(0).at(0).toString().contains(file), qPrintable(failures.at(0).at(0).toString()));

        QVERIFY(QDir(file).removeRecursively());
        // With the directory gone this save works, which ends the silence: the next failure is
        // reported again and makes the total 2.
        settings.saveSettings();
        // Succeeds only if the save above really created the file, and makes room for the
        // directory once more.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        settings.saveSettings();
        QCOMPARE(failures.count(), 2);
        // The store must be writable again, or the cases that follow could not fill it.
        QVERIFY(QDir(file).removeRecursively());
    }

    void settersEmitOnlyOnChange()
    {
        GlobalSettings settings;
        QSignalSpy audio(&settings, &GlobalSettings::audioBufferMSChanged);
        QSignalSpy preset(&settings, &GlobalSettings::lastHdrPresetIdChanged);
        // 500 and -1 are the defaults, so both setters see no change, return false and emit
        // nothing.
        QVERIFY(!settings.set_audioBufferMS(500));
        QVERIFY(!settings.update_lastHdrPresetId(-1));
        QCOMPARE(audio.count() + preset.count(), 0);
        QVERIFY(settings.set_audioBufferMS(800));
        QVERIFY(settings.update_lastHdrPresetId(9));
        QCOMPARE(audio.count(), 1);
        QCOMPARE(audio.first().first().toInt(), 800);
        QCOMPARE(preset.first().first().toLongLong(), qint64(9));
        // This property cannot be written by name, whereas audioBufferMS can.
        QVERIFY(!settings.setProperty("mainDatabasePath", QStringLiteral("/tmp")));
        QVERIFY(settings.setProperty("audioBufferMS", 900));
        QCOMPARE(settings.audioBufferMS(), 900);
    }

    // Every stored number is read into its range: anything else is the
    // default, and the store holds the default from then on.
    void storedNumbersAreReadIntoTheirRange_data()
    {
        // The stored values are texts, which lets a row hold words, fractions and numbers too
        // large for any integer type.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("loaded");
        QTest::newRow("buffer past float-to-int overflow") << "audioBufferMS" << "12500000" << qint64(500);
        QTest::newRow("buffer of 10^6 ms, a 176 MB ring") << "audioBufferMS" << "1000000" << qint64(500);
        QTest::newRow("negative buffer") << "audioBufferMS" << "-99999" << qint64(500);
        QTest::newRow("buffer below its minimum") << "audioBufferMS" << "49" << qint64(500);
        QTest::newRow("buffer as text") << "audioBufferMS" << "lots" << qint64(500);
        QTest::newRow("buffer as a fraction") << "audioBufferMS" << "250.5" << qint64(500);
        // Has to be rejected as unreadable and must not wrap round to some number that happens to
        // lie in the range.
        QTest::newRow("buffer past 64 bits") << "audioBufferMS" << "99999999999999999999" << qint64(500);
        QTest::newRow("largest delay of an int") << "commandDelay" << "2147483647" << qint64(100);
        QTest::newRow("delay below its minimum") << "commandDelay" << "9" << qint64(100);
        QTest::newRow("font of size 0") << "scriptFontSize" << "0" << qint64(14);
        QTest::newRow("font of size 1000") << "scriptFontSize" << "1000" << qint64(14);
        QTest::newRow("negative version") << "lastAppVersion" << "-1" << qint64(0);
        QTest::newRow("preset id below -1") << "lastHdrPresetId" << "-5" << qint64(-1);
        QTest::newRow("script preset id as text") << "lastScriptPresetId" << "first" << qint64(-1);
    }

    void storedNumbersAreReadIntoTheirRange()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(qint64, loaded);
        // The second key is valid and shows that one bad number does not discard the rest of the
        // store.
        resetStore({{key, stored}, {QStringLiteral("tabletMode"), true}});
        GlobalSettings settings;
        QCOMPARE(settings.property(qPrintable(key)).toLongLong(), loaded);
        // No save has been called, so the construction itself must have corrected the store.
        QCOMPARE(QSettings().value(key).toLongLong(), loaded);
        QCOMPARE(settings.tabletMode(), true);
    }

    void numbersAtTheEndsOfTheirRangeAreKept_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // The rows pair with the rejected ones above: 49 is refused and 50 kept, 9 is refused and
        // 10 kept, so the limits belong to the range.
        QTest::newRow("shortest buffer") << "audioBufferMS" << "50";
        QTest::newRow("longest buffer") << "audioBufferMS" << "5000";
        QTest::newRow("shortest delay") << "commandDelay" << "10";
        QTest::newRow("longest delay") << "commandDelay" << "1000000";
        QTest::newRow("smallest font") << "scriptFontSize" << "6";
        QTest::newRow("largest font") << "scriptFontSize" << "72";
        QTest::newRow("largest preset id") << "lastScriptPresetId" << "9223372036854775807";
        QTest::newRow("no preset") << "lastHdrPresetId" << "-1";
    }

    void numbersAtTheEndsOfTheirRangeAreKept()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        resetStore({{key, stored}});
        GlobalSettings settings;
        // Compared as text, digit for digit. The largest 64-bit id would come back changed if it
        // passed through a double, which cannot hold it exactly.
        QCOMPARE(settings.property(qPrintable(key)).toString(), stored);
        QCOMPARE(QSettings().value(key).toString(), stored);
    }

    // What QML or a form sets is brought to the nearest end of its range.
    void settersKeepNumbersInTheirRange()
    {
        GlobalSettings settings;
        // A setter limits the value, while loading replaces it with the default: 100000000 becomes
        // 5000 here, but a stored 12500000 became 500.
        QVERIFY(settings.set_audioBufferMS(100000000));
        QCOMPARE(settings.audioBufferMS(), 5000);
        QVERIFY(settings.setProperty("audioBufferMS", -99999));
        QCOMPARE(settings.audioBufferMS(), 50);
        // 3 is raised to 50, which is already the current value, so the setter reports no change.
        QVERIFY(!settings.set_audioBufferMS(3));
        QVERIFY(settings.update_commandDelay(2147483647));
        QCOMPARE(settings.commandDelay(), 1000000);
        QVERIFY(settings.set_scriptFontSize(-3));
        QCOMPARE(settings.scriptFontSize(), 6);
        // -9 is raised to -1, the value a new object starts with, so this is no change either.
        QVERIFY(!settings.update_lastHdrPresetId(-9));
        QCOMPARE(settings.lastHdrPresetId(), qint64(-1));
    }

    void windowIdsCountFromZero()
    {
        GlobalSettings settings;
        // Each call uses up a number, so the result of each check depends on the calls before it.
        QCOMPARE(settings.nextUniqueWindowId(), 0);
        QCOMPARE(settings.nextUniqueWindowId(), 1);
        QCOMPARE(settings.nextUniqueWindowId(), 2);
    }

    void convertToUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QUrl>("url");
        // The expected results differ by kind: a resource path becomes a file URL, text that
        // already has a scheme is kept, and a path to no existing file becomes a URL without a
        // scheme.
        QTest::newRow("resource file") << ":/qtquickcontrols2.conf" << QUrl::fromLocalFile(":/qtquickcontrols2.conf");
        QTest::newRow("qrc url") << "qrc:/qml/MobileMainPage.qml" << QUrl("qrc:/qml/MobileMainPage.qml");
        QTest::newRow("missing file") << "/no/such/file.png" << QUrl("/no/such/file.png");
    }
    void convertToUrl()
    {
        QFETCH(QString, path);
        QFETCH(QUrl, url);
        QCOMPARE(GlobalSettings::convertToUrl(path), url);
    }

    void convertToUrlOfAnExistingFileIsAFileUrl()
    {
        QTemporaryFile file;
        // open() creates the file on disk, and only an existing file is turned into a file URL.
        QVERIFY(file.open());
        const QUrl url = GlobalSettings::convertToUrl(file.fileName());
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), file.fileName());
        // This variant returns a string and leaves the blank as it is, not encoded as %20.
        QCOMPARE(GlobalSettings::convertLocalFileToUrl(QStringLiteral("/a b")), QStringLiteral("file:///a b"));
    }

    void languageWithoutCatalogueRecordsTheSystemLanguage()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        resetStore({{QStringLiteral("selectedLanguage"), QStringLiteral("de")}});
        GlobalSettings settings;
        QCOMPARE(settings.selectedLanguage(), QStringLiteral("de"));
        QCOMPARE(Translator::instance()->strOk(), QStringLiteral("Ok"));

        QSignalSpy changed(&settings, &GlobalSettings::selectedLanguageChanged);
        QSignalSpy text(Translator::instance(), &Translator::strOkChanged);
        // An empty language means automatic and leads to the default locale's language. That is
        // already "de", so neither the setting nor the texts report a change.
        settings.selectLanguage(QString());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(text.count(), 0);

        settings.selectLanguage(QStringLiteral("en"));
        QCOMPARE(settings.selectedLanguage(), QStringLiteral("en"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Translator::instance()->strOk(), QStringLiteral("Ok"));
    }

    void supportedLanguagesAreANewListEachCall()
    {
        GlobalSettings settings;
        QObject owner;
        // The caller passes the parent that will delete the list. Each call builds a new one, so
        // two callers do not share items.
        KeyValueItemList *first = settings.getSupportedLanguages(&owner);
        KeyValueItemList *second = settings.getSupportedLanguages(&owner);
        QVERIFY(first != second);
        QCOMPARE(first->parent(), &owner);
        QCOMPARE(first->size(), 3);
        // The empty value of "Auto" is the same text that selectLanguage takes as the automatic
        // choice.
        const QList<QPair<QString, QString>> rows{{"Auto", QString()}, {"Deutsch", "de"}, {"English", "en"}};
        for (int i = 0; i < rows.size(); ++i) {
            auto *item = qobject_cast<KeyValueItem *>(first->get(i));
            QVERIFY(item);
            QCOMPARE(item->label(), rows.at(i).first);
            QCOMPARE(item->value().toString(), rows.at(i).second);
        }
    }

    void instanceKeepsItsFirstParent()
    {
        QObject engine;
        QObject other;
        // The first call decides the parent, and the object is destroyed with it at the end of
        // this case. The parent passed to a later call is ignored while the instance exists.
        GlobalSettings *settings = GlobalSettings::instance(&engine);
        QCOMPARE(GlobalSettings::instance(&other), settings);
        QCOMPARE(settings->parent(), &engine);
    }
};

QTEST_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
