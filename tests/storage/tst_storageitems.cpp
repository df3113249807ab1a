/*
 * Runs DatabaseManager on a real database file in a temporary directory and checks the items, rows
 * and bytes that result. On saving, an item hands over a QVariantMap that is stored as an encoded
 * blob; on loading, a prototype supplies the type and creates the objects, which the caller then
 * owns. The helpers rows() and exec() open connections of their own to the same file, so they see
 * what was really written and can change it without the manager. init() gives each test a new
 * directory and manager.
 */
#include "external/sqlite/VsqlStatement.h"
#include "storage/abstractdatabasestorageitem.h"
#include "storage/databasemanager.h"
#include "storage/databasestorageitemhandler.h"
#include "storage/dbkeyvalueitem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A stored item the way a camera is one: a plain object whose stored map
// must carry a "name" to make an item.
class NoteItem : public AbstractDatabaseStorageItem
{
    Q_OBJECT

public:
    // The name and data are only the content; the storage id stays -1 until the item has been
    // saved.
    explicit NoteItem(int storageType, const QString& name = QString(), const QVariant& data = QVariant())
        : AbstractDatabaseStorageItem(storageType)
        , name(name)
        , data(data)
    {
    }

    // Both fields are overwritten even when their key is absent, leaving an empty name or an
    // invalid value. DbKeyValueItem behaves differently and keeps such fields.
    void loadFromStorage(const QVariantMap& map) override
    {
        name = map.value("name").toString();
        data = map.value("data");
    }
    QVariantMap saveToStorage() override { return {{"name", name}, {"data", data}}; }
    AbstractDatabaseStorageItemInterface* createFromStorage(const QVariant& stored) override
    {
        // Creates an empty item of the prototype's type, leaving its fields to loadFromStorage().
        // A map without "name", or a stored value that is no map and so converts to an empty one,
        // gives nullptr, and the row is skipped.
        return stored.toMap().contains("name") ? new NoteItem(storageType()) : nullptr;
    }
    NoteItem* storageObject() override { return this; }

    QString name;
    QVariant data;
};

// Owns the loaded items and deletes them at the end of the scope. A copy would delete them a
// second time, so load() fills an existing object through a pointer.
struct Loaded
{
    QList<NoteItem*> items;
    ~Loaded() { qDeleteAll(items); }
    QStringList names() const
    {
        QStringList result;
        for (NoteItem* item : items)
            result.append(item->name);
        return result;
    }
};

void load(DatabaseManager& manager, int type, Loaded* loaded)
{
    // The prototype is needed only during the call: it names the type to look for and makes the
    // new items, so it can live on the stack.
    NoteItem prototype(type);
    const auto items = manager.loadStorageItems(&prototype);
    // The static_cast holds because every item in this list was created by the NoteItem prototype
    // above.
    for (AbstractDatabaseStorageItemInterface* item : items)
        loaded->items.append(static_cast<NoteItem*>(item->storageObject()));
}

// The spaces in the test data only group the digits for the reader and are dropped before
// conversion.
QByteArray fromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A label "ab" with an empty map as its value, as stored by every build.
const char* const StoredNote = "00000002 00000008006e0061006d0065 0000000a00000000040061006200000008006400610074"
                               "0061 000000080000000000";

} // namespace

class TestStorageItems : public QObject
{
    Q_OBJECT

private:
    // Declared before the manager so that it is destroyed after it: the database is closed before
    // its directory is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DatabaseManager> m_manager;

    QString mainDb() const { return m_dir->filePath("main.db"); }

    QStringList rows(const char* sql)
    {
        // Opened without SQLITE_OPEN_CREATE, so a missing file shows up as an error and not as a
        // new, empty database.
        Vsql::SQLiteDatabase database(QFile::encodeName(mainDb()).constData(), SQLITE_OPEN_READWRITE, nullptr);
        Vsql::SQLiteStatement statement(&database);
        QStringList result;
        statement.Prepare(sql);
        while (statement.FetchRow())
            result.append(QString::fromStdString(statement.GetColumnString(0)));
        // Finalized before the statement and the connection go out of scope, in that order.
        statement.Finalize();
        return result;
    }

