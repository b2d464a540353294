/*
 * Runs each test against a real store: a fresh data module is connected to a newly named location
 * and its expression table emptied, then the test acts through datasets, bulk inserts or
 * transactions and reads the outcome back with plain SQL on the same connection. Dataset tests
 * also compare the order of events, either through handlers that log them or through connected
 * signals. Tests of raised errors take the text from ErrorOf, so what they pin is the exact
 * wording or a part of it. Tests that need SQLite itself skip on a server store, and a few tests
 * open stores of their own beside the common one.
 */
#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "data/BulkInsert.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/IntegerText.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"
#include "data/Transaction.h"
#include "data/UncheckedWrites.h"
#include "data/datamodule.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace lexifold;
using lexifold::test::AddDatabase;
using lexifold::test::ErrorOf;
using lexifold::test::StoreLocation;
using lexifold::test::TFileSizeLimit;

namespace {

// Records the dataset events in the order they fire.
struct Trace {
    // What has fired since the last Take, oldest first.
    QStringList events;
    // The handlers capture this, so the trace must stay where it is for as long as the dataset can
    // fire. Assigning a handler replaces the one that was in its place. Tests attach after Open
    // when the opening events are not of interest.
    void Attach(Dataset &d)
    {
        d.BeforeOpen = [this](Dataset &) { events << "BeforeOpen"; };
        d.AfterOpen = [this](Dataset &) { events << "AfterOpen"; };
        d.BeforeScroll = [this](Dataset &) { events << "BeforeScroll"; };
        // Logs the row the dataset has landed on. A new row without a name gives "AfterScroll:"
        // with nothing after the colon, which is how the tests recognise an insert.
        d.AfterScroll = [this](Dataset &x) { events << "AfterScroll:" + x.FieldAsString("RegExprName"); };
        d.BeforePost = [this](Dataset &) { events << "BeforePost"; };
        d.AfterPost = [this](Dataset &) { events << "AfterPost"; };
        d.BeforeDelete = [this](Dataset &) { events << "BeforeDelete"; };
        d.AfterDelete = [this](Dataset &) { events << "AfterDelete"; };
    }
    // Hands over the log and leaves an empty one, so the next comparison covers just the steps
    // made in between.
    QStringList Take() { return std::exchange(events, {}); }
};

// How a command in a transaction ends.
enum class Ending { Commit, CommitFails, Error, ErrorAndCommitFails };

// The first column of the first row as an integer, or -1 when the statement fails or yields no
// row. No count can be -1, so a missing table never passes for an empty one.
int Count(TDM &dm, const QString &sql)
{
    QSqlQuery q(dm.Conn);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// The connection's trigger and foreign-key settings as "triggers 1, keys 1".
QString CheckSettings(TDM &dm)
{
    // Needs an SQLite connection; the tests that call this have skipped on a server store before
    // they get here.
    sqlite3 *handle = SqliteHandle(dm.Conn);
    int triggers = -1;
    int keys = -1;
    // A negative value changes nothing and just reports the current setting through the pointer.
    // If the call failed, the -1 set above would stay and show up in the text.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &keys);
    return QStringLiteral("triggers %1, keys %2").arg(triggers).arg(keys);
}

} // namespace

// QtTest calls initTestCase once, and init and cleanup around each test function and around each
// row of its data table. A slot whose name ends in _data fills the table for the test of the same
// name.
class tst_Data : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt by init and destroyed by cleanup, so no test inherits another's connection or
    // datasets. It is declared after m_dir and so goes before the directory does.
    std::unique_ptr<TDM> m_dm;
    QString m_location; // of m_dm's store

