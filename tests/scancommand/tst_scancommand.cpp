#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/ScanCommand.h"
#include "data/SqliteHandle.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace lexifold;
using lexifold::test::ErrorOf;

// A view whose progress bar looks at the store through a connection of its own while a scan
// writes: how many rows each folder has there, look by look.
class TWatchingView : public TPlainView {
public:
    TWatchingView(const QString &store, int filesPerFolder) : m_filesPerFolder(filesPerFolder)
    {
        m_reader.Connect(store);
    }
    void SetProgress(int value) override
    {
        TPlainView::SetProgress(value);
        if (++m_calls % 1000 != 0)
            return;
        QSqlQuery q(m_reader.Conn);
        QVERIFY(q.exec("select FilePath, count(*) from FileName group by FilePath"));
        int whole = 0;
        while (q.next()) {
            if (q.value(1).toInt() == m_filesPerFolder)
                ++whole;
            else
                HalfFolders << QString("%1: %2 rows").arg(q.value(0).toString(), q.value(1).toString());
        }
        WholeSeen << whole;
    }

    QStringList HalfFolders;
    QList<int> WholeSeen; // whole folders seen, look by look

private:
    TDM m_reader;
    const int m_filesPerFolder;
    int m_calls = 0;
};

// Deletes every project through a connection of its own when the scan's connection begins a
// transaction that takes the write lock at once (a group's after the one committed), once.
struct TDeleteAtNextGroup {
    QByteArray Store;
    bool Done = false;
    int Deleted = SQLITE_ERROR; // the delete's result

    static int Statement(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<TDeleteAtNextGroup *>(context);
        if (self->Done || qstrcmp(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)), "begin immediate") != 0)
            return 0;
        self->Done = true;
        sqlite3 *other = nullptr;
        if (sqlite3_open_v2(self->Store.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            self->Deleted = sqlite3_exec(other, "pragma foreign_keys = on; delete from ProductsList", nullptr, nullptr,
                                         nullptr);
        sqlite3_close(other);
        return 0;
    }
};

// The statements run on a connection, each with whether a thread other than the test's ran
// it. That other thread's statements take a millisecond more each, so that it falls behind
// the thread that hands it rows.
struct TStatementThreads {
    const std::thread::id Test = std::this_thread::get_id();
    std::mutex Mutex;
    QList<std::pair<bool, QString>> Run;

    static int Statement(unsigned, void *context, void *statement, void *)
    {
        auto *self = static_cast<TStatementThreads *>(context);
        const bool other = std::this_thread::get_id() != self->Test;
        {
            const std::lock_guard lock(self->Mutex);
            self->Run.append({other, QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))});
        }
        if (other)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
};

