/*
 * Tests the SQLite wrapper's connection, statement and exception classes against the real SQLite
 * library. init() gives each test a new in-memory database and one statement on it; the tests
 * about damage and stored schemas open their own connections on files in m_dir. Expected failures
 * run through thrownBy(), which turns the exception into a value whose text and result code can be
 * compared. Refusals made by the wrapper itself carry -1 where the tests check it, while errors
 * from SQLite carry SQLite's code. A test finalizes its statement before preparing another text
 * with it.
 */
#include "external/sqlite/VsqlStatement.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Vsql::SQLiteDatabase;
using Vsql::SQLiteException;
using Vsql::SQLiteStatement;

namespace {

// Runs the call and gives back what it threw; fails the test when it threw nothing.
template <typename Call>
SQLiteException thrownBy(Call call)
{
    try {
        call();
    } catch (const SQLiteException& exception) {
        return exception;
    }
    QTest::qFail("no SQLiteException was thrown", __FILE__, __LINE__);
    return SQLiteException("", 0, "", 0);
}

// A function with a side effect, as an application may register one.
void countCall(sqlite3_context* context, int, sqlite3_value**)
{
    // The counter's address comes from the user data given at registration. It moves when SQLite
    // really evaluates the function, so a call refused beforehand leaves it alone.
    ++*static_cast<int*>(sqlite3_user_data(context));
    sqlite3_result_int(context, 1);
}

} // namespace

class TestVsql : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, not one test: files in it survive from one data row to the
    // next.
    QTemporaryDir m_dir;
    // Declared before the statement because members are destroyed in reverse order, and the
    // statement was given a plain pointer to this connection.
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<SQLiteStatement> m_statement;