    void exec(const char* sql)
    {
        Vsql::SQLiteDatabase database(QFile::encodeName(mainDb()).constData(), SQLITE_OPEN_READWRITE, nullptr);
        // The temporary statement lives until the end of this line, so it is gone before the
        // connection closes.
        Vsql::SQLiteStatement(&database).ExecuteSql(sql);
    }

private slots:
    void init()
    {
        // The manager has to let go of its file before the old directory is removed in the next
        // step.
        m_manager.reset();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_manager.reset(new DatabaseManager(mainDb()));
        QVERIFY(m_manager->isOpen());
    }

    void streamLayout_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty map") << QVariantMap() << fromHex("00000000");
        QTest::newRow("label and empty map") << QVariantMap({{"name", "ab"}, {"data", QVariantMap()}})
                                             << fromHex(StoredNote);
        // A QVariantMap iterates in ascending key order, yet the stored form is expected to begin
        // with "b" and end with "a". An encoder that simply followed the iteration would give
        // different bytes.
        QTest::newRow("greatest key first") << QVariantMap({{"a", 1}, {"b", true}})
                                            << fromHex("00000002 000000020062 00000001 00 01"
                                                       "000000020061 00000002 00 00000001");
    }

    void streamLayout()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QByteArray, bytes);
        // Encoding is compared with fixed bytes and not merely decoded again, since a change made
        // to both directions at once would pass a round trip while existing databases became
        // unreadable.
        QCOMPARE(DatabaseStorageItemHandler::encodeMap(map), bytes);
        QVariantMap decoded;
        QVERIFY(DatabaseStorageItemHandler::decodeMap(bytes, &decoded));
        QCOMPARE(decoded, map);
    }

    void interfaceCast()
    {
        NoteItem item(SIT_Script);
        QObject* object = &item;
        AbstractDatabaseStorageItemInterface* interface = qobject_cast<AbstractDatabaseStorageItemInterface*>(object);
        // An object with several bases can have a different address for each of them, so the cast
        // from QObject must land on the same interface pointer as the direct conversion.
        QCOMPARE(interface, static_cast<AbstractDatabaseStorageItemInterface*>(&item));
        QCOMPARE(interface->storageId(), -1);
        QCOMPARE(interface->storageType(), int(SIT_Script));
    }

    void storeLoadUpdateDelete()
    {
        NoteItem first(SIT_Script, "first", QVariantList({1, "two"}));
        NoteItem preset(SIT_HdrPreset, "preset", 3);
        NoteItem second(SIT_Script, "second");
        m_manager->saveStorageItem(&first);
        m_manager->saveStorageItem(&preset);
        m_manager->saveStorageItem(&second);
        QVERIFY(first.storageId() > 0);
        // All types share one table and one id sequence, so the preset saved in between takes an
        // id below that of the second script.
        QVERIFY(second.storageId() > preset.storageId());

        {
            // The inner scope frees these copies before the item is changed and loaded again.
            Loaded scripts;
            load(*m_manager, SIT_Script, &scripts);
            QCOMPARE(scripts.names(), QStringList({"first", "second"}));
            QCOMPARE(scripts.items.first()->storageId(), first.storageId());
            QCOMPARE(scripts.items.first()->data, QVariant(QVariantList({1, "two"})));
        }

        // The item now carries an id, so saving it again must update its row: the id stays the
        // same and the count stays at 3 instead of rising to 4.
        const qint64 id = first.storageId();
        first.name = "renamed";
        m_manager->saveStorageItem(&first);
        QCOMPARE(first.storageId(), id);
        QCOMPARE(rows("SELECT count(*) FROM STORAGE_ENTRIES"), QStringList({"3"}));

        m_manager->removeStorageItem(&second);
        NoteItem neverStored(SIT_Script, "never");
        // An item that was never saved still has the id -1, so removing it must leave the table
        // alone. Of the three rows only "second" disappears.
        m_manager->removeStorageItem(&neverStored);
        Loaded scripts;
        load(*m_manager, SIT_Script, &scripts);
        QCOMPARE(scripts.names(), QStringList({"renamed"}));
        Loaded presets;
        load(*m_manager, SIT_HdrPreset, &presets);
        QCOMPARE(presets.names(), QStringList({"preset"}));
        QCOMPARE(presets.items.first()->data, QVariant(3));
    }

    // A failed insert must not hand the item the id of an earlier row,
    // which its next save would then overwrite.
    void keyValueItemIsStoredAsNameAndData()
    {
        DbKeyValueItem preset(SIT_HdrPreset);
        QVERIFY(preset.label().isNull());
        preset.update_label("ab");
        preset.update_value(QVariantMap());
        m_manager->saveStorageItem(&preset);
        // SQLite's hex() writes capital digits without spaces, so the constant is brought into
        // that form. The match shows that label and value are stored under the same "name" and
        // "data" keys NoteItem uses.
        QCOMPARE(rows("SELECT hex(storage_data) FROM STORAGE_ENTRIES"),
                 QStringList({QString(StoredNote).remove(' ').toUpper()}));

        // This second save updates the existing row, which is why loading finds one preset and not
        // two.
        preset.update_value(QVariantList({1, 2}));
        m_manager->saveStorageItem(&preset);
        DbKeyValueItem prototype(SIT_HdrPreset);
        const QList<AbstractDatabaseStorageItemInterface*> presets = m_manager->loadStorageItems(&prototype);
        QCOMPARE(presets.size(), 1);
        // The unique_ptr takes over the loaded item. If it were of another class, the cast would
        // give null and the next check would stop the test before it is used.
        std::unique_ptr<DbKeyValueItem> loaded(dynamic_cast<DbKeyValueItem*>(presets.first()));
        QVERIFY(loaded);
        // With no parent, nothing else will delete the item, so the unique_ptr can.
        QVERIFY(!loaded->parent());
        QCOMPARE(loaded->storageType(), int(SIT_HdrPreset));
        QCOMPARE(loaded->storageId(), preset.storageId());
        QCOMPARE(loaded->value(), QVariant(QVariantList({1, 2})));

        // A key that is not stored leaves its field alone.
        QSignalSpy labelChanged(loaded.get(), &KeyValueItem::labelChanged);
        // Only "data" is given, so the value becomes 5 while the label stays "ab" and sends no
        // change signal.
        loaded->loadFromStorage({{"data", 5}});
        QCOMPARE(loaded->label(), QString("ab"));
        QCOMPARE(loaded->value(), QVariant(5));
        QCOMPARE(labelChanged.count(), 0);
        QCOMPARE(qobject_cast<AbstractDatabaseStorageItemInterface*>(static_cast<QObject*>(loaded.get())),
                 static_cast<AbstractDatabaseStorageItemInterface*>(loaded.get()));
    }

    void failedInsertKeepsItemNotStored()
    {
        // An earlier successful insert gives the connection a last row id, which the failed insert
        // below could wrongly pick up.
        NoteItem stored(SIT_Script, "stored");
        m_manager->saveStorageItem(&stored);
        // The trigger aborts every insert into the table with a known text, which the first
        // expected warning then looks for.
        exec("CREATE TRIGGER refuse BEFORE INSERT ON STORAGE_ENTRIES BEGIN SELECT RAISE(ABORT, 'disk says no'); END");

        NoteItem fresh(SIT_Script, "fresh");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Exception Occured: .*disk says no"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SQLite result code: "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("abstractdatabasemanager\\.cpp , \\d+$"));
        m_manager->saveStorageItem(&fresh);
        // Still -1, so the item counts as not stored and the next save inserts it. With the
        // earlier row's id, that save would replace "stored".
        QCOMPARE(fresh.storageId(), -1);

        exec("DROP TRIGGER refuse");
        m_manager->saveStorageItem(&fresh);
        // Once the trigger is gone, the same object can be saved normally and gets a row of its
        // own, so both names load.
        QVERIFY(fresh.storageId() > stored.storageId());
        Loaded scripts;
        load(*m_manager, SIT_Script, &scripts);
        QCOMPARE(scripts.names(), QStringList({"stored", "fresh"}));
    }

    void rowsThatMakeNoItemAreSkippedAndKept()
    {
        NoteItem good(SIT_Script, "good");
        m_manager->saveStorageItem(&good);
        // These rows get ids 2 and 3 after "good" and use the type number that SIT_Script loads.
        // The first blob is an empty map, see streamLayout_data(), so it has no "name" and makes
        // no item; the second cannot be decoded and is reported by its id.
        exec("INSERT INTO STORAGE_ENTRIES (storage_type, storage_data) VALUES (5, x'00000000')");
        exec("INSERT INTO STORAGE_ENTRIES (storage_type, storage_data) VALUES (5, x'0000000500000008')");

        QTest::ignoreMessage(QtWarningMsg, "DB: storage object is nullptr");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB: unreadable data in storage entry 3"));
        Loaded scripts;
        load(*m_manager, SIT_Script, &scripts);
        QCOMPARE(scripts.names(), QStringList({"good"}));
        // Skipping is not deleting: all three rows are still there after the load.
        QCOMPARE(rows("SELECT count(*) FROM STORAGE_ENTRIES"), QStringList({"3"}));
    }

    void missingColumnIsAdded()
    {
        // Closed first, because the columns are checked when a manager opens the file; one already
        // open would not notice the replaced table.
        m_manager.reset();
        exec("DROP TABLE STORAGE_ENTRIES");
        exec("CREATE TABLE STORAGE_ENTRIES (storage_id INTEGER PRIMARY KEY AUTOINCREMENT, storage_type INTEGER)");
        // Has to be announced before the manager is constructed, since the message is logged
        // during construction.
        QTest::ignoreMessage(QtDebugMsg, "Missing key:  \"storage_data\"  in table  \"STORAGE_ENTRIES\"");
        m_manager.reset(new DatabaseManager(mainDb()));
        NoteItem item(SIT_Script, "after");
        m_manager->saveStorageItem(&item);
        Loaded scripts;
        load(*m_manager, SIT_Script, &scripts);
        QCOMPARE(scripts.names(), QStringList({"after"}));
    }

    // A file written by SQL of its own, as another build would have left it.
    void goldenDatabaseLoads()
    {
        // The manager must release the file before it is removed and written afresh under the same
        // name.
        m_manager.reset();
        QFile::remove(mainDb());
        // The explicit ids 12 and 13 show that an item's id is read from its row and not counted
        // while loading. Row 13 has another type and must not appear among the scripts.
        const QByteArray sql = QByteArray(
            "CREATE TABLE APP_SETTINGS (id INTEGER PRIMARY KEY AUTOINCREMENT, app_key TEXT, app_value TEXT);"
            "INSERT INTO APP_SETTINGS (app_key, app_value) VALUES ('db_version', '1');"
            "CREATE TABLE SANDBOXING (sandbox_key TEXT PRIMARY KEY, sandbox_value BLOB);"
            "CREATE UNIQUE INDEX index_sandbox ON SANDBOXING(sandbox_key);"
            "CREATE TABLE thumbnails (thumb_key INTEGER PRIMARY KEY AUTOINCREMENT, thumb_data BLOB, thumb_type INTEGER);"
            "CREATE UNIQUE INDEX index_thumbnails ON thumbnails(thumb_key);"
            "CREATE TABLE STORAGE_ENTRIES (storage_id INTEGER PRIMARY KEY AUTOINCREMENT, storage_type INTEGER,"
            " storage_data BLOB);"
            "CREATE INDEX index_storage_type ON STORAGE_ENTRIES(storage_type);"
            "INSERT INTO STORAGE_ENTRIES VALUES (12, 5, x'") + QByteArray(StoredNote).replace(' ', "") + "');"
            "INSERT INTO STORAGE_ENTRIES VALUES (13, 4, x'00000000');";
        {
            Vsql::SQLiteDatabase database(QFile::encodeName(mainDb()).constData(),
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            // sqlite3_exec() runs the whole series of statements in one call. The block then
            // closes this connection before the manager opens the file.
            QCOMPARE(sqlite3_exec(database.GetHandle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // Taken before the manager sees the file and compared again at the end: opening a complete
        // database must not add, drop or rewrite any table or index.
        const QStringList schemaBefore = rows("SELECT sql FROM sqlite_master ORDER BY name");

        m_manager.reset(new DatabaseManager(mainDb()));
        QVERIFY(m_manager->isOpen());
        DbKeyValueItem prototype(SIT_Script);
        const QList<AbstractDatabaseStorageItemInterface*> scripts = m_manager->loadStorageItems(&prototype);
        QCOMPARE(scripts.size(), 1);
        std::unique_ptr<DbKeyValueItem> script(dynamic_cast<DbKeyValueItem*>(scripts.first()));
        QVERIFY(script);
        QCOMPARE(script->storageId(), 12);
        QCOMPARE(script->label(), QString("ab"));
        QCOMPARE(script->value(), QVariant(QVariantMap()));
        QCOMPARE(rows("SELECT sql FROM sqlite_master ORDER BY name"), schemaBefore);
        // One row with the value 1 means that the version entry was neither changed nor written a
        // second time.
        QCOMPARE(rows("SELECT app_value FROM APP_SETTINGS"), QStringList({"1"}));
    }
};

QTEST_GUILESS_MAIN(TestStorageItems)
#include "tst_storageitems.moc"
