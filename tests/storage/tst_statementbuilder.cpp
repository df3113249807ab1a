/*
 * Checks the SQL that AbstractDatabaseManager composes and what it does to an in-memory SQLite
 * database, rebuilt by init() before each test. Query texts are compared as plain strings; the
 * other tests run the builder and read the outcome back through schemaOf() and rows(). Those
 * helpers use the same statement object as the builder, so each must finalize its query before the
 * builder prepares another. Calls that are meant to fail log three warnings, which have to be
 * announced just before the call.
 */
#include "external/sqlite/VsqlStatement.h"
#include "storage/abstractdatabasemanager.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// The value can be left out where only name and type matter, as in schema and ordering lists. A
// sortOrder of 1 is expected to come out as DESC, the default 0 as no keyword at all.
DbColumn column(const QString& name, int type, const QVariant& value = QVariant(), int sortOrder = 0)
{
    DbColumn result;
    result.name = name;
    result.type = type;
    result.value = value;
    result.sortOrder = sortOrder;
    return result;
}

// Each pattern swallows one message, and Qt Test fails a test whose announced message never
// arrives. So call this once per expected failure, directly before the failing call.
void expectDatabaseFailure()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Exception Occured: "));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SQLite result code: "));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("abstractdatabasemanager\\.cpp , \\d+$"));
}

} // namespace

class TestStatementBuilder : public QObject
{
    Q_OBJECT

private:
    // Declared in order of dependence: members are destroyed in reverse, so the builder goes
    // first, then the statement, then the database whose raw pointer both were given.
    std::unique_ptr<Vsql::SQLiteDatabase> m_database;
    std::unique_ptr<Vsql::SQLiteStatement> m_statement;
    std::unique_ptr<AbstractDatabaseManager> m_builder;

    QString schemaOf(const QString& name)
    {
        m_statement->Prepare("SELECT sql FROM sqlite_master WHERE name=?");
        // Bound parameters count from 1, while the result columns read below count from 0.
        m_statement->BindString(1, name.toStdString());
        // A name that is not in the schema gives a null string, so a missing table or index fails
        // the comparison with its expected text.
        const QString sql = m_statement->FetchRow() ? QString::fromStdString(m_statement->GetColumnString(0)) : QString();
        m_statement->Finalize();
        return sql;
    }

    // Reads column 0 of each row and nothing else, so a query passed here should select a single
    // expression.
    QStringList rows(const char* sql)
    {
        QStringList result;
        m_statement->Prepare(sql);
        while (m_statement->FetchRow())
            result.append(QString::fromStdString(m_statement->GetColumnString(0)));
        m_statement->Finalize();
        return result;
    }

private slots:
    void init()
    {
        // Same order as destruction: the old builder and statement are released while their
        // database is still open. The new ":memory:" database starts empty, which is why tests can
        // count on row ids starting at 1.
        m_builder.reset();
        m_statement.reset();
        m_database.reset(new Vsql::SQLiteDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
        m_statement.reset(new Vsql::SQLiteStatement(m_database.get()));
        m_builder.reset(new AbstractDatabaseManager(m_database.get(), m_statement.get()));
    }

    void queryTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QList<DbColumn> none;
        // The two spaces before WHERE are expected: one ends the table name, the other begins the
        // clause. A limit of -1 adds no LIMIT.
        QTest::newRow("select with where") << AbstractDatabaseManager::selectRows(
            "STORAGE_ENTRIES", {"storage_id", "storage_data"}, {"storage_type"}, none, -1)
                                           << "SELECT storage_id, storage_data FROM STORAGE_ENTRIES  WHERE storage_type=?";
        // The sorted column "a" yields "a DESC " with its own trailing space, hence the blank
        // before the comma; "b" with order 0 is listed bare.
        QTest::newRow("select order and limit") << AbstractDatabaseManager::selectRows(
            "t", {"a"}, {"b", "c"}, {column("a", DCT_Int, {}, 1), column("b", DCT_Int)}, 1)
                                                << "SELECT a FROM t  WHERE b=? AND c=? ORDER BY a DESC , b LIMIT 1";
        // A limit of 0 is treated like -1 and leaves the clause out. Written as LIMIT 0, the query
        // would return no rows.
        QTest::newRow("select limit 0") << AbstractDatabaseManager::selectRows("t", {"a"}, {}, none, 0)
                                        << "SELECT a FROM t ";
        QTest::newRow("insert") << AbstractDatabaseManager::insertQuery("thumbnails", {"thumb_data", "thumb_type"})
                                << "INSERT INTO thumbnails (thumb_data, thumb_type) VALUES(?,?)";
        // The SET placeholders come before the WHERE placeholder, so values must be bound in that
        // order: type, data, then id.
        QTest::newRow("update") << AbstractDatabaseManager::updateQuery("STORAGE_ENTRIES",
                                                                        {"storage_type", "storage_data"}, {"storage_id"})
                                << "UPDATE STORAGE_ENTRIES SET storage_type=?, storage_data=? WHERE storage_id=?";
        // Without condition columns the WHERE clause disappears and the update covers the whole
        // table. Deleting without conditions is refused instead, see
        // failuresAreLoggedAndReported().
        QTest::newRow("update all rows") << AbstractDatabaseManager::updateQuery("t", {"a"}, {})
                                         << "UPDATE t SET a=?";
    }