private slots:
    void init()
    {
        // The old statement has to go before its database, which the next line destroys. The
        // in-memory data goes with that connection, so tests may reuse table names such as t.
        m_statement.reset();
        m_database.reset(new SQLiteDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
        m_statement.reset(new SQLiteStatement(m_database.get()));
    }

    void exceptionText()
    {
        const SQLiteException exception("a.cpp", 42, std::string("broken"), 7);
        QCOMPARE(exception.GetText(), std::string("file: a.cpp\nline number: 42\nerror: broken\n"));
        QCOMPARE(exception.GetResultCode(), 7);
    }

    void prepareWithoutStatement_data()
    {
        // SQLite reports success for text of blanks or comments and hands back no statement. The
        // wrapper has to notice this itself, hence its own code -1.
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blanks") << QByteArray("   ");
        QTest::newRow("comment") << QByteArray("-- nothing here");
    }

    void prepareWithoutStatement()
    {
        QFETCH(QByteArray, sql);
        const SQLiteException e = thrownBy([&] { m_statement->Prepare(sql.constData()); });
        QCOMPARE(e.GetDescription(), std::string("Prepare() SQL statement failed"));
        QCOMPARE(e.GetResultCode(), -1);
    }

    void prepareErrors()
    {
        // A statement may be built on a null database; the refusal comes with the first Prepare().
        SQLiteStatement orphan(nullptr);
        SQLiteException e = thrownBy([&] { orphan.Prepare("SELECT 1"); });
        QCOMPARE(e.GetDescription(), std::string("database pointer invalid"));
        QCOMPARE(e.GetResultCode(), -1);

        e = thrownBy([&] { m_statement->Prepare("SELEKT 1"); });
        QCOMPARE(e.GetResultCode(), SQLITE_ERROR);
        QVERIFY(e.GetDescription().find("syntax error") != std::string::npos);
    }

    // A failing step is an error for both ways of stepping, never the end of rows.
    void constraintViolationThrows()
    {
        m_statement->ExecuteSql("CREATE TABLE t (k INTEGER UNIQUE)");
        m_statement->ExecuteSql("INSERT INTO t VALUES (1)");

        m_statement->Prepare("INSERT INTO t VALUES (1)");
        SQLiteException e = thrownBy([&] { m_statement->Execute(); });
        // This is an extended code, 19 | (8 << 8) = 2067. A connection that reports primary codes
        // would give 19 and fail here.
        QCOMPARE(e.GetResultCode(), SQLITE_CONSTRAINT_UNIQUE);
        // sqlite3_finalize() repeats the code of a failed step. Nothing catches an exception here,
        // so Finalize() must not throw for it.
        m_statement->Finalize();

        m_statement->Prepare("INSERT INTO t VALUES (1)");
        // FetchRow() answers false at the end of the rows, so a failure told as false would pass
        // for an empty result.
        e = thrownBy([&] { m_statement->FetchRow(); });
        QCOMPARE(e.GetResultCode(), SQLITE_CONSTRAINT_UNIQUE);
        QVERIFY(e.GetDescription().find("UNIQUE") != std::string::npos);
        m_statement->Finalize();
    }

    void readErrorWhileSteppingThrows()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("damaged.db");
        {
            SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr);
            SQLiteStatement statement(&database);
            statement.ExecuteSql("CREATE TABLE t (v BLOB)");
            // The recursion gives 200 rows of 900 random bytes, about 180,000 bytes, which reaches
            // well past the range overwritten below.
            statement.ExecuteSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                 "INSERT INTO t SELECT randomblob(900) FROM n");
        }
        // Scribble over the pages after the schema page.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Counted in pages of 4096 bytes, this skips pages 1 and 2 and spoils pages 3 to 22. The
        // header and the schema stay readable, so opening and preparing succeed and the damage is
        // met while stepping.
        file.seek(4096 * 2);
        file.write(QByteArray(4096 * 20, '\x5a'));
        file.close();

        SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READWRITE, nullptr);
        SQLiteStatement statement(&database);
        statement.Prepare("SELECT v FROM t");
        const SQLiteException e = thrownBy([&] {
            while (statement.FetchRow()) {
            }
        });
        // The low byte holds the primary code; an extended one such as 267 & 0xff is 11,
        // SQLITE_CORRUPT.
        QCOMPARE(e.GetResultCode() & 0xff, SQLITE_CORRUPT);
        statement.Finalize();
    }

    void columnReads()
    {
        m_statement->Prepare("SELECT NULL, 'ab' || char(0) || 'cd', 12345678901, x'0102', 1 AS n, 2 AS n");
        QVERIFY(m_statement->FetchRow());
        // NULL reads as an empty string. The next value has five bytes, but reading it as a string
        // stops at its zero byte. 12345678901 does not fit 32 bits.
        QCOMPARE(m_statement->GetColumnString(0), std::string());
        QCOMPARE(m_statement->GetColumnString(1), std::string("ab"));
        QCOMPARE(m_statement->GetColumnInt64(2), 12345678901LL);
        QCOMPARE(m_statement->GetColumnBytes(3), 2);
        QCOMPARE(static_cast<const char*>(m_statement->GetColumnBlob(3))[1], '\x02');
        // Two columns are called n, with the values 1 and 2; the lookup by name takes the later
        // one.
        QCOMPARE(m_statement->GetColumnString(std::string("n")), std::string("2"));
        QVERIFY(!m_statement->FetchRow());
        m_statement->Finalize();
    }

    void columnErrors_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("negative") << -1;
        // The query has two columns, numbered 0 and 1, so 2 is the first number past the end.
        QTest::newRow("column count") << 2;
    }

    void columnErrors()
    {
        QFETCH(int, column);
        m_statement->Prepare("SELECT 1 AS Name, 2");
        // Checked against the column count whether or not a row is current.
        SQLiteException e = thrownBy([&] { m_statement->GetColumnInt64(column); });
        QCOMPARE(e.GetDescription(), std::string("GetColumnInt64() column number does not exists"));
        QVERIFY(m_statement->FetchRow());
        e = thrownBy([&] { m_statement->GetColumnBlob(column); });
        QCOMPARE(e.GetDescription(), std::string("GetColumnBlob() column number does not exists"));
        QCOMPARE(e.GetResultCode(), -1);

        // The column is called Name: the lookup by name heeds upper and lower case.
        e = thrownBy([&] { m_statement->GetColumnString(std::string("name")); });
        QCOMPARE(e.GetDescription(), std::string("GetAssignedColumnNumber() column name 'name' does not exists"));
        m_statement->Finalize();

        // Column 0 existed until Finalize(), so the error is now about the statement and not about
        // the column.
        e = thrownBy([&] { m_statement->GetColumnString(0); });
        QCOMPARE(e.GetDescription(), std::string("empty statement pointer"));
    }

    // One statement serves many rows: after a reset its parameters are
    // unbound, and a value not bound again is NULL.
    void resetServesTheNextRow()
    {
        m_statement->ExecuteSql("CREATE TABLE t (a, b)");
        m_statement->Prepare("INSERT INTO t VALUES (?, ?)");
        m_statement->BindInt(1, 1);
        m_statement->BindInt(2, 2);
        // An INSERT that succeeds answers false, as it gives no row; one that fails throws.
        QVERIFY(!m_statement->Execute());
        m_statement->Reset();
        m_statement->BindInt(1, 3);
        QVERIFY(!m_statement->Execute());
        m_statement->Finalize();
        // Joining NULL with || would make the whole text NULL, so ifnull() makes the unbound value
        // visible.
        m_statement->Prepare("SELECT a || ',' || ifnull(b, 'null') FROM t ORDER BY a");
        QVERIFY(m_statement->FetchRow());
        QCOMPARE(m_statement->GetColumnString(0), std::string("1,2"));
        QVERIFY(m_statement->FetchRow());
        QCOMPARE(m_statement->GetColumnString(0), std::string("3,null"));
        m_statement->Finalize();
        QCOMPARE(thrownBy([&] { m_statement->Reset(); }).GetDescription(), std::string("empty statement pointer"));
    }

    void bindsKeepEveryByte()
    {
        m_statement->ExecuteSql("CREATE TABLE t (i, j, d, s, b)");
        m_statement->Prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
        // 19 characters, a zero byte and 4 more make 24. The length must be given, or the string
        // would end at the zero byte.
        const std::string text("it's; DROP TABLE t;\0tail", 24);
        const QByteArray blob("\0\1\2", 3);
        m_statement->BindInt(1, -7);
        // 4294967295 would turn into -1 if it passed through a signed 32-bit integer.
        m_statement->BindInt64(2, 4294967295LL);
        m_statement->BindDouble(3, 0.5);
        m_statement->BindString(4, text);
        m_statement->BindBlob(5, blob.constData(), blob.size());
        m_statement->ExecuteAndFinalize();

        // length() of a text stops at the first zero byte and would give 19; the cast to BLOB
        // counts all 24 bytes.
        m_statement->Prepare("SELECT i, j, d, length(CAST(s AS BLOB)), b FROM t");
        QVERIFY(m_statement->FetchRow());
        QCOMPARE(m_statement->GetColumnInt64(0), -7LL);
        QCOMPARE(m_statement->GetColumnInt64(1), 4294967295LL);
        QCOMPARE(m_statement->GetColumnString(2), std::string("0.5"));
        QCOMPARE(m_statement->GetColumnInt64(3), 24LL);
        QCOMPARE(QByteArray(static_cast<const char*>(m_statement->GetColumnBlob(4)), m_statement->GetColumnBytes(4)),
                 blob);
        m_statement->Finalize();

        m_statement->Prepare("SELECT ?");
        // Parameters are numbered from 1, and this statement has one.
        const SQLiteException e = thrownBy([&] { m_statement->BindInt(2, 1); });
        QCOMPARE(e.GetResultCode(), SQLITE_RANGE);
        m_statement->Finalize();
    }

    void closeRules()
    {
        m_statement->Prepare("SELECT 1");
        // SQLite will not close a connection that still has a statement. The handle must survive
        // the refusal so that Close() can be tried again, and a Close() after the successful one
        // does nothing.
        const SQLiteException e = thrownBy([&] { m_database->Close(); });
        QCOMPARE(e.GetResultCode(), SQLITE_BUSY);
        QVERIFY(m_database->GetHandle());
        m_statement->Finalize();
        m_database->Close();
        QVERIFY(!m_database->GetHandle());
        m_database->Close();
    }

    // A file's view, trigger or default reaches no function of the program
    // that is not marked harmless; the program's own statements still do.
    void fileSchemaCannotCallThePrograms_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("view") << QByteArray("CREATE VIEW v AS SELECT counted(x) FROM t")
                              << QByteArray("SELECT * FROM v");
        QTest::newRow("trigger") << QByteArray("CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT counted(new.x); END")
                                 << QByteArray("INSERT INTO t VALUES (2)");
        QTest::newRow("default") << QByteArray("CREATE TABLE d (x, y DEFAULT (counted(1)))")
                                 << QByteArray("INSERT INTO d (x) VALUES (2)");
    }

    void fileSchemaCannotCallThePrograms()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QByteArray, query);
        const QByteArray path = QFile::encodeName(m_dir.filePath("schema.db"));
        // The previous data row left its file in m_dir, and its table t would make CREATE TABLE
        // fail.
        QFile::remove(QString::fromLocal8Bit(path));
        {
            // This connection has no counted(). SQLite stores the schema text without needing the
            // function, as a file made elsewhere would bring it.
            SQLiteDatabase author(path.constData(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            SQLiteStatement statement(&author);
            statement.ExecuteSql("CREATE TABLE t (x)");
            statement.ExecuteSql("INSERT INTO t VALUES (1)");
            statement.ExecuteSql(schema.constData());
        }
        SQLiteDatabase reader(path.constData(), SQLITE_OPEN_READWRITE, nullptr);
        int calls = 0;
        // Registered without SQLITE_INNOCUOUS or SQLITE_DIRECTONLY, so whether a schema may call
        // it depends on the trusted_schema setting read below.
        QCOMPARE(
            sqlite3_create_function(reader.GetHandle(), "counted", 1, SQLITE_UTF8, &calls, countCall, nullptr, nullptr),
            SQLITE_OK);
        SQLiteStatement statement(&reader);
        statement.Prepare("PRAGMA trusted_schema");
        QVERIFY(statement.FetchRow());
        QCOMPARE(statement.GetColumnInt64(0), sqlite3_int64(0));
        statement.Finalize();

        // Preparing and running stand together because the test accepts the refusal at either
        // point.
        const SQLiteException e = thrownBy([&] {
            statement.Prepare(query.constData());
            statement.Execute();
        });
        statement.Finalize();
        QVERIFY2(e.GetDescription().find("unsafe use of counted()") != std::string::npos, e.GetDescription().c_str());
        QCOMPARE(calls, 0);
        // Table t still has its one row, since the refused queries added nothing, so one fetch
        // means one call.
        statement.Prepare("SELECT counted(x) FROM t");
        QVERIFY(statement.FetchRow());
        statement.Finalize();
        QCOMPARE(calls, 1);
    }

    void openFailureThrows()
    {
        // The flags let SQLite create a file but not the folder above it, so the constructor
        // itself throws.
        const SQLiteException e = thrownBy([] {
            SQLiteDatabase database("/nonexistent-folder/x.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        });
        QCOMPARE(e.GetResultCode(), SQLITE_CANTOPEN);
    }
};

// Provides main() with a QCoreApplication. The include below is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestVsql)
#include "tst_vsql.moc"
