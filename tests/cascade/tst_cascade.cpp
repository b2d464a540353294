/*
 * Opens and moves through the data module's datasets on a real store and checks what that leaves
 * in the view and in the tables. A test starts from the freshly connected store of init, puts its
 * rows in by plain SQL and then opens ProductsList, which in turn fills the files, the phrases and
 * the view. Next it moves, edits or posts through the datasets, and reads the outcome back by SQL,
 * so what a dataset shows is checked apart from what was stored. Rows have to be in place before
 * ProductsList is opened, because the cascade reads them from there on.
 */
#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "data/StoreError.h"
#include "data/datamodule.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using lexifold::test::ErrorOf;

// Scenarios of the navigation cascade and the phrase writers against a real database file,
// with the data module's plain view standing in for the window.
class tst_Cascade : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that even without cleanup it is destroyed before the folder that
    // holds its database file.
    std::unique_ptr<TDM> m_dm;
    // One entry for each LocatePhrase call, in call order, such as "one|first|phrase"; the last
    // part is "token" when the call asked to search by token.
    QStringList m_located;
    // How often the data module asked for a translation of the current file; nothing is really
    // translated here.
    int m_translations = 0;

    // Valid between init and cleanup. Assigning its fields sets up what the window showed before,
    // while SetMaskText acts as the user typing and stores the mask.
    TPlainView &View() { return m_dm->OwnView; }
    // Binds the values to the question marks in order. For an insert the result is the new row's
    // id, which the tests pass on as the key of dependent rows. It goes round the datasets, so the
    // tests call it before they open ProductsList.
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        return m_dm->RunCommand(sql, values).toLongLong();
    }
    // A failed statement or one without a row gives -1, so it cannot pass for a count of 0.
    int Count(const QString &sql)
    {
        QSqlQuery q(m_dm->Conn);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(m_dm->Conn);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        return test::WriteFile(m_dir->filePath(name), bytes);
    }
    // The path is stored with its final slash, since the file name is put directly behind it when
    // the file is loaded. The file is on disk before its row exists, so a later open finds it.
    qint64 AddFile(qint64 project, const QString &name, const QByteArray &content)
    {
        WriteFile(name, content);
        return Add("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                   {project, name, m_dir->path() + "/"});
    }
    // Left out, `dst` is a null QString, not an empty one; Scalar reads either back as the empty
    // text.
    qint64 AddPhrase(qint64 project, qint64 file, const QString &token, const QString &src, const QString &dst = {})
    {
        return Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, ?, ?, ?)",
                   {project, file, token, src, dst});
    }
    // Reads the rows by number and leaves the current one where it is, so looking at the list does
    // not set off the phrase handler.
    QStringList Tokens()
    {
        QStringList tokens;
        Dataset &w = m_dm->WordsList;
        for (int row = 0; row < w.RecordCount(); ++row)
            tokens << w.Value(row, int(w.FieldNames().indexOf("Token"))).toString();
        return tokens;
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    // The path lies in a new temporary folder for each test, so StoreLocation gives a new file or
    // a new schema and no rows carry over. ProductsList stays closed here, which lets a test store
    // its rows first.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dm = std::make_unique<TDM>();
        m_dm->Connect(lexifold::test::StoreLocation(m_dir->filePath("cascade.db")));
        m_dm->RunCommand("delete from RegExpr"); // the expression library of a fresh file: not wanted here
        m_located.clear();
        m_translations = 0;
        // The window would act on these two hooks; here they just record, so a test can tell
        // whether the cascade called them. They belong to the data module and have to be set again
        // on each new one.
        m_dm->LocatePhrase = [this](const QString &token, const QString &phrase, bool useToken) {
            m_located << token + "|" + phrase + "|" + (useToken ? "token" : "phrase");
        };
        m_dm->TranslateCurrentFile = [this] { ++m_translations; };
    }
    // The data module goes first, so that its database file is no longer in use when the folder is
    // removed.
    void cleanup()
    {
        m_dm.reset();
        m_dir.reset();
    }

    // Without a project there is nothing to cascade to: the files and phrases stay closed, and the
    // busy flag is cleared all the same.
    void emptyProjectTable()
    {
        View().Source = "left over";
        m_dm->ProductsList.Open();
        QCOMPARE(m_dm->ProductsList.RecordCount(), 0);
        QVERIFY(!m_dm->FileName.IsOpen());
        QVERIFY(!m_dm->WordsList.IsOpen());
        QVERIFY(!m_dm->FBusy);
        // Typing a mask stores it at once, and the Search dataset was not opened for lack of a
        // project. The attempt must raise an error and leave no row behind.
        QCOMPARE(ErrorOf([&] { View().SetMaskText("*.php"); }),
                 QString("Search: Cannot perform this operation on a closed dataset"));
        QCOMPARE(Count("select count(*) from Search"), 0);
    }

    // The box holds "*.txt" from before and the project's row "*.php". Opening must bring the
    // stored mask into the box, not the other way round, and typing "*.inc" must change that same
    // row instead of adding a second one.
    void projectWithMaskRowShowsItAndWritesItBack()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        Add("insert into Search (ProductID, FileExt) values (?, '*.php')", {p});
        View().Mask = "*.txt";
        m_dm->ProductsList.Open();
        QCOMPARE(View().Mask, QString("*.php"));
        QCOMPARE(Count("select count(*) from Search"), 1);
        QCOMPARE(Scalar("select FileExt from Search"), QString("*.php"));
        View().SetMaskText("*.inc"); // typing stores the mask at once
        QCOMPARE(Scalar("select FileExt from Search"), QString("*.inc"));
        QCOMPARE(Count("select count(*) from Search"), 1);
    }

    // The open empties the box, and this change from "*.php" to the empty text is what stores a
    // row with an empty mask. When the project is chosen again the box does not change, so the
    // count stays at 1.
    void projectWithoutMaskRowGetsOneOnlyWhenTheBoxChanges()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        View().Mask = "*.php";
        m_dm->ProductsList.Open();
        QCOMPARE(View().Mask, QString());
        QCOMPARE(Count(QString("select count(*) from Search where ProductID=%1 and FileExt=''").arg(p)), 1);
        m_dm->ProductsList.First(); // chosen again: the box is already empty, nothing new
        QCOMPARE(Count("select count(*) from Search"), 1);
    }

    void expressionOfTheProject_data()
    {
        // clang-format off
        QTest::addColumn<QString>("regExprId");
        QTest::addColumn<QString>("current");
        // The real id is not known while this table is built, so the test replaces the word by the
        // id its insert returned.
        QTest::newRow("valid") << "second" << "second"; // the id of the row named so
        QTest::newRow("empty") << "" << "first";
        // The test relies on 99 being the id of no stored expression, as when a project's
        // expression has been deleted.
        QTest::newRow("deleted") << "99" << "first";
        // clang-format on
    }
    // A project whose expression is null or not found falls back to the first stored one. The
    // texts 'a' and 'b' show that the view received the expression of the same row the dataset
    // stands on.
    void expressionOfTheProject()
    {
        QFETCH(QString, regExprId);
        QFETCH(QString, current);
        Add("insert into RegExpr (RegExprName, RegExpr) values ('first', 'a')");
        const qint64 second = Add("insert into RegExpr (RegExprName, RegExpr) values ('second', 'b')");
        if (regExprId == "second")
            regExprId = QString::number(second);
        // An empty id is bound as null, the way a project without a chosen expression is stored,
        // and not as an empty text.
        Add("insert into ProductsList (ProductName, RegExprID) values ('p', ?)",
            {regExprId.isEmpty() ? QVariant() : QVariant(regExprId)});
        m_dm->ProductsList.Open();
        QCOMPARE(m_dm->RegExpr.FieldAsString("RegExprName"), current);
        QCOMPARE(View().ExpressionText(), current == "first" ? QString("a") : QString("b"));
    }

    // The phrases are stored in the order b2, a1, b1. The list of b.php must therefore leave out
    // a1 and give b2 before b1, which shows both the filter by file and the order by id, as an
    // order by token would turn the two round.
    void choosingFilesLoadsTextAndPhrases()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        const qint64 a = AddFile(p, "a.php", "text of a\r\n");
        const qint64 b = AddFile(p, "b.php", "text of b");
        AddPhrase(p, b, "b2", "x");
        AddPhrase(p, a, "a1", "x");
        AddPhrase(p, b, "b1", "y");
        m_dm->ProductsList.Open();
        QCOMPARE(View().Source, QString("text of a\r\n")); // line ends kept exactly
        QCOMPARE(Tokens(), QStringList({"a1"}));
        m_dm->FileName.Next();
        QCOMPARE(View().Source, QString("text of b"));
        QCOMPARE(Tokens(), QStringList({"b2", "b1"})); // ordered by id
        QCOMPARE(m_translations, 0);
        QVERIFY(m_located.isEmpty()); // not on the "Main" page
    }

    // Moving to a project without files empties the text and the file list, but the phrase list is
    // not read again and still shows "t" of the project before. phraseWithoutCurrentFileIsRefused
    // starts from this state.
    void projectWithoutFilesKeepsThePreviousPhraseList()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('with')");
        Add("insert into ProductsList (ProductName) values ('without')");
        AddPhrase(p, AddFile(p, "a.php", "a"), "t", "x");
        m_dm->ProductsList.Open();
        QCOMPARE(Tokens(), QStringList({"t"}));
        m_dm->ProductsList.Next();
        QCOMPARE(View().Source, QString());
        QCOMPARE(m_dm->FileName.RecordCount(), 0);
        QCOMPARE(Tokens(), QStringList({"t"}));
    }

    // Without a path there is no file to load, so the text of a.php stays in the view while the
    // phrases already belong to b.php. A project without files differs: there the text is emptied.
    void fileWithoutPathListsPhrasesButKeepsTheText()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "loaded");
        const qint64 bare = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'b.php', '')", {p});
        AddPhrase(p, bare, "t", "x");
        m_dm->ProductsList.Open();
        m_dm->FileName.Next();
        QCOMPARE(Tokens(), QStringList({"t"}));
        QCOMPARE(View().Source, QString("loaded"));
    }

    // The row names a file that was never written. Loading happens inside the open of the
    // projects, so the error comes out of that call, with folder and name joined.
    void missingFileIsReportedWithItsPath()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'gone.php', ?)", {p, m_dir->path() + "/"});
        QCOMPARE(ErrorOf([&] { m_dm->ProductsList.Open(); }), "Cannot open file " + m_dir->filePath("gone.php"));
    }

    // Two conditions guard the call. Moving to "two" off the main page records nothing, going back
    // to "one" on it records one entry, and moving again while busy leaves the count at 1.
    void phraseHandlerOnlyOnTheMainPage()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        const qint64 f = AddFile(p, "a.php", "a");
        AddPhrase(p, f, "one", "first");
        AddPhrase(p, f, "two", "second");
        m_dm->ProductsList.Open();
        m_dm->WordsList.Next();
        QVERIFY(m_located.isEmpty());
        View().MainPage = true;
        View().UseTokenChecked = false;
        m_dm->WordsList.First();
        QCOMPARE(m_located, QStringList({"one|first|phrase"}));
        m_dm->FBusy = true; // suppressed while busy
        m_dm->WordsList.Next();
        QCOMPARE(m_located.size(), 1);
    }

    // Opening the projects also opens files and phrases, yet the one file loaded must lead to
    // exactly one translation.
    void translateAfterLoading()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "a");
        View().TranslateAfterLoadingChecked = true;
        m_dm->ProductsList.Open();
        QCOMPARE(m_translations, 1);
    }

    // A busy flag set beforehand does not stop the open, which loads "a" and clears the flag. Set
    // again before a plain move, it does hold the cascade back.
    void busyProjectHandlerOnlyClearsTheViews()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "a");
        m_dm->FBusy = true;
        View().Source = "old";
        View().Translation = "old";
        m_dm->ProductsList.Open(); // the open itself sets and clears FBusy
        QVERIFY(!m_dm->FBusy);
        QCOMPARE(View().Source, QString("a"));
        m_dm->FBusy = true;
        // Going to the row that is already current still runs the project handler; being busy, it
        // empties both texts and does not load a.php again.
        m_dm->ProductsList.First();
        QCOMPARE(View().Source, QString());
        QCOMPARE(View().Translation, QString());
    }

    // The post makes the new project current, so the cascade has to run for its new id. If the old
    // id were kept, the mask typed next would overwrite "*.php" of the old project.
    void newProjectPostedShowsItsOwnRows()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('old')");
        Add("insert into Search (ProductID, FileExt) values (?, '*.php')", {p});
        AddFile(p, "a.php", "a");
        m_dm->ProductsList.Open();
        m_dm->ProductsList.Insert();
        m_dm->ProductsList.SetFieldAsString("ProductName", "new");
        m_dm->ProductsList.Post();
        const QString id = m_dm->ProductsList.FieldAsString("id");
        QVERIFY(id != QString::number(p));
        QCOMPARE(m_dm->FileName.RecordCount(), 0);
        QCOMPARE(View().Mask, QString());
        View().SetMaskText("*.txt");
        QCOMPARE(Scalar("select FileExt from Search where ProductID=" + id), QString("*.txt"));
        QCOMPARE(Scalar(QString("select FileExt from Search where ProductID=%1").arg(p)), QString("*.php"));
    }

    // With no project stored, choosing a folder creates one without a name and stores it at once.
    // The second folder must go into that same row, so the count stays at 1; a cancelled picker
    // creates nothing.
    void folderButtons()
    {
        m_dm->ProductsList.Open();
        m_dm->SetSourceFolder(std::nullopt); // cancelled picker
        QCOMPARE(Count("select count(*) from ProductsList"), 0);
        m_dm->SetSourceFolder(QString("/src/here"));
        QCOMPARE(Count("select count(*) from ProductsList where SrcPath='/src/here' and ProductName is null"), 1);
        m_dm->SetDestinationFolder(QString("/dst/there"));
        QCOMPARE(Count("select count(*) from ProductsList where DstPath='/dst/there'"), 1);
        QCOMPARE(Count("select count(*) from ProductsList"), 1);
    }

    // The project starts without an expression of its own. Posting a new one must also write its
    // id into the current project's row, although the test touches just the RegExpr dataset.
    void postingAnExpressionMakesItTheProjects()
    {
        Add("insert into RegExpr (RegExprName, RegExpr) values ('first', 'a')");
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        m_dm->ProductsList.Open();
        m_dm->RegExpr.Insert();
        m_dm->RegExpr.SetFieldAsString("RegExpr", "(\\w+)=(.*)");
        m_dm->RegExpr.Post();
        QCOMPARE(Scalar(QString("select RegExprID from ProductsList where id=%1").arg(p)),
                 m_dm->RegExpr.FieldAsString("id"));
    }

    // The phrase writers.

    void phraseWithQuotesIsStoredUnchanged()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "a");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Insert();
        w.SetFieldAsString("Token", "T1");
        // Quotes, semicolon and dashes would end or cut short a statement pieced together from
        // text, so this comes back whole only when it is passed as a value.
        w.SetFieldAsString("SrcWord", "Don't say \"no\"; drop table x;--");
        w.Post();
        QVERIFY(!m_dm->FBusy);
        QCOMPARE(Scalar("select SrcWord from WordsList"), QString("Don't say \"no\"; drop table x;--"));
        QCOMPARE(Count("select count(*) from WordsList where DstWord = ''"), 1); // the empty text, not null
        // The test sets neither project nor file; the post takes both from the current rows. For
        // project 1 and file 1 the query gives "1/1".
        QCOMPARE(Scalar("select ProductID || '/' || FileNameID from WordsList"),
                 QString("%1/%2").arg(p).arg(m_dm->FileName.FieldAsString("id")));
    }

    // The insert has to bring back the new row's id, since the edit and the delete that follow
    // must find that row in the store without the list being opened again.
    void insertedPhraseCanBeEditedAndDeleted()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "a");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Insert();
        w.SetFieldAsString("Token", "t");
        w.Post();
        const QString id = w.FieldAsString("id");
        QVERIFY(!id.isEmpty()); // learned at once
        QCOMPARE(w.FieldAsString("FileName"), QString("a.php"));
        w.Edit();
        w.SetFieldAsString("DstWord", "done");
        w.Post();
        QCOMPARE(Count("select count(*) from WordsList"), 1);
        QCOMPARE(Scalar("select DstWord from WordsList where id=" + id), QString("done"));
        w.Delete();
        QVERIFY(!m_dm->FBusy);
        QCOMPARE(Count("select count(*) from WordsList"), 0);
        // The id of the deleted phrase stays available here after its row has left the list.
        QCOMPARE(m_dm->FDeletedWordId, id);
    }

    // A count of 1 shows that the edit updated the row and did not insert another. The fields not
    // edited keep their values: "t", "s" and "translated" join to "tstranslated".
    void editUpdatesTheStoredRowWithTheCurrentIds()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        const qint64 f = AddFile(p, "a.php", "a");
        const qint64 id = AddPhrase(p, f, "t", "s");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Edit();
        w.SetFieldAsString("DstWord", "translated");
        w.Post();
        QCOMPARE(Count("select count(*) from WordsList"), 1);
        QCOMPARE(Scalar(QString("select Token || SrcWord || DstWord from WordsList where id=%1").arg(id)),
                 QString("tstranslated"));
    }

    void failingStatementStillClearsBusy()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddFile(p, "a.php", "a");
        // The condition holds for any row, so from here on no phrase can be inserted, not even by
        // AddPhrase.
        lexifold::test::AddRefusingTrigger(m_dm->Conn, "refuse", "insert", "WordsList", "1 = 1", "refused by the store");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Insert();
        w.SetFieldAsString("Token", "t");
        QVERIFY(ErrorOf([&] { w.Post(); }).contains("refused by the store"));
        // A flag left set by the exception would keep later moves from loading a file or locating
        // a phrase.
        QVERIFY(!m_dm->FBusy);
        QVERIFY(!w.ControlsDisabled());
        QCOMPARE(Count("select count(*) from WordsList"), 0);
    }

    // The list still shows "t" of the first project, so it can be edited, but there is no current
    // file whose id could be stored with it. The post must refuse before it writes, leaving the
    // stored translation empty.
    void phraseWithoutCurrentFileIsRefused()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('with')");
        Add("insert into ProductsList (ProductName) values ('without')");
        AddPhrase(p, AddFile(p, "a.php", "a"), "t", "x");
        m_dm->ProductsList.Open();
        m_dm->ProductsList.Next(); // no files: the phrase list still shows the other project's phrase
        Dataset &w = m_dm->WordsList;
        w.Edit();
        w.SetFieldAsString("DstWord", "lost?");
        QVERIFY(ErrorOf([&] { w.Post(); }).contains("choose a project and one of its files"));
        QVERIFY(!m_dm->FBusy);
        QCOMPARE(Scalar("select DstWord from WordsList"), QString(""));
    }

    // Something typed and not posted yet is stored before the cascade closes its dataset, before
    // the database is disconnected: nothing typed is lost.
    void pendingEditIsPostedFirst_data()
    {
        // clang-format off
        QTest::addColumn<QString>("typed");  // the dataset and field typed into
        QTest::addColumn<QString>("then");   // what the user does next
        QTest::addColumn<QString>("stored"); // the statement that reads the typed value back
        // The rows are found by token or name, because this table is built before the test has
        // stored them and their ids are unknown.
        const QString phrase = "select DstWord from WordsList where Token='first'";
        const QString expression = "select RegExpr from RegExpr where RegExprName='mine'";
        const QString description = "select Description from ProductsList where ProductName='first'";
        QTest::newRow("phrase, another file") << "WordsList.DstWord" << "another file" << phrase;
        QTest::newRow("phrase, another project") << "WordsList.DstWord" << "another project" << phrase;
        QTest::newRow("phrase, disconnect") << "WordsList.DstWord" << "disconnect" << phrase;
        QTest::newRow("expression, another project") << "RegExpr.RegExpr" << "another project" << expression;
        QTest::newRow("expression, disconnect") << "RegExpr.RegExpr" << "disconnect" << expression;
        QTest::newRow("description, disconnect") << "ProductsList.Description" << "disconnect" << description;
        // clang-format on
    }
    // The second project and the second file give the moves a row to go to. Reading the value back
    // by SQL shows that it reached the store and not just the dataset.
    void pendingEditIsPostedFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QFETCH(QString, stored);
        const qint64 mine = Add("insert into RegExpr (RegExprName, RegExpr) values ('mine', 'x')");
        const qint64 p = Add("insert into ProductsList (ProductName, RegExprID) values ('first', ?)", {mine});
        Add("insert into ProductsList (ProductName) values ('second')");
        AddPhrase(p, AddFile(p, "a.php", "a"), "first", "s");
        AddPhrase(p, AddFile(p, "b.php", "b"), "second", "s");
        m_dm->ProductsList.Open();
        // The part before the dot picks the dataset, with ProductsList for whatever matches
        // neither prefix; the part behind it is the field, so "WordsList.DstWord" edits DstWord.
        Dataset &d = typed.startsWith("WordsList") ? m_dm->WordsList
                     : typed.startsWith("RegExpr") ? m_dm->RegExpr
                                                   : m_dm->ProductsList;
        d.Edit();
        d.SetFieldAsString(typed.section('.', 1), "typed");

        // Nothing here calls Post, so the typed value can reach the store only through the step
        // that follows. Rows count from 0, which makes 1 the second file or project.
        if (then == "another file") {
            m_dm->FileName.MoveTo(1);
        } else if (then == "another project") {
            m_dm->ProductsList.MoveTo(1);
        } else {
            m_dm->Disconnect();
            // The same path gives the same location again, so this opens the store just left, not
            // an empty one, and Scalar has a connection to read from.
            m_dm->Connect(lexifold::test::StoreLocation(m_dir->filePath("cascade.db")));
        }
        QCOMPARE(Scalar(stored), QString("typed"));
    }

    // The move posts the phrase list before it changes the current file, so a refused post has to
    // come out of MoveTo with nothing moved. Otherwise the list would be read again for b.php and
    // the typed text lost.
    void pendingEditThatCannotBePostedStopsTheMove()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddPhrase(p, AddFile(p, "a.php", "a"), "t", "s");
        AddFile(p, "b.php", "b");
        // Refuses updates alone, so the phrase could still be inserted.
        lexifold::test::AddRefusingTrigger(m_dm->Conn, "refuse", "update", "WordsList", "1 = 1", "refused by the store");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Edit();
        w.SetFieldAsString("DstWord", "typed");
        QCOMPARE(ErrorOf([&] { m_dm->FileName.MoveTo(1); }), DatabaseFileName(m_dm->Conn) + ": refused by the store");
        // The file stays current, with the phrase list that shows what was typed.
        QCOMPARE(m_dm->FileName.CurrentRow(), 0);
        QCOMPARE(w.FieldAsString("DstWord"), QString("typed"));
        QVERIFY(!m_dm->FBusy);
    }

    // A phrase the store refuses is not shown as posted: the list stays in its edit, showing what
    // was typed, until it is posted again or cancelled; cancelled, it shows what is stored.
    void refusedPostStaysAnEdit()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        AddPhrase(p, AddFile(p, "a.php", "a"), "t", "s");
        // Refuses just the text 'typed', so the same row can be refused once and then stored as
        // "retyped".
        lexifold::test::AddRefusingTrigger(m_dm->Conn, "refuse", "update", "WordsList", "new.DstWord = 'typed'",
                                           "refused by the store");
        m_dm->ProductsList.Open();
        Dataset &w = m_dm->WordsList;
        w.Edit();
        w.SetFieldAsString("DstWord", "typed");
        QCOMPARE(ErrorOf([&] { w.Post(); }), DatabaseFileName(m_dm->Conn) + ": refused by the store");
        QVERIFY(w.IsEditing());
        QVERIFY(w.IsModified());
        QCOMPARE(w.FieldAsString("DstWord"), QString("typed"));
        QVERIFY(!m_dm->FBusy);
        w.SetFieldAsString("DstWord", "retyped");
        w.Post(); // posted again, it is stored
        QVERIFY(!w.IsEditing());
        QCOMPARE(Scalar("select DstWord from WordsList"), QString("retyped"));
        // This second refusal follows a successful post, so Cancel must return to "retyped" and
        // not to the empty translation the row began with.
        w.Edit();
        w.SetFieldAsString("DstWord", "typed");
        QCOMPARE(ErrorOf([&] { w.Post(); }), DatabaseFileName(m_dm->Conn) + ": refused by the store");
        w.Cancel(); // given up, the row shows what is stored
        QVERIFY(!w.IsEditing());
        QCOMPARE(w.FieldAsString("DstWord"), QString("retyped"));
    }

    // A mask typed while a new project is inserted belongs to the new project; the Search row of
    // the project current before is never touched.
    void maskTypedDuringAnInsert_data()
    {
        // clang-format off
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("rows"); // every Search row: project name=mask
        QTest::newRow("posted") << true << "old=*.php;new=*.txt";
        QTest::newRow("cancelled") << false << "old=*.php";
        // clang-format on
    }
    void maskTypedDuringAnInsert()
    {
        QFETCH(bool, post);
        QFETCH(QString, rows);
        const qint64 old = Add("insert into ProductsList (ProductName) values ('old')");
        Add("insert into Search (ProductID, FileExt) values (?, '*.php')", {old});
        m_dm->ProductsList.Open();
        m_dm->ProductsList.Insert();
        View().SetMaskText("*.txt");
        // PostgreSQL does not accept an outer order by a column that is not aggregated, so there
        // the order stands inside string_agg.
        const QString stored = lexifold::test::OnPostgres()
                                   ? "select string_agg(p.ProductName || '=' || s.FileExt, ';' order by s.id) from "
                                     "Search s left join ProductsList p on p.id = s.ProductID"
                                   : "select group_concat(p.ProductName || '=' || s.FileExt, ';') from Search s"
                                     " left join ProductsList p on p.id = s.ProductID order by s.id";
        // The new project has no id until it is posted, so the mask typed meanwhile stays in the
        // box and the table still holds the old row alone.
        QCOMPARE(Scalar(stored), QString("old=*.php"));
        if (post) {
            m_dm->ProductsList.SetFieldAsString("ProductName", "new");
            m_dm->ProductsList.Post();
            // The cascade that follows the post must not empty the box as it does for a new
            // project without a typed mask; the mask is stored under the new id instead.
            QCOMPARE(View().Mask, QString("*.txt"));
        } else {
            m_dm->ProductsList.Cancel();
            // The old project is current again, and the box returns to its stored mask.
            QCOMPARE(View().Mask, QString("*.php"));
        }
        QCOMPARE(Scalar(stored), rows);
    }

    // Two connections on one file: a post writes only what this one changed, so a field the
    // other one wrote after the row was read keeps its value.
    void postKeepsWhatAnotherConnectionWrote_data()
    {
        // clang-format off
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("edited");   // the field edited here
        QTest::addColumn<QString>("other");    // the statement of the other connection
        QTest::addColumn<QString>("stored");   // read back: edited field || '|' || other field
        QTest::addColumn<QString>("expected");
        // In each of these rows the field edited here differs from the one the other connection
        // writes, so both values can be seen side by side in one text.
        QTest::newRow("phrase") << "WordsList" << "Token" << "update WordsList set DstWord='from the other'"
                                << "select Token || '|' || DstWord from WordsList" << "typed|from the other";
        QTest::newRow("project") << "ProductsList" << "ProductName" << "update ProductsList set Description='from the other'"
                                 << "select ProductName || '|' || Description from ProductsList" << "typed|from the other";
        QTest::newRow("expression") << "RegExpr" << "Description" << "update RegExpr set RegExpr='from the other'"
                                    << "select Description || '|' || RegExpr from RegExpr" << "typed|from the other";
        // clang-format on
    }
    // The order matters: the open reads the rows, then the other connection changes them, and the
    // edit starts from values that are already out of date.
    void postKeepsWhatAnotherConnectionWrote()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, edited);
        QFETCH(QString, other);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const qint64 r = Add("insert into RegExpr (RegExprName, RegExpr, Description) values ('e', 'x', 'd')");
        const qint64 p = Add("insert into ProductsList (ProductName, Description, RegExprID) values ('p', 'd', ?)", {r});
        // A post that wrote all fields would bring back what was read at the open: "mine" here,
        // "d" for the project or "x" for the expression, in place of "from the other".
        AddPhrase(p, AddFile(p, "a.php", "a"), "t", "s", "mine");
        m_dm->ProductsList.Open();
        {
            // The inner block ends the connection object and its query before removeDatabase,
            // which needs the connection to be out of use.
            QSqlDatabase db = lexifold::test::AddDatabase(lexifold::test::StoreLocation(m_dir->filePath("cascade.db")),
                                                          "other");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(other), qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase("other");
        Dataset &d = dataset == "WordsList" ? m_dm->WordsList
                     : dataset == "RegExpr" ? m_dm->RegExpr
                                            : m_dm->ProductsList;
        d.Edit();
        d.SetFieldAsString(edited, "typed");
        d.Post();
        QCOMPARE(Scalar(stored), expected);
    }

    // The delete takes no argument and works on the current file, a.php. Its two phrases go from
    // the list and the store, and the one of b.php remains.
    void deleteAll()
    {
        const qint64 p = Add("insert into ProductsList (ProductName) values ('p')");
        const qint64 a = AddFile(p, "a.php", "a");
        const qint64 b = AddFile(p, "b.php", "b");
        AddPhrase(p, a, "1", "x");
        AddPhrase(p, a, "2", "y");
        AddPhrase(p, b, "3", "z");
        m_dm->ProductsList.Open();
        m_dm->DeleteFilePhrases();
        QCOMPARE(m_dm->WordsList.RecordCount(), 0);
        QCOMPARE(Count("select count(*) from WordsList"), 1);
    }
};

// Runs without a GUI application, so no display is needed. The moc output has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Cascade)
#include "tst_cascade.moc"
