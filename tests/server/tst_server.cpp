// The store on a PostgreSQL server as a team uses it: clients at once, a client killed, the
// server stopped under a client, a user who may only read, a password, and copy-store between
// a file and the server. Every client but the one under test is the real command line.

#include "PgCluster.h"
#include "TestSupport.h"
#include "data/DatabaseLocation.h"
#include "data/Transaction.h"
#include "data/datamodule.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace lexifold;
using lexifold::test::ErrorOf;
using lexifold::test::TPgCluster;

namespace {

struct Result {
    int status;
    QString out;
    QString err;
};

const QString kAnotherClient = "another client is changing the same rows; try again when it has finished";

} // namespace

class tst_Server : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_database; // this test's database on the server
    QString m_store;    // its address

    TPgCluster &Cluster() { return TPgCluster::Shared(); }
    QString Path(const QString &name) const { return m_dir->filePath(name); }

    static QProcessEnvironment Environment(const QStringList &settings = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PGPASSWORD");
        env.insert("PGPASSFILE", "/nonexistent");
        env.insert("LANGUAGE", "en");
        for (const QString &setting : settings)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        return env;
    }
    void Start(QProcess &process, const QStringList &args, const QString &database, const QStringList &env = {})
    {
        process.setProcessEnvironment(Environment(env));
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(LEXIFOLD_CLI),
                      QStringList{"--database", database.isEmpty() ? m_store : database} + args);
    }
    static Result Finish(QProcess &process)
    {
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return {-1, {}, "timed out"};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    Result Cli(const QStringList &args, const QString &database = {}, const QStringList &env = {})
    {
        QProcess process;
        Start(process, args, database, env);
        return Finish(process);
    }
    QString Ok(const QStringList &args, const QString &database = {})
    {
        const Result r = Cli(args, database);
        if (r.status != 0)
            qWarning() << args << r.status << r.err;
        return r.status == 0 ? r.out : QStringLiteral("<failed: %1>").arg(r.err);
    }
    // What the server holds, as the superuser sees it from a session of its own.
    QString Server(const QString &sql) { return Cluster().Sql(sql, m_database); }

    // A project "Demo" of `files` files with `phrases` phrases each, scanned and perhaps extracted.
    void MakeProject(int files, int phrases, bool extract, const QString &database = {})
    {
        for (int f = 0; f < files; ++f) {
            QByteArray text;
            for (int p = 0; p < phrases; ++p)
                text += QStringLiteral("k%1_%2=Phrase number %2 of file %1;\n").arg(f).arg(p).toUtf8();
            test::WriteFile(Path(QStringLiteral("src/f%1.txt").arg(f)), text);
        }
        const QString expression = Ok({"expression", "add", "pairs", "(\\w+)=([^;\\n]*);"}, database).trimmed();
        Ok({"project", "add", "Demo", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.txt", "--expression",
            expression},
           database);
        Ok({"scan", "Demo"}, database);
        if (extract)
            Ok({"extract", "Demo"}, database);
    }

    // Waits until the server has a client (other than the asking one) of this database for
    // which the condition on pg_stat_activity holds, or none at all with `none`.
    bool WaitForClients(const QString &condition, bool none = false)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const QString count = Server("select count(*) from pg_stat_activity where datname = current_database()"
                                         " and pid <> pg_backend_pid() and "
                                         + condition);
            if ((count == "0") == none)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_PG_CLUSTER(); }
    void init()
    {
        QVERIFY2(Cluster().Start(), qPrintable(Cluster().Problem()));
        m_dir = std::make_unique<QTemporaryDir>();
        m_database = TPgCluster::DatabaseName(QTest::currentTestFunction());
        m_store = Cluster().CreateDatabase(QTest::currentTestFunction());
    }
    void cleanup() { m_dir.reset(); }

    // A bulk command locks only the rows it changes: a translator holding another row in an
    // open transaction does not hold it up, and both writes land.
    void bulkCommandPassesRowsAnotherClientHolds()
    {
        MakeProject(1, 200, true);
        Ok({"set-translation", "1", "Eins"});
        TDM translator;
        translator.Connect(m_store);
        Transaction posting(translator, Transaction::OnError::RollBack);
        translator.RunCommand("update WordsList set DstWord = ? where id = 1", {"Eins!"});
        const Result fill = Cli({"fill-gaps", "Demo"}, {}, {"PGOPTIONS=-c lock_timeout=3000"});
        QVERIFY2(fill.status == 0, qPrintable(fill.err));
        posting.Commit();
        QCOMPARE(Server("select DstWord from WordsList where id = 1"), QString("Eins!"));
        QCOMPARE(Server("select count(*) from WordsList where DstWord = SrcWord"), QString("199"));
    }

    // A row another client holds longer than the command waits: the command fails plainly,
    // stores nothing of its own, and succeeds when tried again.
    void bulkCommandOnAHeldRowSaysTryAgain()
    {
        MakeProject(1, 50, true);
        TDM translator;
        translator.Connect(m_store);
        {
            Transaction posting(translator, Transaction::OnError::RollBack);
            translator.RunCommand("update WordsList set DstWord = ?, State = 2 where id = 2", {"Zwei"});
            const Result fill = Cli({"fill-gaps", "Demo"}, {}, {"PGOPTIONS=-c lock_timeout=500"});
            QCOMPARE(fill.status, 2);
            QVERIFY2(fill.err.contains(kAnotherClient), qPrintable(fill.err));
            QVERIFY2(fill.err.contains(ShownLocation(m_store)), qPrintable(fill.err));
            QCOMPARE(Server("select count(*) from WordsList where DstWord = SrcWord"), QString("0"));
            posting.Commit();
        }
        QCOMPARE(Ok({"fill-gaps", "Demo"}), QString("49\n"));
        QCOMPARE(Server("select DstWord from WordsList where id = 2"), QString("Zwei"));
        QCOMPARE(Server("select count(*) from WordsList where DstWord = SrcWord"), QString("49"));
    }

    // A client killed while its command writes: the server rolls its transaction back and
    // holds no lock of it.
    void clientKilledMidCommandLeavesNothing()
    {
        MakeProject(4, 3000, false);
        QProcess extract;
        Start(extract, {"extract", "Demo"}, {});
        QVERIFY(WaitForClients("backend_xid is not null"));
        extract.kill();
        extract.waitForFinished();
        QVERIFY(WaitForClients("true", true));
        QCOMPARE(Server("select count(*) from WordsList"), QString("0"));
        QVERIFY(Ok({"extract", "Demo"}).startsWith("<failed") == false);
        QCOMPARE(Server("select count(*) from WordsList"), QString("12000"));
    }

    // The server stops while a client's command writes: the command fails with a clear error,
    // and the server, started again, holds nothing of it.
    void serverStoppedUnderARunningClient()
    {
        MakeProject(4, 3000, false);
        QProcess extract;
        Start(extract, {"extract", "Demo"}, {});
        QVERIFY(WaitForClients("backend_xid is not null"));
        Cluster().Stop();
        const Result r = Finish(extract);
        QVERIFY(Cluster().Start());
        QCOMPARE(r.status, 2);
        const QString last = r.err.trimmed().section('\n', -1);
        QVERIFY2(last.startsWith("lexifold-cli: " + ShownLocation(m_store) + ": "), qPrintable(r.err));
        QVERIFY2(last.contains("the connection to the server was lost"), qPrintable(r.err));
        QCOMPARE(Server("select count(*) from WordsList"), QString("0"));
    }

    // A user who may only read: listings work, a write is refused with the server's text.
    void userWithoutWriteRights()
    {
        MakeProject(1, 5, true);
        Ok({"set-translation", "1", "Eins"});
        Server("create role reader login");
        Server("grant select on all tables in schema public to reader");
        const QString reader = Cluster().Uri(m_database, "reader");
        const Result phrases = Cli({"phrases", "Demo"}, reader);
        QVERIFY2(phrases.status == 0, qPrintable(phrases.err));
        QCOMPARE(phrases.out.count("Phrase number"), 5);
        const Result write = Cli({"set-translation", "1", "Uno"}, reader);
        QCOMPARE(write.status, 2);
        QVERIFY2(write.err.contains("permission denied for table wordslist"), qPrintable(write.err));
        QCOMPARE(Server("select DstWord from WordsList where id = 1"), QString("Eins"));
    }

    // A password comes from libpq's means or the window's question, and no message shows it.
    void passwordIsTakenButNeverShown()
    {
        MakeProject(1, 2, true);
        Server("create role typist login password 'S3cret-pw' in role password_users");
        Server("grant select on all tables in schema public to typist");
        const QString uri = Cluster().Uri(m_database, "typist");
        qputenv("PGPASSFILE", "/nonexistent");
        qunsetenv("PGPASSWORD");
        TDM dm;
        const QString none = ErrorOf([&] { dm.Connect(uri); });
        QVERIFY2(AsksForPassword(none) && none.startsWith(ShownLocation(uri) + ": "), qPrintable(none));
        const QString wrong = ErrorOf([&] { dm.Connect(uri, "wr0ng-pw"); });
        QVERIFY2(AsksForPassword(wrong) && !wrong.contains("wr0ng-pw"), qPrintable(wrong));
        QCOMPARE(ErrorOf([&] { dm.Connect(uri, "S3cret-pw"); }), QString("<no error>"));
        QVERIFY(dm.Connected());
        dm.Disconnect();

        QCOMPARE(Cli({"project", "list"}, uri, {"PGPASSWORD=S3cret-pw"}).status, 0);
        const Result badEnv = Cli({"project", "list"}, uri, {"PGPASSWORD=wr0ng-pw"});
        QCOMPARE(badEnv.status, 2);
        QVERIFY2(badEnv.err.contains("password authentication failed") && !badEnv.err.contains("wr0ng-pw"),
                 qPrintable(badEnv.err));
        // A password written into the address is refused, and not repeated.
        QString inAddress = uri;
        inAddress.replace("typist@", "typist:S3cret-pw@");
        const Result refused = Cli({"project", "list"}, inAddress);
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains("a password does not belong in the address") && !refused.err.contains("S3cret"),
                 qPrintable(refused.err));
    }

    // copy-store moves every row from a file to the server and back; the listings, the
    // suggestions and the ids are the same on all three.
    void copyStoreBothWays()
    {
        const QString file = Path("team.db");
        MakeProject(2, 20, true, file);
        Ok({"set-translation", "1", "Satz Nummer 0 der Datei 0"}, file);
        Ok({"set-translation", "3", "Satz Nummer 2 der Datei 0"}, file);
        Ok({"project", "set", "Demo", "--language", "de"}, file);
        const QString copied = Ok({"copy-store", file, m_store}, Path("unused.db"));
        QVERIFY2(copied.contains("WordsList\t40\n") && copied.contains("ProductsList\t1\n"), qPrintable(copied));
        const QString back = Path("back.db");
        Ok({"copy-store", m_store, back}, Path("unused.db"));
        const QList<QStringList> listings = {{"project", "list"}, {"expression", "list"}, {"files", "Demo"},
                                             {"phrases", "Demo"}, {"stats", "Demo"},      {"suggest", "2"}};
        for (const QStringList &listing : listings) {
            const QString original = Ok(listing, file);
            QVERIFY2(!original.startsWith("<failed"), qPrintable(original));
            QCOMPARE(Ok(listing, m_store), original);
            QCOMPARE(Ok(listing, back), original);
        }
        QVERIFY2(Ok({"suggest", "2"}, m_store).contains("Satz Nummer"), "the server's memory finds the translations");
        // The server numbers new rows past the copied ones.
        QCOMPARE(Ok({"project", "add", "Second"}), QString("2\n"));
        // A store that holds projects is not copied into.
        const Result again = Cli({"copy-store", file, m_store}, Path("unused.db"));
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains("already holds projects"), qPrintable(again.err));
    }
};

QTEST_GUILESS_MAIN(tst_Server)
#include "tst_server.moc"