    void queryTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void columnMapKeepsInsertionOrder()
    {
        // Adding "a" a second time replaces its definition and moves it to the end: a, b, a leaves
        // b, a, with "a" now a blob.
        DbColumnMap map;
        m_builder->addColumnDefinition(map, "a", DCT_Text, false);
        m_builder->addColumnDefinition(map, "b", DCT_Int, false);
        m_builder->addColumnDefinition(map, "a", DCT_Blob, false);
        QCOMPARE(AbstractDatabaseManager::columnNames(map.values()), QStringList({"b", "a"}));
        QCOMPARE(map["a"].type, int(DCT_Blob));

        // The copy must be independent: removing "b" and creating "c" through operator[] changes
        // the copy to a, c while the original still lists b, a.
        DbColumnMap copy = map;
        copy.remove("b");
        copy["c"].value = 3;
        QCOMPARE(copy.keys(), QStringList({"a", "c"}));
        QCOMPARE(copy.values().last().value, QVariant(3));
        QCOMPARE(AbstractDatabaseManager::columnNames(map.values()), QStringList({"b", "a"}));
    }

    void schemaStatements()
    {
        DbColumnMap columns;
        // The last argument marks the primary key, which turns the 64-bit column into INTEGER
        // PRIMARY KEY AUTOINCREMENT.
        m_builder->addColumnDefinition(columns, "id", DCT_Int64, true);
        m_builder->addColumnDefinition(columns, "app_key", DCT_Text, false);
        m_builder->addColumnDefinition(columns, "app_value", DCT_Text, false);
        m_builder->createTable("APP_SETTINGS", columns.values());
        QCOMPARE(schemaOf("APP_SETTINGS"),
                 QString("CREATE TABLE APP_SETTINGS (id INTEGER PRIMARY KEY AUTOINCREMENT, app_key TEXT, app_value TEXT)"));
        QVERIFY(m_builder->tableExists("APP_SETTINGS"));
        // SQLite itself would resolve either spelling to the same table, but tableExists()
        // compares names with case.
        QVERIFY(!m_builder->tableExists("app_settings"));

        m_builder->createIndex("APP_SETTINGS", {column("app_key", DCT_Text, {}, 1), column("app_value", DCT_Text)},
                               "index_keys", true);
        QCOMPARE(schemaOf("index_keys"), QString("CREATE UNIQUE INDEX index_keys ON APP_SETTINGS(app_key DESC , app_value)"));
    }

