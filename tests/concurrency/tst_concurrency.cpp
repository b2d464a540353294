#include "Error.h"
#include "TestStore.h"
#include "WindowState.h"
#include "commands/Dictionary.h"
#include "commands/PhraseExchange.h"
#include "commands/PhraseStates.h"
#include "data/DatasetModel.h"
#include "data/EChangedElsewhere.h"
#include "data/PhraseState.h"
#include "data/Schema.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using lexifold::test::AddDatabase;
using lexifold::test::OnPostgres;
using lexifold::test::StoreLocation;

Q_DECLARE_METATYPE(lexifold::TChangeChoice)

// Several clients on one store: each a window state of its own over the same database, as two
// desktops (or a desktop and a script) are. A post over a row another client wrote since it
// was read is refused or resolved by the choice, never written over it unasked.
class tst_Concurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    // One client: the first project and its first file current, the first phrase current.
    // The user types a translation of "close" and, before it is posted, the other client posts
    // "open" and "close".
    static void TypeWhileTheyWrite(Dataset &words, Dataset &theirs)
    {
        QVERIFY(MoveToToken(words, "close"));
        words.Edit();
        words.SetFieldAsString("DstWord", "Schließen");
        QVERIFY(MoveToToken(theirs, "open"));
        EditAndPost(theirs, "DstWord", "Öffnen");
        QVERIFY(MoveToToken(theirs, "close"));
        EditAndPost(theirs, "DstWord", "Zumachen");
    }

    std::unique_ptr<TWindowState> OpenClient()
    {
        auto client = std::make_unique<TWindowState>();
        client->DM.Connect(m_path);
        client->DM.ProductsList.Open();
        return client;
    }
    QString Stored(TDM &dm, const QString &field, const QString &token)
    {
        QSqlQuery q = dm.Select(QStringLiteral("select %1 from WordsList where Token=?").arg(field), {token});
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    static bool MoveToToken(Dataset &words, const QString &token)
    {
        for (int row = 0; row < words.RecordCount(); ++row) {
            words.MoveTo(row);
            if (words.FieldAsString(QStringLiteral("Token")) == token)
                return true;
        }
        return false;
    }
    static void EditAndPost(Dataset &words, const QString &field, const QString &value)
    {
        words.Edit();
        words.SetFieldAsString(field, value);
        words.Post();
    }
    // The message of the refusal a post meets, with the two texts it carries.
    static QString Refusal(Dataset &words, const QString &field, const QString &value)
    {
        try {
            EditAndPost(words, field, value);
        } catch (const EChangedElsewhere &e) {
            return e.message() + QStringLiteral(" | theirs: ") + e.Theirs + QStringLiteral(" | yours: ") + e.Yours;
        } catch (const Error &e) {
            return QStringLiteral("other error: ") + e.message();
        }
        return QStringLiteral("<posted>");
    }
    struct Cli {
        int status = -1;
        QString out;
        QString err;
    };
    Cli RunCli(const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral(LEXIFOLD_CLI), QStringList{QStringLiteral("--database"), m_path} + args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = StoreLocation(m_dir->filePath(QStringLiteral("team.db")));
        TDM dm;
        dm.Connect(m_path);
        dm.RunCommand(QStringLiteral("insert into ProductsList (ProductName) values ('p')"));
        // No folder: the cascade lists the file's phrases without reading a script.
        dm.RunCommand(QStringLiteral("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '')"));
        for (const auto &[token, source, translation, state] : {std::tuple{"open", "Open", "", 0},
                                                                {"close", "Close", "", 0},
                                                                {"save", "Save", "Sichern", 2},
                                                                {"save2", "Save", "", 0}})
            dm.RunCommand(QStringLiteral("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State)"
                                         " values (1, 1, ?, ?, ?, ?)"),
                          {token, source, translation, state});
    }
    void cleanup() { m_dir.reset(); }

    // Two clients read the same phrase and both post it: the second post is refused, whatever
    // field either changed, and neither text is lost.
    void secondPostOfTheSamePhraseIsRefused_data()
    {
        // clang-format off
        QTest::addColumn<QString>("theirField");
        QTest::addColumn<QString>("theirValue");
        QTest::addColumn<QString>("myField");
        QTest::addColumn<QString>("myValue");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("myFieldStored");
        QTest::newRow("both translate") << "DstWord" << "Öffnen" << "DstWord" << "Aufmachen"
            << "Changed by someone else since you opened it (phrase 1) | theirs: Öffnen | yours: Aufmachen" << "Öffnen";
        QTest::newRow("they review, I translate") << "State" << "1" << "DstWord" << "Aufmachen"
            << "Changed by someone else since you opened it (phrase 1) | theirs:  | yours: Aufmachen" << "";
        QTest::newRow("they translate, I mend the source") << "DstWord" << "Öffnen" << "SrcWord" << "Open it"
            << "Changed by someone else since you opened it (phrase 1) | theirs: Öffnen | yours: " << "Open";
        // clang-format on
    }
    void secondPostOfTheSamePhraseIsRefused()
    {
        QFETCH(QString, theirField);
        QFETCH(QString, theirValue);
        QFETCH(QString, myField);
        QFETCH(QString, myValue);
        QFETCH(QString, refusal);
        QFETCH(QString, myFieldStored);
        auto mine = OpenClient();
        auto theirs = OpenClient();
        EditAndPost(theirs->DM.WordsList, theirField, theirValue);
        QCOMPARE(Refusal(mine->DM.WordsList, myField, myValue), refusal);
        QCOMPARE(Stored(mine->DM, theirField, "open"), theirValue);
        QCOMPARE(Stored(mine->DM, myField, "open"), myFieldStored);
        QCOMPARE(Stored(mine->DM, "Changes", "open"), QString("1"));
        // The refused text is still in the list that shows it.
        QCOMPARE(mine->DM.WordsList.FieldAsString(myField), myValue);
    }

    void postsOfDifferentPhrasesBothLand()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        EditAndPost(theirs->DM.WordsList, "DstWord", "Öffnen");
        QVERIFY(MoveToToken(mine->DM.WordsList, "close"));
        EditAndPost(mine->DM.WordsList, "DstWord", "Schließen");
        // Each client's next post of its own phrase goes through: its counter followed its write.
        EditAndPost(mine->DM.WordsList, "DstWord", "Zumachen");
        QCOMPARE(Stored(mine->DM, "DstWord", "open"), QString("Öffnen"));
        QCOMPARE(Stored(mine->DM, "DstWord", "close"), QString("Zumachen"));
        QCOMPARE(Stored(mine->DM, "Changes", "close"), QString("2"));
    }

    void choiceAfterARefusal_data()
    {
        // clang-format off
        QTest::addColumn<TChangeChoice>("choice");
        QTest::addColumn<QString>("stored");
        QTest::newRow("keep theirs") << TChangeChoice::KeepTheirs << "Öffnen";
        QTest::newRow("keep yours") << TChangeChoice::KeepYours << "Aufmachen";
        // clang-format on
    }
    void choiceAfterARefusal()
    {
        QFETCH(TChangeChoice, choice);
        QFETCH(QString, stored);
        auto mine = OpenClient();
        auto theirs = OpenClient();
        Dataset &their = theirs->DM.WordsList;
        their.Edit();
        their.SetFieldAsString("DstWord", "Öffnen");
        their.SetFieldAsString("Token", "open-menu");
        their.Post();
        QStringList asked;
        mine->DM.ChooseOnChange = [&](const EChangedElsewhere &change) {
            asked << change.Theirs + "|" + change.Yours;
            return choice;
        };
        Dataset &words = mine->DM.WordsList;
        EditAndPost(words, "DstWord", "Aufmachen");
        QCOMPARE(asked, QStringList{"Öffnen|Aufmachen"});
        QCOMPARE(Stored(mine->DM, "DstWord", "open-menu"), stored);
        // Their change of another field stays either way, and the list shows the stored row.
        QCOMPARE(words.FieldAsString("Token"), QString("open-menu"));
        QCOMPARE(words.FieldAsString("DstWord"), stored);
        QCOMPARE(words.FieldAsString("Changes"), Stored(mine->DM, "Changes", "open-menu"));
        // The list is in step with the store again: the next post is not refused.
        EditAndPost(words, "DstWord", "Öffnen!");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(Stored(mine->DM, "DstWord", "open-menu"), QString("Öffnen!"));
    }

    // Someone writes the row again while the first choice is being made: keeping one's own
    // text is then asked again, with the newest of theirs.
    void writeDuringTheChoiceIsAskedAgain()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        EditAndPost(theirs->DM.WordsList, "DstWord", "Öffnen");
        QStringList asked;
        mine->DM.ChooseOnChange = [&](const EChangedElsewhere &change) {
            asked << change.Theirs;
            if (asked.size() == 1)
                EditAndPost(theirs->DM.WordsList, "DstWord", "Öffnen (neu)");
            return TChangeChoice::KeepYours;
        };
        EditAndPost(mine->DM.WordsList, "DstWord", "Aufmachen");
        QCOMPARE(asked, QStringList({"Öffnen", "Öffnen (neu)"}));
        QCOMPARE(Stored(mine->DM, "DstWord", "open"), QString("Aufmachen"));
        QCOMPARE(Stored(mine->DM, "Changes", "open"), QString("3"));
    }

    void postOfAPhraseDeletedMeanwhileIsRefused()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        theirs->DM.RunCommand("delete from WordsList where Token='open'");
        bool asked = false;
        mine->DM.ChooseOnChange = [&](const EChangedElsewhere &) {
            asked = true;
            return TChangeChoice::KeepYours;
        };
        QCOMPARE(Refusal(mine->DM.WordsList, "DstWord", "Aufmachen"),
                 QString("other error: Deleted by someone else since you opened it (phrase 1)"));
        QVERIFY(!asked);
    }

    // The commands that write many phrases move the counters of the rows they change, so a
    // client that read those rows before cannot post over them.
    void bulkCommandsMoveTheCounter_data()
    {
        // clang-format off
        QTest::addColumn<QString>("command");
        QTest::newRow("mark reviewed") << "states";
        QTest::newRow("auto translate") << "auto-translate";
        QTest::newRow("import") << "import";
        QTest::newRow("set-translation") << "cli";
        // clang-format on
    }
    void bulkCommandsMoveTheCounter()
    {
        QFETCH(QString, command);
        auto mine = OpenClient();
        QVERIFY(MoveToToken(mine->DM.WordsList, "save2"));
        auto theirs = OpenClient();
        QVERIFY(MoveToToken(theirs->DM.WordsList, "save2"));
        const int row = theirs->DM.WordsList.CurrentRow();
        if (command == "states") {
            QCOMPARE(SetPhraseStates(*theirs, {row}, TPhraseState::NeedsReview), 1);
        } else if (command == "auto-translate") {
            QCOMPARE(AutoTranslate(*theirs), 1);
        } else if (command == "import") {
            TExchangeUnits units = ExportPhrases(theirs->DM, "1");
            for (TExchangeUnit &unit : units)
                if (unit.token == "save2") {
                    unit.translation = "Speichern";
                    unit.state = TPhraseState::Translated;
                }
            QCOMPARE(ImportPhrases(theirs->DM, "1", units).changed, 1);
        } else {
            const Cli cli = RunCli({"set-translation", "4", "Speichern"});
            QCOMPARE(cli.err, QString());
            QCOMPARE(cli.status, 0);
        }
        QCOMPARE(Stored(mine->DM, "Changes", "save2"), QString("1"));
        QVERIFY(Refusal(mine->DM.WordsList, "DstWord", "Ablegen").startsWith("Changed by someone else"));
        QVERIFY(Stored(mine->DM, "DstWord", "save2") != "Ablegen");
    }

    // The other way round: a command that writes many phrases meets a row another client
    // translated after this list was read, and leaves that translation as it is.
    void bulkCommandOverAChangedRowIsRefused()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        QVERIFY(MoveToToken(theirs->DM.WordsList, "save2"));
        EditAndPost(theirs->DM.WordsList, "DstWord", "Speichern");
        QString refusal;
        try {
            AutoTranslate(*mine);
        } catch (const EChangedElsewhere &e) {
            refusal = e.message() + " | " + e.Theirs + " | " + e.Yours;
        }
        QCOMPARE(refusal, QString("Changed by someone else since you opened it (phrase 4) | Speichern | Sichern"));
        QCOMPARE(Stored(mine->DM, "DstWord", "save2"), QString("Speichern"));
    }

    // Two processes: a script's set-translation between this client's read and its post.
    void scriptBetweenReadAndPost()
    {
        auto mine = OpenClient();
        const Cli cli = RunCli({"set-translation", "1", "Öffnen"});
        QCOMPARE(cli.status, 0);
        QCOMPARE(Refusal(mine->DM.WordsList, "DstWord", "Aufmachen"),
                 QString("Changed by someone else since you opened it (phrase 1) | theirs: Öffnen | yours: Aufmachen"));
        // The other way round: the script expects what it read, this client wrote meanwhile.
        mine->DM.WordsList.Cancel(); // the refused edit stays open until then
        mine->DM.RefreshPhrases({1});
        EditAndPost(mine->DM.WordsList, "DstWord", "Aufmachen");
        const Cli stale = RunCli({"set-translation", "1", "Öffnen!", "--expect", "Öffnen"});
        QCOMPARE(stale.status, 2);
        QCOMPARE(stale.out, QString("Aufmachen\n"));
        QCOMPARE(Stored(mine->DM, "DstWord", "open"), QString("Aufmachen"));
    }

    // A file written before phrases had a change counter: its rows start at 0 and are
    // checked from the first post on.
    void phrasesOfAnOlderFileAreCounted()
    {
        const QString old = StoreLocation(m_dir->filePath(QStringLiteral("old.db")));
        {
            QSqlDatabase db = AddDatabase(old, QStringLiteral("old"));
            QVERIFY(db.open());
            EnsureSchema(db, 8);
            QSqlQuery q(db);
            QVERIFY(q.exec("insert into ProductsList (ProductName) values ('p')"));
            QVERIFY(q.exec("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '')"));
            QVERIFY(q.exec("insert into WordsList (ProductID, FileNameID, Token, SrcWord) values (1, 1, 't', 'Text')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        m_path = old;
        auto mine = OpenClient();
        auto theirs = OpenClient();
        QCOMPARE(mine->DM.WordsList.FieldAsString("Changes"), QString("0"));
        EditAndPost(theirs->DM.WordsList, "DstWord", "Texte");
        QVERIFY(Refusal(mine->DM.WordsList, "DstWord", "Textus").startsWith("Changed by someone else"));
        QCOMPARE(Stored(mine->DM, "DstWord", "t"), QString("Texte"));
    }

    // On a server the other clients' lists follow by themselves: the store announces the
    // phrases each statement wrote, and a list reads them again once the event loop runs,
    // leaving the cursor and a pending edit as they are.
    void serverAnnouncesWrittenPhrases()
    {
        if (!OnPostgres())
            QSKIP("a file store announces nothing; this runs in tst_concurrency_postgresql");
        auto mine = OpenClient();
        auto theirs = OpenClient();
        Dataset &words = mine->DM.WordsList;
        const int dst = int(words.FieldNames().indexOf("DstWord"));
        const int state = int(words.FieldNames().indexOf("State"));
        TypeWhileTheyWrite(words, theirs->DM.WordsList);
        theirs->DM.RunCommand(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord) values (1, 1, 'new', 'New')");
        QTRY_COMPARE(words.RecordCount(), 5);
        QTRY_COMPARE(words.Value(0, dst).toString(), QString("Öffnen"));
        QCOMPARE(words.CurrentRow(), 1);
        QVERIFY(words.IsEditing());
        QCOMPARE(words.FieldAsString("DstWord"), QString("Schließen"));
        QVERIFY(Refusal(words, "DstWord", "Schließen").startsWith("Changed by someone else"));
        // A command's posts, in one transaction: announced when it commits.
        QCOMPARE(SetPhraseStates(*theirs, {0, 1, 2, 3}, TPhraseState::NeedsReview), 4);
        QTRY_COMPARE(words.Value(3, state).toInt(), int(TPhraseState::NeedsReview));
        // A statement that writes more phrases than an announcement can name: the list is read again.
        theirs->DM.RunCommand("insert into WordsList (ProductID, FileNameID, Token, SrcWord)"
                              " select 1, 1, 'bulk' || n, 'Bulk' from generate_series(1, 3000) as n");
        QTRY_COMPARE(words.RecordCount(), 3005);
        QCOMPARE(words.CurrentRow(), 1);
    }

    // Live refresh: the rows another client changed are read again; the cursor stays on its
    // record and a pending edit keeps what was typed (its post then meets the change).
    void refreshReadsChangedRowsAgain()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        Dataset &words = mine->DM.WordsList;
        TDatasetModel model(words, {{"Token", "Token"}, {"DstWord", "Translation"}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        TypeWhileTheyWrite(words, theirs->DM.WordsList);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        mine->DM.RefreshPhrases({1, 2});
        QCOMPARE(model.index(0, 1).data().toString(), QString("Öffnen"));
        QCOMPARE(changed.size(), 1); // the edited row is left alone
        QCOMPARE(words.CurrentRow(), 1);
        QVERIFY(words.IsEditing());
        QCOMPARE(words.FieldAsString("DstWord"), QString("Schließen"));
        QCOMPARE(Refusal(words, "DstWord", "Schließen"),
                 QString(
                     "Changed by someone else since you opened it (phrase 2) | theirs: Zumachen | yours: Schließen"));
    }

    void refreshAddsAndRemovesRows()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        Dataset &words = mine->DM.WordsList;
        TDatasetModel model(words, {{"Token", "Token"}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(MoveToToken(words, "save"));
        const qint64 added
            = theirs->DM
                  .RunCommand(
                      "insert into WordsList (ProductID, FileNameID, Token, SrcWord) values (1, 1, 'new', 'New')")
                  .toLongLong();
        theirs->DM.RunCommand("delete from WordsList where Token in ('open', 'close')");
        // Made obsolete: no longer in the list of live phrases.
        theirs->DM.RunCommand("update WordsList set Obsolete=1, Changes=Changes+1 where Token='save2'");
        mine->DM.RefreshPhrases({1, 2, 4, added});
        QStringList tokens;
        for (int row = 0; row < model.rowCount(); ++row)
            tokens << model.index(row, 0).data().toString();
        QCOMPARE(tokens, QStringList({"save", "new"}));
        QCOMPARE(words.FieldAsString("Token"), QString("save"));
    }

    // The current record stays though another client deleted it, so that what it shows is
    // not taken away under the cursor; its post is refused with the reason.
    void refreshKeepsTheCurrentRecordThatWasDeleted()
    {
        auto mine = OpenClient();
        auto theirs = OpenClient();
        theirs->DM.RunCommand("delete from WordsList where Token='open'");
        mine->DM.RefreshPhrases({1});
        QCOMPARE(mine->DM.WordsList.RecordCount(), 4);
        QCOMPARE(mine->DM.WordsList.FieldAsString("Token"), QString("open"));
    }
};

QTEST_GUILESS_MAIN(tst_Concurrency)
#include "tst_concurrency.moc"