    // Whether the connection is outside any transaction: on the server, another client sees
    // the rows written last.
    bool OutsideTransaction(int rows)
    {
        // SQLite refuses a rollback when no transaction is open, so a successful one here means
        // that a transaction had been left behind. The row count then confirms that the rows are
        // really there.
        if (!lexifold::test::OnPostgres())
            return !m_dm->Conn.rollback() && Count(*m_dm, "select count(*) from RegExpr") == rows;
        // Stays -1 if the second connection cannot open or query, and then matches no row count.
        int seen = -1;
        {
            // A second client sees committed rows only, so a count that includes the last write
            // proves the commit. The block ends the query and the connection object before
            // removeDatabase, which must not be called while either still uses the connection.
            QSqlDatabase other = AddDatabase(m_location, "observer");
            QSqlQuery q(other);
            if (other.open() && q.exec("select count(*) from RegExpr") && q.next())
                seen = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("observer");
        return seen == rows;
    }

    // Writes with plain SQL, past the datasets, so no dataset event fires. A dataset must be
    // opened afterwards to show the rows.
    void AddExpressions(const QStringList &names)
    {
        for (const QString &name : names)
            m_dm->RunCommand("insert into RegExpr (RegExprName, RegExpr) values (?, ?)", {name, "x"});
    }

    // The expression table on its own, without the data module's record events.
    std::unique_ptr<Dataset> Expressions()
    {
        // Ordering by id gives the rows fixed positions in the order they were inserted, which the
        // tests rely on when they name row numbers.
        auto d = std::make_unique<Dataset>("RegExpr", m_dm->Conn);
        d->SetSQL("select * from RegExpr order by id");
        d->SetTableName("RegExpr");
        return d;
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dm = std::make_unique<TDM>();
        // All tests share one directory, so the random number is what gives each its own empty
        // store. Several tests depend on that: they take it that the first product or file they
        // insert gets id 1.
        m_location = StoreLocation(m_dir.filePath(QString("t%1.db").arg(QRandomGenerator::global()->generate())));
        m_dm->Connect(m_location);
        m_dm->RunCommand("delete from RegExpr"); // the expression library of a fresh file: not wanted here
    }
    void cleanup() { m_dm.reset(); }

    void bulkInsertStoresTextsAsUtf8_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "plain text";
        QTest::newRow("empty") << "";
        // The umlaut and the sharp s take two bytes each in UTF-8, the euro sign three.
        QTest::newRow("two and three bytes") << QString::fromUtf8("Grüße, 5 €");
        // One such character is two UTF-16 units, a surrogate pair, and four UTF-8 bytes. Taking
        // the units one at a time would break it.
        QTest::newRow("four bytes") << QString::fromUtf8("smile 😀 twice 😀");
        // Half a pair is not valid UTF-16. The test takes the expected bytes from toUtf8 and so
        // demands agreement with Qt, not a particular substitute.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + "a";
        // At the end of the text there is no following unit to look at, so a conversion that reads
        // ahead has to check the length here.
        QTest::newRow("lone low surrogate at the end") << "b" + QString(QChar(0xDC00));
        // clang-format on
    }
    // A text bound in bulk is stored as QString::toUtf8 gives it, between other texts of the same
    // statement, with the values around it in place.
    void bulkInsertStoresTextsAsUtf8()
    {
        QFETCH(QString, text);
        if (!TBulkInsert::Available(m_dm->Conn))
            QSKIP("a server store takes no rows in bulk");
        {
            // Values are added in the order of the columns named here, and EndRow closes the row.
            // The text under test goes into row 2, between rows with multi-byte texts of their
            // own, so a wrong length or offset would spoil a neighbour.
            TBulkInsert rows(m_dm->Conn, "RegExpr", {"id", "RegExprName", "RegExpr"});
            for (int id = 1; id <= 3; ++id) {
                rows.AddInteger(id);
                rows.AddText(id == 2 ? text : QString::fromUtf8("before ä %1").arg(id));
                rows.Add(TBoundValue::Text(QString::fromUtf8("after € %1").arg(id)));
                rows.EndRow();
            }
            // Three rows do not fill a statement, so they are still queued and would not be found
            // by the query below without this.
            rows.Flush();
        }
        QSqlQuery q(m_dm->Conn);
        // hex shows the stored bytes themselves. Reading the column as text would convert it back
        // to UTF-16 and could hide a difference in the encoding.
        QVERIFY(q.exec("select id, hex(RegExprName), RegExpr from RegExpr order by id"));
        for (int id = 1; id <= 3; ++id) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), id);
            const QString name = id == 2 ? text : QString::fromUtf8("before ä %1").arg(id);
            QCOMPARE(q.value(1).toString(), QString::fromLatin1(name.toUtf8().toHex().toUpper()));
            QCOMPARE(q.value(2).toString(), QString::fromUtf8("after € %1").arg(id));
        }
        // Exactly three rows: nothing was written twice.
        QVERIFY(!q.next());
    }

    void bulkInsertStoresEachRowsValues_data()
    {
        // clang-format off
        QTest::addColumn<int>("rows");
        // The rows fill one statement exactly, which leaves nothing for Flush to write.
        QTest::newRow("one statement") << TBulkInsert::kRowsPerStatement;
        // Three full statements run one after another with new values, and the last 7 rows go out
        // in a shorter one at Flush.
        QTest::newRow("three statements and a part") << 3 * TBulkInsert::kRowsPerStatement + 7;
        // clang-format on
    }
    // Each row is stored with its own values, where a statement of rows before gave the same
    // place another integer, a NULL or a text.
    void bulkInsertStoresEachRowsValues()
    {
        QFETCH(int, rows);
        if (!TBulkInsert::Available(m_dm->Conn))
            QSKIP("a server store takes no rows in bulk");
        // The columns a, b and c have no declared type, so SQLite keeps each value in the kind it
        // was bound as and converts nothing.
        m_dm->RunCommand("create table Bound (n integer, a, b, c)");
        // The texts expected in a, b and c for row n. Row 3 has b "null" and c "0"; row 4 has b
        // "7" and c "t4"; row 151 has b "7" and c "1". Column a is the number of the statement the
        // row belongs to, so it changes from one statement to the next at the same place.
        const auto expected = [](int n) {
            return QStringList{QString::number(n / TBulkInsert::kRowsPerStatement), n % 3 == 0 ? "null" : "7",
                               n % 2 == 0 ? "t" + QString::number(n) : QString::number(n / 100)};
        };
        {
            TBulkInsert bound(m_dm->Conn, "Bound", {"n", "a", "b", "c"});
            for (int n = 0; n < rows; ++n) {
                bound.AddInteger(n);
                bound.AddInteger(n / TBulkInsert::kRowsPerStatement);
                if (n % 3 == 0)
                    bound.AddNull();
                else
                    bound.AddInteger(7);
                if (n % 2 == 0)
                    bound.AddText(expected(n)[2]);
                else
                    bound.AddInteger(n / 100);
                bound.EndRow();
            }
            bound.Flush();
        }
        QSqlQuery q(m_dm->Conn);
        // ifnull turns a NULL into a word. As a string a NULL would read as empty and could not be
        // told from an empty text.
        QVERIFY(q.exec("select n, a, ifnull(b, 'null'), c from Bound order by n"));
        for (int n = 0; n < rows; ++n) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), n);
            QCOMPARE((QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}), expected(n));
        }
        QVERIFY(!q.next());
    }

    void bulkInsertHoldsTextsInPlaceUntilWritten_data()
    {
        // clang-format off
        QTest::addColumn<int>("rows");
        QTest::newRow("fewer than a statement, written at Flush") << 3;
        QTest::newRow("a full statement, written at its last row") << TBulkInsert::kRowsPerStatement;
        // clang-format on
    }
    // Texts bound where their bytes are keep their buffer alive until their rows are written, and
    // no longer; each row gets its own text.
    void bulkInsertHoldsTextsInPlaceUntilWritten()
    {
        QFETCH(int, rows);
        if (!TBulkInsert::Available(m_dm->Conn))
            QSKIP("a server store takes no rows in bulk");
        QByteArray texts;
        // One digit for each row, so the byte at offset id - 1 belongs to row id. With 3 rows the
        // buffer is "123"; taking the remainder keeps it at one byte from row 10 on.
        for (int id = 1; id <= rows; ++id)
            texts += QByteArray::number(id % 10);
        // Building from pointer and size copies the bytes. An ordinary copy would share the
        // buffer, and isDetached below would then report false whatever the bulk insert did.
        const QByteArray expected(texts.constData(), texts.size()); // a copy of its own
        {
            TBulkInsert bound(m_dm->Conn, "RegExpr", {"id", "RegExprName", "RegExpr"});
            // The bulk insert now holds a reference to the buffer. That reference is what
            // isDetached makes visible: false while it is held, true once it has been let go.
            bound.Keep(texts);
            for (int id = 1; id <= rows; ++id) {
                bound.AddInteger(id);
                // The two views of a row overlap with each other and with those of other rows,
                // since all lie in the one buffer. For id 2 of "123" they are "2" and "12". A
                // mixed-up offset or length would therefore give a different text.
                bound.AddUtf8InPlace(QByteArrayView(texts).sliced(id - 1, 1));
                bound.AddUtf8InPlace(QByteArrayView(texts).first(id));
                bound.EndRow();
            }
            // With 3 rows some are still queued and the buffer must still be held. With a full
            // statement the last EndRow has written them all, Queued is 0 and the buffer must be
            // free already, before Flush.
            QCOMPARE(texts.isDetached(), bound.Queued() == 0);
            bound.Flush();
            QVERIFY(texts.isDetached());
        }
        QSqlQuery q(m_dm->Conn);
        QVERIFY(q.exec("select id, RegExprName, RegExpr from RegExpr order by id"));
        for (int id = 1; id <= rows; ++id) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), id);
            QCOMPARE(q.value(1).toByteArray(), expected.mid(id - 1, 1));
            QCOMPARE(q.value(2).toByteArray(), expected.first(id));
        }
        QVERIFY(!q.next());
    }

    // Each setting is also tried switched off beforehand, since a scope that simply turned both on
    // at its end would pass the first row alone.
    void uncheckedWritesSkipTriggersAndKeys_data()
    {
        // clang-format off
        QTest::addColumn<bool>("triggersBefore");
        QTest::addColumn<bool>("keysBefore");
        QTest::newRow("both on") << true << true;
        QTest::newRow("triggers off before") << false << true;
        QTest::newRow("keys off before") << true << false;
        // clang-format on
    }
    // In the scope a statement runs no trigger and checks no foreign key, inside a transaction
    // too; afterwards the connection has the settings it had before.
    void uncheckedWritesSkipTriggersAndKeys()
    {
        QFETCH(bool, triggersBefore);
        QFETCH(bool, keysBefore);
        if (!SqliteHandle(m_dm->Conn))
            QSKIP("a server store has no such settings");
        sqlite3 *handle = SqliteHandle(m_dm->Conn);
        int now = 0;
        // The last argument receives the setting in force after the call; the test reads it back
        // through CheckSettings instead.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, triggersBefore ? 1 : 0, &now);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, keysBefore ? 1 : 0, &now);
        // Taken after the switches above, so it is the state the scope has to bring back.
        const QString before = CheckSettings(*m_dm);
        m_dm->RunCommand("create table Counted (n integer)");
        // Each insert into FileName that runs the trigger leaves one row in Counted, so the row
        // count tells how often it ran.
        m_dm->RunCommand("create trigger CountFile after insert on FileName begin insert into Counted values (1); end");
        {
            Transaction transaction(*m_dm, Transaction::OnError::RollBack);
            {
                TUncheckedWrites scope(handle);
                QCOMPARE(CheckSettings(*m_dm), QString("triggers 0, keys 0"));
                // No product has the id 12345, so with keys enforced this row would be refused.
                m_dm->RunCommand("insert into FileName (ProductID, FileName) values (12345, 'orphan')");
            }
            // The settings are back when the scope ends, while the transaction is still open, and
            // not just after the commit.
            QCOMPARE(CheckSettings(*m_dm), before);
            transaction.Commit();
        }
        // The row without a product survives the commit: the key was not checked late either, and
        // the trigger left nothing in Counted.
        QCOMPARE(Count(*m_dm, "select count(*) from FileName where FileName = 'orphan'"), 1);
        QCOMPARE(Count(*m_dm, "select count(*) from Counted"), 0);
        // Outside the scope the orphan and the trigger are the store's again.
        const QString refused = ErrorOf(
            [&] { m_dm->RunCommand("insert into FileName (ProductID, FileName) values (12345, 'second orphan')"); });
        // The second such row meets the checks again, so it is refused exactly where keys were on
        // before the scope.
        QCOMPARE(refused.contains("FOREIGN KEY"), keysBefore);
        // One row is counted only with triggers on and keys off. With both on, the refused
        // statement is undone together with what its trigger wrote, which leaves 0; with triggers
        // off nothing is counted in the first place.
        QCOMPARE(Count(*m_dm, "select count(*) from Counted"), triggersBefore && !keysBefore ? 1 : 0);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &now);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &now);
    }

    // A violation a deferred key counted before the scope is still counted after it: the commit
    // refuses it, and nothing of the transaction is stored.
    void uncheckedWritesKeepTheDeferredCount()
    {
        if (!SqliteHandle(m_dm->Conn))
            QSKIP("a server store has no such settings");
        QString error;
        {
            Transaction transaction(*m_dm, Transaction::OnError::RollBack);
            // This has to follow the start of the transaction, because SQLite switches the setting
            // off again at each commit or rollback. With it, a violation is counted and refused at
            // the commit instead of at the statement.
            m_dm->RunCommand("pragma defer_foreign_keys = on");
            m_dm->RunCommand("insert into FileName (ProductID, FileName) values (12345, 'counted')");
            {
                TUncheckedWrites scope(SqliteHandle(m_dm->Conn));
                // Written without a check, this row adds nothing to the count. The violation
                // before it must still be enough to make the commit fail.
                m_dm->RunCommand("insert into FileName (ProductID, FileName) values (12345, 'unchecked')");
            }
            // Commit raises inside ErrorOf, so the block is left normally and the transaction ends
            // without having been committed. The count of 0 below covers the counted row and the
            // unchecked one.
            error = ErrorOf([&] { transaction.Commit(); });
        }
        QVERIFY2(error.contains("FOREIGN KEY"), qPrintable(error));
        QCOMPARE(Count(*m_dm, "select count(*) from FileName"), 0);
    }

    // Rows the caller checked are written a group at a time without the store's checks; a row the
    // store refuses there stops the writing with the rows before it stored, and the connection
    // checks rows again afterwards. A row ended as checked goes through the triggers, in its place.
    void bulkInsertOfCheckedRows()
    {
        if (!TBulkInsert::Available(m_dm->Conn))
            QSKIP("a server store takes no rows in bulk");
        m_dm->RunCommand("create table Counted (n integer)");
        m_dm->RunCommand("create trigger CountUnit after insert on TranslationMemory begin insert into Counted values "
                         "(new.id); end");
        // Placed beyond the first full group of rows, so at least one whole group has been written
        // before the store refuses a row.
        const int refusedAt = TBulkInsert::kRowsPerStatement + 7;
        QString error;
        {
            // The block is left without Commit, and Keep then stores what had been written. With
            // RollBack the rows before the refused one would be gone too.
            Transaction transaction(*m_dm, Transaction::OnError::Keep);
            TBulkInsert rows(m_dm->Conn, "TranslationMemory", {"id", "SrcWord", "DstWord"}, TBulkInsert::Checks::Caller);
            for (int id = 1; id <= 3; ++id) {
                rows.AddInteger(id);
                rows.AddText(QString("s%1").arg(id));
                rows.AddText(QString("d%1").arg(id));
                // Row 2 alone goes through the trigger. It has plain rows on both sides, so its
                // place in the order of writing is tested as well.
                if (id == 2)
                    rows.EndCheckedRow();
                else
                    rows.EndRow();
            }
            // A checked row makes the queued rows before it go out first, so rows 1 and 2 are
            // written and row 3 is still waiting.
            QCOMPARE(rows.RowsWritten(), 2); // the rows up to the checked one
            // Five more rows follow the refused one to show that none of them gets stored.
            for (int id = 4; id <= refusedAt + 5; ++id) {
                rows.AddInteger(id);
                if (id == refusedAt)
                    rows.AddNull(); // SrcWord is not null
                else
                    rows.AddText(QString("s%1").arg(id));
                rows.AddText(QString("d%1").arg(id));
                rows.EndRow();
            }
            // The refusal has to come out of this call, since ErrorOf watches nothing else; the
            // rows after the last full group are still queued here.
            error = ErrorOf([&] { rows.Flush(); });
            // Both checks must be on again although the writing ended in an error.
            QCOMPARE(CheckSettings(*m_dm), QString("triggers 1, keys 1"));
        }
        QVERIFY2(error.contains("NOT NULL"), qPrintable(error));
        QCOMPARE(Count(*m_dm, "select count(*) from TranslationMemory"), refusedAt - 1);
        // The count and the highest id agree, so the ids run from 1 to refusedAt - 1 without a gap
        // and nothing after the refused row got in.
        QCOMPARE(Count(*m_dm, "select max(id) from TranslationMemory"), refusedAt - 1);
        // A list of one id converts to that number. Several ids, such as "2,3", are no integer and
        // would give 0, so this proves that row 2 and no other reached the trigger.
        QCOMPARE(Count(*m_dm, "select group_concat(n) from Counted"), 2);
    }

    // Together the rows describe the accepted form: blanks at the front only, an optional sign
    // directly before the digits, one to ten decimal digits, and a value that fits 32 bits with
    // sign.
    void isIntegerText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain") << "12" << true;
        QTest::newRow("leading blanks") << "   12" << true;
        QTest::newRow("trailing blank") << "12 " << false;
        QTest::newRow("leading tab") << "\t12" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("lone plus") << "+" << false;
        QTest::newRow("lone minus") << "-" << false;
        QTest::newRow("plus zero") << "+0" << true;
        QTest::newRow("negative") << "-17" << true;
        QTest::newRow("ten digits from 0") << "0123456789" << true;
        QTest::newRow("ten digits from 1") << "1999999999" << true;
        // The value 12 would fit, but the digits are counted with their leading zeros, and eleven
        // are too many.
        QTest::newRow("eleven with zeros") << "00000000012" << false;
        QTest::newRow("int max") << "2147483647" << true;
        QTest::newRow("int min") << "-2147483648" << true;
        // One more than 2147483647. It has ten digits like the largest value, so the length alone
        // cannot decide.
        QTest::newRow("above max") << "2147483648" << false;
        QTest::newRow("below min") << "-2147483649" << false;
        QTest::newRow("ten digits from 3") << "3000000000" << false;
        QTest::newRow("hex") << "$1F" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("sign then blank") << "- 1" << false;
        // clang-format on
    }
    void isIntegerText()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsIntegerText(text), expected);
    }

    void openFiresAfterScrollOnlyWithRows()
    {
        Dataset &d = m_dm->RegExpr;
        Trace t;
        t.Attach(d);
        // With no rows there is nothing to land on, so AfterScroll stays out and the end mark is
        // set at once.
        d.Open();
        QCOMPARE(t.Take(), QStringList({"BeforeOpen", "AfterOpen"}));
        QVERIFY(d.Eof());
        d.Close();
        // Added while the dataset is closed, so the next Open reads them and lands on the first.
        AddExpressions({"a", "b"});
        d.Open();
        QCOMPARE(t.Take(), QStringList({"BeforeOpen", "AfterOpen", "AfterScroll:a"}));
    }

    void nextSetsEndMarkOnLastRecord()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        Trace t;
        t.Attach(d);
        d.Next();
        d.Next(); // on the last record: mark set, AfterScroll once more for the same record
        d.Next(); // mark already set: no AfterScroll
        // Three calls give three BeforeScroll but two AfterScroll: the first moves from a to b,
        // the second stays on b and sets the mark, and the third finds the mark set. A loop that
        // runs until Eof depends on that second step.
        QCOMPARE(t.Take(),
                 QStringList({"BeforeScroll", "AfterScroll:b", "BeforeScroll", "AfterScroll:b", "BeforeScroll"}));
        QVERIFY(d.Eof());
        // Going to the first record clears the end mark, so the rows can be walked again.
        d.First();
        QVERIFY(!d.Eof());
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:a"}));
        d.First(); // also when already on the first record
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:a"}));
    }

    void editOnEmptyBeginsInsert()
    {
        Dataset &d = m_dm->RegExpr;
        d.Open();
        Trace t;
        t.Attach(d);
        // There is no record to edit, so a new one is begun. The scroll events fire as for an
        // insert, with an empty name because no field has a value yet.
        d.Edit();
        QCOMPARE(d.GetState(), Dataset::State::Inserting);
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:"}));
        d.SetFieldAsString("RegExprName", "new");
        d.Post();
        QCOMPARE(t.Take(), QStringList({"BeforePost", "AfterPost"}));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr where RegExprName='new'"), 1);
        // The key is given by the store, so Post must have read it back into the row.
        QVERIFY(IsIntegerText(d.FieldAsString("id")));
    }

    void deleteDuringInsertActsAsCancel()
    {
        AddExpressions({"a"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        d.Insert();
        // The unposted row counts as a record, although the store still has one.
        QCOMPARE(d.RecordCount(), 2);
        Trace t;
        t.Attach(d);
        // The new row is dropped without BeforeDelete or AfterDelete, and the stored row a, on
        // which the dataset lands, is left alone.
        d.Delete();
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:a"}));
        QCOMPARE(d.RecordCount(), 1);
        QCOMPARE(d.GetState(), Dataset::State::Browsing);
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 1);
    }

    void deleteOrderAndStore()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        Trace t;
        t.Attach(d);
        d.Delete();
        // AfterDelete comes before the AfterScroll to the next row, so a handler of AfterDelete
        // runs before that landing is announced.
        QCOMPARE(t.Take(), QStringList({"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll:b"}));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 1);
    }

    // A grid or caption told of the removal reads the current row: deleting the last row must
    // not leave it pointing past the end.
    void removalIsToldWithAnExistingCurrentRow()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        d.Last();
        QStringList seen;
        // The slot runs inside Delete and looks at the dataset as a listener would. Of two rows
        // the second, at index 1, is removed; one is left, so the current row must already be 0,
        // which is a.
        connect(&d, &Dataset::RowRemoved, this, [&] {
            seen << (d.CurrentRow() < d.RecordCount() ? d.FieldAsString("RegExprName")
                                                      : QStringLiteral("<past the end>"));
        });
        d.Delete();
        QCOMPARE(seen, QStringList({"a"}));
    }

    // Each announcement comes while the dataset still shows the rows as they were.
    void changesAreAnnouncedBeforeTheyAreMade()
    {
        AddExpressions({"a", "b"});
        const auto expressions = Expressions();
        Dataset &d = *expressions;
        QStringList seen;
        // The row count as a listener sees it at that moment; a closed dataset is named as such
        // and not asked for a count.
        const auto rows = [&] { return d.IsOpen() ? QString::number(d.RecordCount()) : QStringLiteral("closed"); };
        connect(&d, &Dataset::AboutToReset, this, [&] { seen << "about to reset: " + rows(); });
        connect(&d, &Dataset::Reset, this, [&] { seen << "reset: " + rows(); });
        connect(&d, &Dataset::RowAboutToBeInserted, this,
                [&](int row) { seen << QString("about to insert %1: %2").arg(row).arg(rows()); });
        connect(&d, &Dataset::RowInserted, this,
                [&](int row) { seen << QString("inserted %1: %2").arg(row).arg(rows()); });
        connect(&d, &Dataset::RowAboutToBeRemoved, this, [&](int row) {
            seen << QString("about to remove %1: %2 %3").arg(row).arg(rows(), d.FieldAsString("RegExprName"));
        });
        connect(&d, &Dataset::RowRemoved, this,
                [&](int row) { seen << QString("removed %1: %2").arg(row).arg(rows()); });
        d.Open();
        d.Last();
        d.Delete();
        d.Insert();
        d.Cancel();
        d.Close();
        // Removing b leaves a as row 0, and Insert puts the new row before it, at 0. Cancelling
        // removes that row, whose name is empty, hence the blank at the end of its text. The count
        // changes between the two halves of each pair, never before the first.
        QCOMPARE(seen, QStringList({"about to reset: closed", "reset: 2", "about to remove 1: 2 b", "removed 1: 1",
                                    "about to insert 0: 1", "inserted 0: 2", "about to remove 0: 2 ", "removed 0: 1",
                                    "about to reset: 1", "reset: closed"}));
        // Held back, the reset is announced when it goes out.
        d.Open();
        seen.clear();
        d.DisableControls();
        d.Append();
        d.SetFieldAsString("RegExprName", "c");
        d.Post();
        QVERIFY(seen.isEmpty());
        d.EnableControls();
        // Both halves report 2 rows, a and c, unlike the pairs above: the change was made while
        // the controls were disabled, and only the announcement was held back.
        QCOMPARE(seen, QStringList({"about to reset: 2", "reset: 2"}));
    }

    // Views, and a sorting proxy as the grids have, over the model while rows come and go: the
    // model keeps Qt's contract, and a row being removed can still be read when that is told.
    void datasetModelBracketsEachChange()
    {
        AddExpressions({"one", "two", "three"});
        const auto expressions = Expressions();
        Dataset &d = *expressions;
        // The first column reads a field; the second is computed from a row number. It uses Value
        // with that row and not the current record, because a view asks for rows the dataset is
        // not standing on.
        TDatasetModel model(d, {{"RegExprName", "Name"},
                                {"", "Length", true, [&d](int row) {
                                     return d.Value(row, d.FieldNames().indexOf("RegExprName")).toString().size();
                                 }}});
        QSortFilterProxyModel sorted;
        // The proxy sorts again whenever the model changes, so each change has to pass through its
        // row mapping as well.
        sorted.setDynamicSortFilter(true);
        sorted.setSourceModel(&model);
        sorted.sort(0);
        // The testers follow the model's signals and check its consistency at each one. They are
        // attached before Open so that they witness the first reset too.
        QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sortedTester(&sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList leaving;
        // At this signal the row must still be readable with its old contents, in the plain column
        // and in the computed one.
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [&](const QModelIndex &, int first, int) {
            leaving << model.index(first, 0).data().toString() + "/" + model.index(first, 1).data().toString();
        });
        QStringList arriving; // the row count and the row standing where the new one goes
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, [&](const QModelIndex &, int first, int) {
            arriving << QString("%1 %2").arg(model.rowCount()).arg(model.index(first, 0).data().toString());
        });
        const auto names = [&] {
            QStringList shown;
            for (int row = 0; row < sorted.rowCount(); ++row)
                shown << sorted.index(row, 0).data().toString();
            return shown;
        };

        d.Open();
        // The table holds one, two, three; the proxy shows them by name.
        QCOMPARE(names(), QStringList({"one", "three", "two"}));
        // The row two stands at index 1. The insert goes before it, so the arriving signal reports
        // 3 rows and "two" at the place of the new one.
        d.Locate("RegExprName", "two");
        d.Insert();
        // Writing through the model sets the field of the record being inserted, as an editor in a
        // grid would; Post then stores it.
        QVERIFY(model.setData(model.index(d.CurrentRow(), 0), "four"));
        d.Post();
        QCOMPARE(arriving, QStringList({"3 two"}));
        QCOMPARE(names(), QStringList({"four", "one", "three", "two"}));
        // The proxy's first row is four, with the computed length 4.
        QCOMPARE(sorted.index(0, 1).data().toInt(), 4);
        d.Locate("RegExprName", "three");
        d.Delete();
        d.Append();
        d.Cancel(); // an insert left without a change
        // The row three leaves with its length 5. The appended and cancelled row leaves with an
        // empty name and length 0, so it too could be read while it went.
        QCOMPARE(leaving, QStringList({"three/5", "/0"}));
        QCOMPARE(names(), QStringList({"four", "one", "two"}));
        d.Close();
        QCOMPARE(model.rowCount(), 0);
        d.Open();
        QCOMPARE(names(), QStringList({"four", "one", "two"}));
        d.DisableControls();
        d.Append();
        d.SetFieldAsString("RegExprName", "five");
        d.Post();
        QCOMPARE(model.rowCount(), 3); // told at the end, as one reset
        d.EnableControls();
        QCOMPARE(names(), QStringList({"five", "four", "one", "two"}));
        QSqlQuery stored(m_dm->Conn);
        // The query has been executed but not stepped, and is handed over that way.
        QVERIFY(stored.exec("select * from RegExpr where RegExprName='one'"));
        d.AppendStoredRows(stored);
        // The row one is shown twice now: rows are appended as the query gives them, without a
        // look at what is already there.
        QCOMPARE(names(), QStringList({"five", "four", "one", "one", "two"}));
    }

    void locateIgnoresCase()
    {
        AddExpressions({"Alpha", "Beta"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        Trace t;
        t.Attach(d);
        // A failed search fires BeforeScroll, since that comes before the outcome is known, but no
        // AfterScroll, and the current record stays.
        QVERIFY(!d.Locate("RegExprName", "gamma"));
        QCOMPARE(t.Take(), QStringList({"BeforeScroll"}));
        QCOMPARE(d.FieldAsString("RegExprName"), QString("Alpha"));
        // Neither the case of the field name nor that of the value matters.
        QVERIFY(d.Locate("regexprname", "BETA"));
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:Beta"}));
        QVERIFY(!d.Locate("NoSuchField", "x")); // a failure inside the search is "not found"
    }

    void movingAwayPostsChangedEditAndCancelsUnchanged()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        Trace t;
        t.Attach(d);
        d.Edit();
        d.Next();
        // The edit changed nothing, so moving on drops it without a post event.
        QCOMPARE(t.Take(), QStringList({"BeforeScroll", "AfterScroll:b"}));
        d.Edit();
        d.SetFieldAsString("RegExprName", "changed");
        d.First();
        // The changed record is posted before the scroll begins. A handler of BeforeScroll
        // therefore finds the edit already stored.
        QCOMPARE(t.Take(), QStringList({"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll:a"}));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr where RegExprName='changed'"), 1);
        QCOMPARE(d.GetState(), Dataset::State::Browsing);
    }

    void cancelRestoresEdit()
    {
        AddExpressions({"a"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        d.Edit();
        d.SetFieldAsString("RegExprName", "zzz");
        // The old value is back in the row on display, and the store never received the new one.
        d.Cancel();
        QCOMPARE(d.FieldAsString("RegExprName"), QString("a"));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr where RegExprName='a'"), 1);
    }

    void errorTexts()
    {
        AddExpressions({"a"});
        m_dm->RegExpr.Open();
        m_dm->ProductsList.Open();
        // Each message starts with the name of the dataset it comes from. Search has not been
        // opened by the two calls above.
        QCOMPARE(ErrorOf([&] { m_dm->Search.Edit(); }),
                 QString("Search: Cannot perform this operation on a closed dataset"));
        QCOMPARE(ErrorOf([&] { m_dm->RegExpr.FieldAsString("Nope"); }), QString("RegExpr: Field 'Nope' not found"));
        QCOMPARE(ErrorOf([&] { m_dm->RegExpr.Post(); }), QString("RegExpr: Dataset not in edit or insert mode"));
        QCOMPARE(ErrorOf([&] { m_dm->RegExpr.SetFieldAsString("RegExprName", "x"); }),
                 QString("RegExpr: Dataset not in edit or insert mode"));
        // This dataset is open but has no product, which is a different error from being closed.
        QCOMPARE(ErrorOf([&] { m_dm->ProductsList.Delete(); }),
                 QString("ProductsList: Cannot perform this operation on an empty dataset"));
        // The store has no product, so an insert is needed before a field can be set.
        m_dm->ProductsList.Insert();
        QCOMPARE(ErrorOf([&] { m_dm->ProductsList.SetFieldAsString("RegExprID", "abc"); }),
                 QString("ProductsList: 'abc' is not a valid integer value for field 'RegExprID'"));
        // An empty text is accepted for an integer field and reads back as empty, whereas "abc"
        // was refused.
        m_dm->ProductsList.SetFieldAsString("RegExprID", "");
        QCOMPARE(m_dm->ProductsList.FieldAsString("RegExprID"), QString());

        Dataset missing("Missing", m_dm->Conn);
        missing.SetSQL("select * from NoSuchTable");
        // PostgreSQL folds unquoted names to lower case, hence the spelling in its message.
        QVERIFY(ErrorOf([&] {
                    missing.Open();
                }).contains(lexifold::test::OnPostgres() ? "relation \"nosuchtable\" does not exist" : "no such table"));
        QVERIFY(!missing.IsOpen());
    }

    void cachedPostTouchesOnlyTheSnapshot()
    {
        Dataset cached("Cached", m_dm->Conn);
        cached.SetSQL("select * from RegExpr");
        // A cached dataset keeps its changes to itself: the posted row is in its snapshot while
        // the table stays empty, and deleting it needs no stored row.
        cached.SetCached(true);
        cached.Open();
        cached.Insert();
        cached.SetFieldAsString("RegExprName", "only here");
        cached.Post();
        QCOMPARE(cached.RecordCount(), 1);
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 0);
        cached.Delete();
        QCOMPARE(cached.RecordCount(), 0);
    }

    void uncachedInsertReadsBackItsId()
    {
        Dataset d("Expressions", m_dm->Conn);
        d.SetSQL("select * from RegExpr");
        d.SetTableName("RegExpr");
        d.Open();
        d.Insert();
        d.SetFieldAsString("RegExprName", "first");
        d.Post();
        // The key the insert read back. The update and the delete below have to find the stored
        // row again, and the count of 1 shows that the second Post changed it instead of adding
        // another.
        const QString id = d.FieldAsString("id");
        QVERIFY(IsIntegerText(id));
        d.Edit();
        d.SetFieldAsString("RegExprName", "renamed");
        d.Post();
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 1);
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr where RegExprName='renamed' and id=" + id), 1);
        d.Delete();
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 0);
    }

    void controlsRefreshOnceWhenNestingEnds()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        QSignalSpy resets(&d, &Dataset::Reset);
        // Two levels are open, so the first EnableControls brings no signal. The three changes
        // made meanwhile, open, close and open, reach listeners as a single reset when the second
        // level ends.
        d.DisableControls();
        d.DisableControls();
        d.Open();
        d.Close();
        d.Open();
        d.EnableControls();
        QCOMPARE(resets.count(), 0);
        d.EnableControls();
        QCOMPARE(resets.count(), 1);
        d.EnableControls(); // below zero is ignored
        QCOMPARE(resets.count(), 1);
    }

    void deletingAProjectOrFileRemovesItsRows()
    {
        // Plain SQL, past the datasets, so it is the store's own schema that must remove the
        // dependent rows. The project gets id 1 and the files ids 1 and 2.
        m_dm->RunCommand("insert into ProductsList (ProductName) values ('p')");
        m_dm->RunCommand("insert into Search (ProductID, FileExt) values (1, '*.php')");
        m_dm->RunCommand("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '/x/')");
        m_dm->RunCommand("insert into FileName (ProductID, FileName, FilePath) values (1, 'b.php', '/x/')");
        m_dm->RunCommand(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (1, 1, 't', 's', '')");
        m_dm->RunCommand(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (1, 2, 'u', 'v', '')");
        m_dm->RunCommand("delete from FileName where id=1");
        // Deleting file 1 takes its phrase t with it and leaves u, which belongs to file 2.
        QCOMPARE(Count(*m_dm, "select count(*) from WordsList"), 1);
        // The project takes its search, the remaining file and that file's phrase, so the removal
        // reaches through more than one level.
        m_dm->RunCommand("delete from ProductsList where id=1");
        QCOMPARE(Count(*m_dm, "select count(*) from Search"), 0);
        QCOMPARE(Count(*m_dm, "select count(*) from FileName"), 0);
        QCOMPARE(Count(*m_dm, "select count(*) from WordsList"), 0);
    }

    void viewListsEveryPhraseWithItsFileName()
    {
        m_dm->RunCommand("insert into ProductsList (ProductName) values ('p')");
        m_dm->RunCommand("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '/x/')");
        m_dm->RunCommand("insert into WordsList (ProductID, FileNameID, Token) values (1, 1, 't')");
        // A NULL file is allowed by the foreign key, unlike the number of a file that does not
        // exist.
        m_dm->RunCommand("insert into WordsList (ProductID, FileNameID, Token) values (1, null, 'orphan')");
        Dataset view("View", m_dm->Conn);
        view.SetSQL("select * from vwWordsList order by id");
        view.Open();
        // The names are compared in order, so moving or adding a column in the view shows up here.
        QCOMPARE(view.FieldNames(), QStringList({"id", "ProductID", "FileNameID", "Token", "SrcWord", "DstWord",
                                                 "FileName", "State", "Obsolete", "PrevSrcWord", "Changes"}));
        QCOMPARE(view.RecordCount(), 2);
        QCOMPARE(view.FieldAsString("FileName"), QString("a.php"));
        view.Next();
        QCOMPARE(view.FieldAsString("Token"), QString("orphan"));
        // The phrase without a file is still listed, and its missing file name reads as an empty
        // text.
        QCOMPARE(view.FieldAsString("FileName"), QString());
    }

    void freshDatabaseHasEveryTable()
    {
        const QString path = StoreLocation(m_dir.filePath("fresh.db"));
        {
            TDM dm;
            dm.Connect(path);
            // Empty tables are fine; a missing one makes Count return -1 and fails with the
            // table's name as the message.
            for (const char *table : {"ProductsList", "RegExpr", "Search", "FileName", "WordsList", "vwWordsList"})
                QVERIFY2(Count(dm, QString("select count(*) from %1").arg(table)) >= 0, table);
            QCOMPARE(DialectOf(dm.Conn).StoredVersion(dm.Conn), CurrentSchemaVersion());
            // A phrase of a file that is not there is refused.
            QVERIFY(!ErrorOf([&] {
                         dm.RunCommand(
                             "insert into WordsList (ProductID, FileNameID, SrcWord) values (12345, 54321, 'x')");
                     }).isEmpty());
        }
        QVERIFY(lexifold::test::OnPostgres() || QFile::exists(path));
    }

    void olderFileIsUpgradedInPlace()
    {
        const QString path = StoreLocation(m_dir.filePath("old.db"));
        {
            // A file as the first released schema wrote it, with rows in it.
            QSqlDatabase db = AddDatabase(path, "old");
            QVERIFY(db.open());
            // The second argument stops the schema at that version, which leaves the later steps
            // for Connect to take.
            EnsureSchema(db, 1);
            QSqlQuery q(db);
            QVERIFY(q.exec("insert into ProductsList (ProductName) values ('kept')"));
            QVERIFY(q.exec("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '')"));
            db.close();
        }
        // The query and the connection object ended with the block above, as removeDatabase
        // requires.
        QSqlDatabase::removeDatabase("old");
        TDM dm;
        dm.Connect(path);
        QCOMPARE(DialectOf(dm.Conn).StoredVersion(dm.Conn), CurrentSchemaVersion());
        dm.ProductsList.Open();
        QCOMPARE(dm.ProductsList.FieldAsString("ProductName"), QString("kept"));
        QVERIFY(dm.ProductsList.HasField("Encoding"));
        // Nothing here opens FileName, so it must have come open along with the data module's
        // other datasets, standing on the file of the first project.
        QCOMPARE(dm.FileName.FieldAsString("FileName"), QString("a.php"));
    }

    // An upgrade mends the library's key=value row only where the user left it as it was
    // stored, and adds the either-quotes PHP row either way.
    void libraryRowsAreMendedOnlyWhereUnchanged_data()
    {
        // clang-format off
        QTest::addColumn<QString>("userEdit"); // a statement run on the old file; "" for none
        QTest::addColumn<bool>("mended");
        QTest::newRow("as stored") << "" << true;
        QTest::newRow("description changed") << "update RegExpr set Description='mine' where id=4" << false;
        // A single blank added at the end is enough for the row to count as the user's own.
        QTest::newRow("expression changed") << "update RegExpr set RegExpr=RegExpr || ' ' where id=4" << false;
        // clang-format on
    }
    void libraryRowsAreMendedOnlyWhereUnchanged()
    {
        QFETCH(QString, userEdit);
        QFETCH(bool, mended);
        // The name of the data row keeps the stores of the three cases apart, since they share the
        // directory.
        const QString path = StoreLocation(m_dir.filePath(QString("library-%1.db").arg(QTest::currentDataTag())));
        QString before;
        {
            // A file as the schema with the first library left it.
            QSqlDatabase db = AddDatabase(path, "library");
            QVERIFY(db.open());
            EnsureSchema(db, 3);
            QSqlQuery q(db);
            QVERIFY(userEdit.isEmpty() || q.exec(userEdit));
            // The three columns are joined into one text, so a change in any of them shows in a
            // single comparison.
            QVERIFY(q.exec("select RegExprName || '|' || RegExpr || '|' || Description from RegExpr where id=4")
                    && q.next());
            before = q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase("library");
        TDM dm;
        dm.Connect(path);
        QSqlQuery q(dm.Conn);
        QVERIFY(q.exec("select RegExprName || '|' || RegExpr || '|' || Description from RegExpr where id=4")
                && q.next());
        const QString after = q.value(0).toString();
        QCOMPARE(after != before, mended);
        // The name is the part before the first bar and is the same in all three cases. The later
        // parts could not be cut out this way, as an expression may contain bars itself.
        QCOMPARE(after.section('|', 0, 0), QString("Key=value lines (.properties, .ini)"));
        if (mended)
            QVERIFY2(after.contains("\\(?:\\r\\n|.|\\Z)"), qPrintable(after));
        // Exactly one: the new row arrives whether or not the user had changed the other, and is
        // not added twice.
        QCOMPARE(Count(dm, "select count(*) from RegExpr where RegExprName='PHP array, either quotes'"), 1);
    }

    // A listener of the removal may read the current record; a cancelled insert at the end
    // leaves a row that exists, as a delete does (removalIsToldWithAnExistingCurrentRow).
    void cancelledInsertIsHeardWithAnExistingCurrentRow()
    {
        AddExpressions({"a", "b"});
        Dataset &d = m_dm->RegExpr;
        d.Open();
        // The new row goes to index 2, past a and b. Once it is cancelled the last index is 1, so
        // the listener must find row 1, which is b.
        d.Append();
        QStringList heard;
        connect(&d, &Dataset::RowRemoved, this,
                [&] { heard << QString::number(d.CurrentRow()) + ":" + d.FieldAsString("RegExprName"); });
        d.Cancel();
        QCOMPARE(heard, QStringList{"1:b"});
    }

    // Each row combines what the transaction does when left by an error with how the command ends,
    // and gives the rows that remain, the error that reaches the caller and the text left in the
    // view.
    void transactionEnds_data()
    {
        // clang-format off
        QTest::addColumn<Transaction::OnError>("onError");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("soFar"); // 400 rows committed so far before the 400 of the table
        QTest::addColumn<int>("stored");
        // The error raised and the message line; "FILE: *" is the database file's name and
        // whatever the driver said.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        const auto keep = Transaction::OnError::Keep;
        const auto rollBack = Transaction::OnError::RollBack;
        // The asterisk stands for any text; the parts around it have to match exactly.
        const QString full = "FILE: * (nothing the command changed was stored)";
        QTest::newRow("commit") << keep << Ending::Commit << false << 400 << "<no error>" << "";
        // When the commit itself fails, Keep and RollBack end alike: nothing is stored and the
        // error is raised.
        QTest::newRow("commit fails, keep") << keep << Ending::CommitFails << false << 0 << full << "";
        QTest::newRow("commit fails, roll back") << rollBack << Ending::CommitFails << false << 0 << full << "";
        // Leaving by an error under Keep commits the 400 rows written until then, while the
        // command's own error still goes to the caller.
        QTest::newRow("error, keep") << keep << Ending::Error << false << 400 << "the command failed" << "";
        QTest::newRow("error, roll back") << rollBack << Ending::Error << false << 0 << "the command failed" << "";
        // The command's own error is raised; the failed commit is not kept quiet either.
        QTest::newRow("error, keep, commit fails") << keep << Ending::ErrorAndCommitFails << false << 0 << "the command failed" << full;
        // Under RollBack no commit is tried, so the obstacle to it is never met and there is no
        // message.
        QTest::newRow("error, roll back, no commit") << rollBack << Ending::ErrorAndCommitFails << false << 0 << "the command failed" << "";
        // A command that committed 400 rows so far and wrote 400 more: only these can be lost.
        const QString since = "FILE: * (what the command changed since its last commit was not stored)";
        // Both halves are stored: 400 by CommitSoFar and 400 by the final Commit.
        QTest::newRow("so far, commit") << keep << Ending::Commit << true << 800 << "<no error>" << "";
        QTest::newRow("so far, commit fails") << rollBack << Ending::CommitFails << true << 400 << since << "";
        QTest::newRow("so far, error, roll back") << rollBack << Ending::Error << true << 400 << "the command failed" << "";
        QTest::newRow("so far, error, keep, commit fails") << keep << Ending::ErrorAndCommitFails << true << 400 << "the command failed" << since;
        // clang-format on
    }
    void transactionEnds()
    {
        QFETCH(Transaction::OnError, onError);
        QFETCH(Ending, ending);
        QFETCH(bool, soFar);
        QFETCH(int, stored);
        QFETCH(QString, error);
        QFETCH(QString, message);
        const QString file = DatabaseFileName(m_dm->Conn) + ": ";
        // Emptied so that the text compared below can only come from this transaction.
        m_dm->OwnView.Message.clear();
        // Declared outside the lambda so that it outlives the transaction in there. After an error
        // under Keep the commit takes place while the transaction is being destroyed, and the
        // limit must still hold then.
        std::optional<TFileSizeLimit> limit;
        // A server's commit fails where a deferred constraint is broken when it comes.
        const bool server = lexifold::test::OnPostgres();
        if (server)
            QVERIFY(QSqlQuery(m_dm->Conn)
                        .exec("create table Deferred (id integer, RegExprID integer references RegExpr(id) deferrable "
                              "initially deferred)"));
        const QString raised = ErrorOf([&] {
            Transaction transaction(*m_dm, onError);
            // More than a few pages, so the commit must write past the limit.
            for (int i = soFar ? -400 : 0; i < 400; ++i) {
                // With soFar the loop starts at -400, so 400 rows have been written when it
                // reaches 0, and 400 follow.
                if (soFar && i == 0)
                    transaction.CommitSoFar();
                // 400 rows of 500 characters are at least 200,000 bytes, far more than the 16,384
                // the limit allows.
                m_dm->RunCommand("insert into RegExpr (RegExprName, RegExpr) values (?, ?)",
                                 {QString::number(i), QString(500, 'x')});
            }
            if ((ending == Ending::CommitFails || ending == Ending::ErrorAndCommitFails) && server)
                m_dm->RunCommand("insert into Deferred (RegExprID) values (-1)");
            else if (ending == Ending::CommitFails || ending == Ending::ErrorAndCommitFails)
                limit.emplace(16 * 1024);
            // Thrown while the transaction is alive, so its destructor decides between keeping and
            // rolling back.
            if (ending == Ending::Error || ending == Ending::ErrorAndCommitFails)
                throw Error("the command failed");
            transaction.Commit();
        });
        // Lifted before the checks, because the insert further down has to be able to write to the
        // file.
        limit.reset();
        // Puts the real file name in place of "FILE: " and compares. Without an asterisk the texts
        // must be equal; with one, the part before it must start the actual text and the part
        // after it must end it, whatever the driver said in between.
        const auto matches = [&](const QString &actual, QString expected) {
            expected.replace("FILE: ", file);
            const QStringList parts = expected.split('*');
            return parts.size() == 1 ? actual == expected : actual.startsWith(parts[0]) && actual.endsWith(parts[1]);
        };
        QVERIFY2(matches(raised, error), qPrintable(raised));
        QVERIFY2(matches(m_dm->OwnView.Message, message), qPrintable(m_dm->OwnView.Message));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), stored);
        // The connection is left outside any transaction and still writes.
        m_dm->RunCommand("insert into RegExpr (RegExprName) values ('after')");
        // One more than the table's number, for the row just inserted. Were a transaction still
        // open, that row would not be committed and this would fail.
        QVERIFY(OutsideTransaction(stored + 1));
    }

    void innerTransactionJoinsTheOutermost()
    {
        const QString raised = ErrorOf([&] {
            Transaction outer(*m_dm, Transaction::OnError::RollBack);
            {
                Transaction inner(*m_dm, Transaction::OnError::Keep);
                m_dm->RunCommand("insert into RegExpr (RegExprName) values ('inner')");
                // Does not commit anything by itself: the row still depends on the outer
                // transaction. When that one is left by the error, its RollBack decides, in spite
                // of the inner Keep and the inner Commit.
                inner.Commit();
            }
            throw Error("the command failed");
        });
        QCOMPARE(raised, QString("the command failed"));
        QCOMPARE(Count(*m_dm, "select count(*) from RegExpr"), 0);
    }

    void fileThatIsNoDatabaseReportsTheDriverText()
    {
        LEXIFOLD_SQLITE_ONLY("a file's bytes");
        const QString path = m_dir.filePath("junk.db");
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // SQLite expects its own header at the start of a file, and these bytes are not that.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        TDM dm;
        // The file's name and the store's own text, without Qt's "Unable to ..." after it.
        QCOMPARE(ErrorOf([&] { dm.Connect(path); }), path + ": file is not a database");
        // The failed attempt must not leave the data module looking connected.
        QVERIFY(!dm.Connected());
    }

    void secondWriterIsNamed()
    {
        LEXIFOLD_SQLITE_ONLY("a file's lock");
        const QString path = m_dm->Conn.databaseName();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            // An immediate transaction takes the write lock at once, so the other connection is
            // the writer before m_dm tries.
            QVERIFY(q.exec("begin immediate"));
            QVERIFY(q.exec("insert into RegExpr (RegExprName) values ('other')"));
            QCOMPARE(
                ErrorOf([&] { m_dm->RunCommand("insert into RegExpr (RegExprName) values ('mine')"); }),
                path + ": database is locked: another Lexifold process is writing it; try again when it has finished");
            // Releases the lock and drops the other connection's row. The block then ends the
            // query and the connection before removeDatabase.
            QVERIFY(q.exec("rollback"));
        }
        QSqlDatabase::removeDatabase("other");
    }
};

// Provides a main without a GUI, which is enough because the models and the proxy belong to Qt
// Core. The moc file is included below because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(tst_Data)
#include "tst_data.moc"