// The Scan command against a real database file and a small source tree.
class tst_ScanCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TWindowState> m_state;
    QString m_src;

    TDM &DM() { return m_state->DM; }
    TPlainView &View() { return m_state->DM.OwnView; }
    void Touch(const QString &relative)
    {
        const QString path = m_src + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList Rows()
    {
        QStringList rows;
        QSqlQuery q(DM().Conn);
        q.exec("select FilePath, FileName from FileName order by FilePath, FileName");
        while (q.next())
            rows << q.value(0).toString().mid(m_src.size()) + q.value(1).toString();
        return rows;
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_src = m_dir->filePath("src");
        m_state = std::make_unique<TWindowState>();
        DM().Connect(lexifold::test::StoreLocation(m_dir->filePath("scan.db")));
        DM().RunCommand("insert into ProductsList (ProductName, SrcPath) values ('p', ?)", {m_src});
        Touch("a.php");
        Touch("B.PHP");
        Touch("notes.txt");
        Touch("sub/c.php");
        Touch("sub/deeper/d.php");
        DM().ProductsList.Open();
        View().Mask = "*.php";
    }
    void cleanup()
    {
        m_state.reset();
        m_dir.reset();
    }

    void addsOneRowPerReportedEntry()
    {
        const TScanResult result = ScanFiles(*m_state);
        QCOMPARE(Rows(), QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"}));
        QCOMPARE(result.FilesAdded, 4);
        QCOMPARE(result.FoldersAdded, 0);
        QVERIFY(result.FailedFolder.isEmpty());
        QCOMPARE(View().Message, QString("Scan: 4 files and 0 folders added"));
        QCOMPARE(DM().FileName.RecordCount(), 4);
    }

    // Everything a scan leaves that the user or the cascade can see, as lines: the stored rows,
    // the file list's rows and current row, the phrase list, the views and the counts.

    // Every stored file row, in id order, as the outcome lists compare them.
    static QStringList StoredFileRows(TDM &dm)
    {
        QStringList rows;
        QSqlQuery q(dm.Conn);
        q.exec("select id, ProductID, FileName, FilePath from FileName order by id");
        while (q.next())
            rows << QString("stored %1 %2 %3 %4")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return rows;
    }
    QStringList ScanOutcome(bool bulk, const QString &database, const QString &mask, unsigned options)
    {
        TWindowState state;
        TDM &dm = state.DM;
        dm.BulkWrites = bulk;
        dm.Connect(lexifold::test::StoreLocation(m_dir->filePath(database)));
        const qint64 other = dm.RunCommand("insert into ProductsList (ProductName) values ('other')").toLongLong();
        dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, 'o.php', '')", {other});
        dm.RunCommand("insert into ProductsList (ProductName, SrcPath) values ('p', ?)", {m_src});
        dm.ProductsList.Open();
        dm.ProductsList.Last();
        dm.OwnView.Mask = mask;
        dm.OwnView.Options = options;
        int scrolls = 0;
        dm.WordsList.AfterScroll = [&](Dataset &) { ++scrolls; };
        QStringList outcome;
        for (int run = 0; run < 2; ++run) {
            const TScanResult result = ScanFiles(state);
            outcome << QString("scan %1: %2 files, %3 folders, %4")
                           .arg(run)
                           .arg(result.FilesAdded)
                           .arg(result.FoldersAdded)
                           .arg(dm.OwnView.Message);
            Dataset &files = dm.FileName;
            for (int row = 0; row < files.RecordCount(); ++row) {
                QStringList values;
                for (int column = 0; column < files.FieldNames().size(); ++column)
                    values << files.FieldNames()[column] + "=" + files.Value(row, column).toString();
                outcome << "listed " + values.join(' ');
            }
            outcome << QString("current file row %1 of %2, state %3")
                           .arg(files.CurrentRow())
                           .arg(files.RecordCount())
                           .arg(int(files.GetState()));
            outcome << QString("phrase list open %1, scrolls %2, source '%3'")
                           .arg(dm.WordsList.IsOpen())
                           .arg(scrolls)
                           .arg(dm.OwnView.Source);
            Touch("sub/later.php");
            Touch("sub/later-folder/x.txt");
        }
        return outcome + StoredFileRows(dm);
    }

    void bulkAndDatasetPathsAgree_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mask");
        QTest::addColumn<unsigned>("options");
        QTest::newRow("files in every folder") << "*.php" << 127u;
        QTest::newRow("folders as rows too") << "*.*" << 127u;
        QTest::newRow("top folder only") << "*" << (127u & ~1u);
        // clang-format on
    }
    // Rows written in bulk leave the store, the file list and the cascade as posting each
    // row through the file list does.
    void bulkAndDatasetPathsAgree()
    {
        QFETCH(QString, mask);
        QFETCH(unsigned, options);
        const QStringList posted = ScanOutcome(false, "posted.db", mask, options);
        QDir(m_src + "/sub").removeRecursively();
        Touch("sub/c.php");
        Touch("sub/deeper/d.php");
        const QStringList bulk = ScanOutcome(true, "bulk.db", mask, options);
        QVERIFY(posted.filter("stored ").size() > 3);
        QCOMPARE(bulk, posted);
    }

    // What a scan that the store stops leaves: its error, the stored rows and the file list.
    QStringList RefusedOutcome(bool bulk, const QString &database)
    {
        TWindowState state;
        TDM &dm = state.DM;
        dm.BulkWrites = bulk;
        dm.Connect(lexifold::test::StoreLocation(m_dir->filePath(database)));
        // Two files of one name in two folders: the store refuses the second.
        QSqlQuery index(dm.Conn);
        if (!index.exec("create unique index OneFileOfAName on FileName (FileName)"))
            return {"no index: " + index.lastError().text()};
        dm.RunCommand("insert into ProductsList (ProductName, SrcPath) values ('p', ?)", {m_src});
        dm.ProductsList.Open();
        dm.OwnView.Mask = "*.php";
        // The store's text, without the location before it, which names each store.
        QStringList outcome{"error: " + ErrorOf([&] { ScanFiles(state); }).section(": ", 1)};
        // Posting leaves the refused row in the list, being inserted, as a failed post does;
        // the list's stored rows are what both ways must show.
        Dataset &files = dm.FileName;
        for (int row = 0; row < files.RecordCount(); ++row) {
            QStringList values;
            for (int column = 0; column < files.FieldNames().size(); ++column)
                values << files.FieldNames()[column] + "=" + files.Value(row, column).toString();
            if (!values.startsWith("id=0"))
                outcome << "listed " + values.join(' ');
        }
        return outcome + StoredFileRows(dm);
    }

    void refusedRowKeepsTheRowsBeforeIt_data()
    {
        // clang-format off
        QTest::addColumn<int>("many");        // files in one folder below the source
        QTest::addColumn<QString>("second");  // a second file of a name that is there already
        QTest::addColumn<int>("storedBefore");
        QTest::newRow("refused among the first rows") << 0 << "x/a.php" << 2;
        QTest::newRow("refused after hundreds of rows") << 600 << "x/y/many7.php" << 600;
        QTest::newRow("refused after a committed group") << 17000 << "x/y/many7.php" << 17000;
        // clang-format on
    }
    // Rows written in bulk while the folders are still listed stop at a refused row as posting
    // each row does: the same error, the rows before it stored and listed, none after it.
    void refusedRowKeepsTheRowsBeforeIt()
    {
        QFETCH(int, many);
        QFETCH(QString, second);
        QFETCH(int, storedBefore);
        for (int i = 0; i < many; ++i)
            Touch(QString("many/many%1.php").arg(i));
        Touch(second); // two levels down, listed after every folder one level down
        const QStringList posted = RefusedOutcome(false, "posted.db");
        const QStringList bulk = RefusedOutcome(true, "bulk.db");
        QVERIFY2(posted.first().contains("FileName.FileName")
                     || posted.first().contains("OneFileOfAName", Qt::CaseInsensitive),
                 qPrintable(posted.first()));
        // A server ends the whole transaction at a refused row: there nothing stays, either way.
        if (!lexifold::test::OnPostgres()) {
            QVERIFY(posted.filter("stored ").size() >= storedBefore);
            QCOMPARE(posted.filter("listed ").size(), posted.filter("stored ").size());
        }
        QCOMPARE(bulk, posted);
    }

    void projectDeletedMeanwhileIsNamed_data()
    {
        // clang-format off
        QTest::addColumn<bool>("bulk");
        QTest::newRow("in bulk") << true;
        QTest::newRow("posted") << false;
        // clang-format on
    }
    // A project another client deleted after the list was read is no parent for file rows: the
    // scan stops with the store's error, in bulk naming the project, and stores no row without
    // its project; the store checks rows again afterwards.
    void projectDeletedMeanwhileIsNamed()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        {
            QSqlDatabase other = lexifold::test::AddDatabase(lexifold::test::StoreLocation(m_dir->filePath("scan.db")),
                                                             "other");
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("delete from ProductsList"));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        const QString error = ErrorOf([&] { ScanFiles(*m_state); });
        QVERIFY2(error.contains("FOREIGN KEY") || error.contains("foreign key"), qPrintable(error));
        // The store's refusal of a posted row names no project.
        if (DM().WritesInBulk())
            QVERIFY2(error.contains("the project p "), qPrintable(error));
        QCOMPARE(Rows(), QStringList());
        if (lexifold::test::OnPostgres())
            return;
        QSqlQuery orphans(DM().Conn);
        QVERIFY(orphans.exec("pragma foreign_key_check"));
        QVERIFY(!orphans.next());
        int triggers = -1;
        int keys = -1;
        sqlite3_db_config(SqliteHandle(DM().Conn), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
        sqlite3_db_config(SqliteHandle(DM().Conn), SQLITE_DBCONFIG_ENABLE_FKEY, -1, &keys);
        QCOMPARE(triggers, 1);
        QCOMPARE(keys, 1);
    }

    // The source tree holds four folders of 5,500 files, a group's rows ending after the third.
    void FourFoldersOfAGroup()
    {
        QDir(m_src).removeRecursively();
        for (int folder = 0; folder < 4; ++folder) {
            QVERIFY(QDir().mkpath(QString("%1/f%2").arg(m_src).arg(folder)));
            for (int file = 0; file < 5500; ++file)
                QVERIFY(QFile(QString("%1/f%2/%3.php").arg(m_src).arg(folder).arg(file)).open(QIODevice::WriteOnly));
        }
    }

    // While the writer's thread writes the rows handed to it, this thread leaves the connection
    // alone; it takes it back for a group's commit only once the rows before are written.
    void connectionIsTheWritersWhileItWrites()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("a server's client writes its rows one by one, on its own thread");
        FourFoldersOfAGroup();
        sqlite3 *handle = SqliteHandle(DM().Conn);
        QVERIFY(handle);
        TStatementThreads statements;
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &TStatementThreads::Statement, &statements);
        const QString error = ErrorOf([&] { ScanFiles(*m_state); });
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        QCOMPARE(error, QString("<no error>"));
        QCOMPARE(Rows().size(), 4 * 5500);
        // The statements this thread ran between two of the writer's.
        QList<QStringList> between;
        QStringList mine;
        bool writerBegan = false;
        for (const auto &[writer, sql] : statements.Run) {
            if (!writer) {
                mine << sql;
                continue;
            }
            if (writerBegan && !mine.isEmpty())
                between << mine;
            writerBegan = true;
            mine.clear();
        }
        QVERIFY2(!between.isEmpty(), "no group was committed while the writer wrote");
        for (const QStringList &run : between)
            QVERIFY2(run.contains("COMMIT"), qPrintable(run.join(" | ")));
    }

    // Between one group's commit and the next one's write lock another client may delete the
    // project: the scan stops there naming it, and stores no file row without its project.
    void projectDeletedBetweenGroupsIsNamed()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("a server's client writes its rows one by one, in one transaction");
        FourFoldersOfAGroup();
        sqlite3 *handle = SqliteHandle(DM().Conn);
        QVERIFY(handle);
        TDeleteAtNextGroup deleter{sqlite3_db_filename(handle, "main")};
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &TDeleteAtNextGroup::Statement, &deleter);
        const QString error = ErrorOf([&] { ScanFiles(*m_state); });
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        QCOMPARE(deleter.Deleted, SQLITE_OK);
        QVERIFY2(error.contains("the project p is gone"), qPrintable(error));
        QCOMPARE(Rows(), QStringList());
        QSqlQuery orphans(DM().Conn);
        QVERIFY(orphans.exec("pragma foreign_key_check"));
        QVERIFY2(!orphans.next(), "a file row without its project");
    }

    void closedFileListReadsTheRowsWhenItOpens_data()
    {
        // clang-format off
        QTest::addColumn<bool>("bulk");
        QTest::newRow("in bulk") << true;
        QTest::newRow("posted") << false;
        // clang-format on
    }
    // A command that shows no file list (the command line's scan) closes it: the scan stores
    // the rows all the same, and the list shows them once it is opened.
    void closedFileListReadsTheRowsWhenItOpens()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        DM().FileName.Close();
        TScanResult result;
        QCOMPARE(ErrorOf([&] { result = ScanFiles(*m_state); }), QString("<no error>"));
        QCOMPARE(result.FilesAdded, 4);
        // Rows posted one by one go through the list, which opens for them; a server's store posts.
        QCOMPARE(DM().FileName.IsOpen(), !DM().WritesInBulk());
        DM().FileName.Open();
        QStringList listed;
        for (int row = 0; row < DM().FileName.RecordCount(); ++row)
            listed << DM().FileName.Value(row, DM().FileName.FieldNames().indexOf("FilePath"))
                              .toString()
                              .mid(m_src.size())
                          + DM().FileName.Value(row, DM().FileName.FieldNames().indexOf("FileName")).toString();
        listed.sort();
        QCOMPARE(listed, Rows());
        QCOMPARE(Rows(), QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"}));
    }

    void oneCpuWalksOneFolderAtATime_data()
    {
        // clang-format off
        QTest::addColumn<bool>("oneCpu");
        QTest::newRow("one CPU") << true;
        QTest::newRow("every CPU") << false;
        // clang-format on
    }
    // The walk lists ahead on a thread of its own only beside another CPU; either way it
    // stores the same rows.
    void oneCpuWalksOneFolderAtATime()
    {
        QFETCH(bool, oneCpu);
        cpu_set_t all;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        if (!oneCpu && CPU_COUNT(&all) < 2)
            QSKIP("this machine lets the test run on one CPU only");
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        if (oneCpu)
            QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        const auto restore = qScopeGuard([&] { sched_setaffinity(0, sizeof all, &all); });
        const TScanResult result = ScanFiles(*m_state);
        QCOMPARE(m_state->FileSearch.WalkAhead, !oneCpu);
        QCOMPARE(result.FilesAdded, 4);
        QCOMPARE(Rows(), QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"}));
    }

    // Another client reading while a long scan stores its rows sees each folder's rows all or
    // none; the folders done are committed in groups, so it sees them come.
    void otherClientsSeeWholeFoldersOnly()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("a server's client writes its rows one by one, in one transaction");
        QDir(m_src).removeRecursively();
        constexpr int kFolders = 24;
        constexpr int kFilesPerFolder = 1001; // rows of 50-row statements run across the folders
        for (int folder = 0; folder < kFolders; ++folder) {
            QVERIFY(QDir().mkpath(QString("%1/f%2").arg(m_src).arg(folder)));
            for (int file = 0; file < kFilesPerFolder; ++file)
                QVERIFY(QFile(QString("%1/f%2/%3.php").arg(m_src).arg(folder).arg(file)).open(QIODevice::WriteOnly));
        }
        TWatchingView watching(lexifold::test::StoreLocation(m_dir->filePath("scan.db")), kFilesPerFolder);
        watching.Mask = "*.php";
        {
            const TAttachedView attached(*m_state, watching);
            QCOMPARE(ScanFiles(*m_state).FilesAdded, kFolders * kFilesPerFolder);
        }
        QCOMPARE(watching.HalfFolders, QStringList());
        QVERIFY(!watching.WholeSeen.isEmpty());
        const auto some = [&](int whole) { return whole > 0 && whole < kFolders; };
        QVERIFY2(std::any_of(watching.WholeSeen.cbegin(), watching.WholeSeen.cend(), some),
                 "no group of folders was committed before the end");
        QCOMPARE(Rows().size(), kFolders * kFilesPerFolder);
    }

    void rescanAddsOnlyWhatIsNew()
    {
        ScanFiles(*m_state);
        Touch("sub/new.php");
        const TScanResult again = ScanFiles(*m_state);
        QCOMPARE(again.FilesAdded, 1);
        QCOMPARE(Rows().size(), 5);
        QCOMPARE(Rows().count("/sub/new.php"), 1);
    }

    void optionsAndFoldersAsRows()
    {
        View().Mask = "*.*";
        View().Options = 127 & ~1u; // without subfolders
        const TScanResult result = ScanFiles(*m_state);
        // "*.*" needs a dot in a file name, but reports every folder.
        QCOMPARE(Rows(), QStringList({"/B.PHP", "/a.php", "/notes.txt", "/sub"}));
        QCOMPARE(result.FoldersAdded, 1);
        QCOMPARE(View().Message, QString("Scan: 3 files and 1 folder added"));
    }

    // Translated copies saved below the source folder must not come back as sources.
    void destinationBelowTheSourceIsLeftOut_data()
    {
        // clang-format off
        QTest::addColumn<QString>("dst"); // "@src" stands for the source folder
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("files") << "@src/sub" << "*.php" << QStringList({"/B.PHP", "/a.php"});
        QTest::newRow("folder rows") << "@src/sub/" << "*.*" << QStringList({"/B.PHP", "/a.php", "/notes.txt"});
        QTest::newRow("deeper") << "@src/sub/deeper" << "*.php" << QStringList({"/B.PHP", "/a.php", "/sub/c.php"});
        QTest::newRow("by another name") << "@src/sub/../sub" << "*.php" << QStringList({"/B.PHP", "/a.php"});
        QTest::newRow("source itself") << "@src" << "*.php"
                                       << QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"});
        QTest::newRow("missing") << "@src/out" << "*.php"
                                 << QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"});
        // clang-format on
    }
    void destinationBelowTheSourceIsLeftOut()
    {
        QFETCH(QString, dst);
        QFETCH(QString, mask);
        QFETCH(QStringList, rows);
        DM().ProductsList.Edit();
        DM().ProductsList.SetFieldAsString("DstPath", dst.replace("@src", m_src));
        DM().ProductsList.Post();
        View().Mask = mask;
        ScanFiles(*m_state);
        QCOMPARE(Rows(), rows);
    }

    // The scan goes on past a name that is no valid text and says which it left out.
    void namesThatAreNoTextAreNamed()
    {
        // The name's byte E9 is Latin-1's "é", no UTF-8: no QString spells it, so it is made by bytes.
        const int fd = ::open((QFile::encodeName(m_src) + "/caf\xE9.php").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        const TScanResult result = ScanFiles(*m_state);
        QCOMPARE(Rows(), QStringList({"/B.PHP", "/a.php", "/sub/c.php", "/sub/deeper/d.php"}));
        QCOMPARE(result.SkippedNames, QStringList({m_src + "/caf\\xE9.php"}));
        QCOMPARE(View().Message, "Scan: 4 files and 0 folders added; skipped, for names that are no valid UTF-8: "
                                     + m_src + "/caf\\xE9.php");
    }

    void unpostedProjectWalksButStoresNothing()
    {
        DM().ProductsList.Insert();
        DM().ProductsList.SetFieldAsString("SrcPath", m_src);
        const TScanResult result = ScanFiles(*m_state);
        QCOMPARE(result.FilesAdded, 0);
        QCOMPARE(Rows(), QStringList());
    }

    void editedRecordTakesTheFirstEntry()
    {
        DM().RunCommand("insert into FileName (ProductID, FileName, FilePath) values (1, 'typed.php', '')");
        DM().ProductsList.First();
        DM().FileName.Edit();
        DM().FileName.SetFieldAsString("FileName", "being typed");
        View().Mask = "*.php"; // choosing the project again showed its (empty) stored mask
        ScanFiles(*m_state);
        QCOMPARE(Rows().size(), 4);
        QVERIFY(!Rows().contains("typed.php"));
    }

    void clearErrors()
    {
        View().Mask = "[a";
        QCOMPARE(ErrorOf([&] { ScanFiles(*m_state); }), QString("'[a' is an invalid mask at (3)"));
        QCOMPARE(Rows(), QStringList());
        DM().ProductsList.Edit();
        DM().ProductsList.SetFieldAsString("SrcPath", "");
        DM().ProductsList.Post();
        View().Mask = "*.php";
        QVERIFY(ErrorOf([&] { ScanFiles(*m_state); }).contains("no source folder"));
    }

    void missingRootIsNamed()
    {
        DM().ProductsList.Edit();
        DM().ProductsList.SetFieldAsString("SrcPath", m_dir->filePath("missing"));
        DM().ProductsList.Post();
        const TScanResult result = ScanFiles(*m_state);
        QCOMPARE(result.FailedFolder, m_dir->filePath("missing"));
        QCOMPARE(View().Message, "Scan: 0 files and 0 folders added; stopped at " + m_dir->filePath("missing")
                                     + ", which cannot be listed");
    }
};

QTEST_GUILESS_MAIN(tst_ScanCommand)
#include "tst_scancommand.moc"