    void ensureColumnsAddsMissing()
    {
        m_statement->ExecuteSql("CREATE TABLE t (a TEXT)");
        // Announced before the call because the message is logged while the columns are checked.
        // Only "b" is reported, since "a" is already there.
        QTest::ignoreMessage(QtDebugMsg, "Missing key:  \"b\"  in table  \"t\"");
        m_builder->ensureColumns("t", {column("a", DCT_Text), column("b", DCT_Blob)});
        QCOMPARE(schemaOf("t"), QString("CREATE TABLE t (a TEXT, b BLOB)"));
    }

    void rowsBindEveryValue()
    {
        // "odd" has no declared type, so SQLite applies no conversion and typeof() reports what
        // was really bound.
        m_statement->ExecuteSql("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, odd, n NUMERIC)");
        const QString hostile = "x'); DROP TABLE t; --";
        // The name holds a quote and a whole SQL statement; it can come back unchanged only if it
        // is bound rather than pasted into the query. Type 9 for "odd" makes the builder store
        // NULL in place of the 5.
        const qint64 first = m_builder->insertRow("t", {column("name", DCT_Text, hostile), column("odd", 9, 5),
                                                        column("n", DCT_Numeric, 2.5)});
        const qint64 second = m_builder->insertRow("t", {column("name", DCT_Text, "b")});
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
        QCOMPARE(rows("SELECT name FROM t ORDER BY id"), QStringList({hostile, "b"}));
        QCOMPARE(rows("SELECT typeof(odd) FROM t WHERE id=1"), QStringList({"null"}));

        // The first list holds the new values, the second the conditions. Only row 2 changes from
        // "b" to "c".
        m_builder->updateRows("t", {column("name", DCT_Text, "c")}, {column("id", DCT_Int64, second)});
        QCOMPARE(rows("SELECT name FROM t ORDER BY id"), QStringList({hostile, "c"}));
        m_builder->deleteRows("t", {column("name", DCT_Text, hostile)});
        QCOMPARE(rows("SELECT name FROM t"), QStringList({"c"}));
    }

    // A failed insert names no row: never the id of an earlier insert.
    void failuresAreLoggedAndReported()
    {
        m_statement->ExecuteSql("CREATE TABLE t (k INTEGER UNIQUE)");
        QCOMPARE(m_builder->insertRow("t", {column("k", DCT_Int, 1)}), 1);
        expectDatabaseFailure();
        // The duplicate breaks the UNIQUE rule. SQLite would still remember 1 as the last inserted
        // row id, so the builder has to return -1 itself.
        QCOMPARE(m_builder->insertRow("t", {column("k", DCT_Int, 1)}), -1);
        expectDatabaseFailure();
        QCOMPARE(m_builder->insertRow("t", {}), -1);

        expectDatabaseFailure();
        // An empty condition list is an error here, not a request to empty the table, so the row
        // with k = 1 must survive.
        m_builder->deleteRows("t", {});
        QCOMPARE(rows("SELECT k FROM t"), QStringList({"1"}));

        expectDatabaseFailure();
        m_builder->createTable("empty", {});
        QVERIFY(!m_builder->tableExists("empty"));

        // The statement object is free again after each failure.
        QCOMPARE(m_builder->insertRow("t", {column("k", DCT_Int, 2)}), 2);
    }

    void closedBuilderDoesNothing()
    {
        // With no database and no statement, queries answer "no table" and "no row".
        // ensureColumns() has no result to compare, so returning normally is its whole check.
        AbstractDatabaseManager closed(nullptr, nullptr);
        QVERIFY(!closed.tableExists("t"));
        QCOMPARE(closed.insertRow("t", {column("k", DCT_Int, 1)}), -1);
        closed.ensureColumns("t", {column("k", DCT_Int)});
    }
};

QTEST_GUILESS_MAIN(TestStatementBuilder)
#include "tst_statementbuilder.moc"
