/*
 * Exercises four bulk commands on phrase rows: automatic translation, gap filling, import from a
 * translated file and adding new phrases. QtTest calls init before a test's data row and cleanup
 * after it, so a case starts with a new temporary directory and window state. A typical case
 * inserts rows by plain SQL, calls Start to open the lists and hook the post counter, and runs a
 * command. It then compares what the grid lists with what a second connection finds committed.
 * Rows meant for the phrase list have to be inserted before Start, which is when the lists are
 * read.
 */
#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/Dictionary.h"
#include "data/PhraseState.h"
#include "workbench/PhrasePairList.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;

// The dictionary commands against a real database holding two projects: "Shop", whose file
// shop.php is the current file, and "Forum" with forum.php. The data module's plain view
// stands in for the window.
class tst_Dictionary : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced as a whole by init and cleanup. A reference taken from DM() before either of them
    // runs dangles afterwards, so helpers that rebuild the store ask for DM() again.
    std::unique_ptr<TWindowState> m_state;
    qint64 m_shop = 0;
    qint64 m_shopFile = 0;
    qint64 m_forum = 0;
    qint64 m_forumFile = 0;
    // Counts posts since the last init, but only those made after Start has installed its hook.
    // Rows inserted through Add do not count.
    int m_posts = 0;
    int m_postsWithControlsLive = 0;

    TDM &DM() { return m_state->DM; }
    // For an insert the result is taken as the new row's id, which the fixtures store and pass on.
    // Updates go through here too, with their result unused.
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    QString DatabasePath() const { return m_dir->filePath("dictionary.db"); }

    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        return test::WriteFile(m_dir->filePath(name), bytes);
    }
    // Writes the file to disk and registers it. The path column gets the directory with its
    // closing slash and the name has a column of its own, so the two join into a full path.
    qint64 AddFile(qint64 project, const QString &name, const QByteArray &content)
    {
        WriteFile(name, content);
        return Add("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                   {project, name, m_dir->path() + "/"});
    }
    // Without a state named, a row stands as an older database's row stands after its upgrade:
    // translated when its translation is not blank and differs from its source.
    qint64 AddPhrase(qint64 project, qint64 file, const QString &token, const QString &src, const QString &dst,
                     const QString &state = {})
    {
        // "OK" with translation "OK" and "OPEN" with a tab and a space both come out untranslated,
        // while "Cancel" with "Abbrechen" comes out translated. A case that needs anything else,
        // such as a blank that counts as translated, has to name the state.
        const bool translated = !dst.trimmed().isEmpty() && dst != src;
        const TPhraseState stored = state.isEmpty()
                                        ? (translated ? TPhraseState::Translated : TPhraseState::Untranslated)
                                        : PhraseStateFromName(state).value();
        return Add(
            "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, ?, ?, ?, ?)",
            {project, file, token, src, dst, int(stored)});
    }
    // Rows as "c|source|translation[|state]" (the current file, Shop) or
    // "o|source|translation[|state]" (Forum), stored in the order given, so in id order.
    void AddRows(const QStringList &rows)
    {
        // Tokens number the rows of both projects together: "o|Cancel|Abbrechen" followed by
        // "c|Cancel|" gives Forum t1 and Shop t2. Import files and expected results in the tests
        // name rows by this count. It starts again at t1 on each call, so a second call on the
        // same store would repeat tokens.
        int n = 0;
        for (const QString &row : rows) {
            // A row needs at least three parts, so an empty translation still takes its closing
            // bar. A missing fourth part reads as an empty string, which lets AddPhrase derive the
            // state.
            const QStringList parts = row.split('|');
            const bool current = parts[0] == "c";
            AddPhrase(current ? m_shop : m_forum, current ? m_shopFile : m_forumFile, QString("t%1").arg(++n), parts[1],
                      parts[2], parts.value(3));
        }
    }
    // Opens the project list: Shop and its first file become current, as at start-up.
    void Start()
    {
        DM().ProductsList.Open();
        // Many checks assume that Shop's file is current. A failure here leaves Start before the
        // counter is installed, so later post counts would stay at zero.
        QCOMPARE(DM().FileName.FieldAsString("id").toLongLong(), m_shopFile);
        // Every post is counted on its way to the phrase writer.
        Dataset::Event writer = DM().WordsList.AfterPost;
        // Wraps the handler already in place instead of replacing it, so posting still does its
        // real work. Calling Start twice on one store would wrap the wrapper and count a post
        // twice.
        DM().WordsList.AfterPost = [this, writer](Dataset &d) {
            ++m_posts;
            // Bulk work holds the grids' refreshes back until it ends.
            if (!d.ControlsDisabled())
                ++m_postsWithControlsLive;
            // Runs after the counting, so a post that the writer refuses with an exception has
            // been counted all the same.
            writer(d);
        };
    }
    // One column of a project's stored phrases, in id order; read through a second
    // connection, so only what is committed counts.
    QStringList Stored(qint64 project, const QString &column)
    {
        QStringList values;
        {
            // The inner block ends the life of the query and of the database handle before
            // removeDatabase is called. Qt requires this: removing a connection that is still in
            // use leaves its queries unusable and prints a warning.
            QSqlDatabase db = lexifold::test::AddDatabase(lexifold::test::StoreLocation(DatabasePath()), "reader");
            if (!db.open())
                qFatal("cannot open the database a second time");
            QSqlQuery q(db);
            // The column text goes into the statement as it stands, so callers can pass an
            // expression such as a token joined to its translation. A null value reads as an empty
            // string, which compares equal to the empty strings in the expected lists.
            if (!q.exec(QString("select %1 from WordsList where ProductID=%2 order by id").arg(column).arg(project)))
                qFatal("cannot read WordsList");
            while (q.next())
                values << q.value(0).toString();
        }
        // Frees the connection name, since the next call registers the same one again.
        QSqlDatabase::removeDatabase("reader");
        return values;
    }
    // One column of the phrase list as the grid shows it.
    QStringList Listed(const QString &column)
    {
        Dataset &w = DM().WordsList;
        const int c = int(w.FieldNames().indexOf(column));
        QStringList values;
        for (int row = 0; row < w.RecordCount(); ++row)
            values << w.Value(row, c).toString();
        return values;
    }
    // What every command restores when it ends, on success and on error.
    void VerifyClosingSteps()
    {
        // Holds only if the test itself made no post with live controls after Start. A test that
        // posts by hand, as a grid would, cannot use this helper as it is. A failed check returns
        // from the helper alone, so the caller goes on with its next line.
        QCOMPARE(m_postsWithControlsLive, 0);
        QVERIFY(!DM().FBusy);
        QVERIFY(!DM().WordsList.ControlsDisabled());
        QVERIFY(!DM().AllWords.IsOpen());
        QCOMPARE(DM().WordsList.GetState(), Dataset::State::Browsing);
    }
    // The values index the name table in CommandRows, so both must keep the same order. They
    // travel through the test tables as plain int, which QtTest can fetch without a registered
    // type.
    enum Command { AutoTranslation, FillTheGaps, Import, AddNew };
    // A table with one row per command named.
    static void CommandRows(const QList<Command> &commands)
    {
        static const char *const names[] = {"auto translate", "fill the gaps", "import", "add new phrases"};
        QTest::addColumn<int>("command");
        for (const Command command : commands)
            QTest::newRow(names[command]) << int(command);
    }
    // The first two commands take no file and ignore the path. For the other two an absent path
    // stands for a cancelled file dialog, which differs from a path that cannot be opened.
    int Run(int command, const std::optional<QString> &path = {})
    {
        switch (command) {
        case AutoTranslation:
            return AutoTranslate(*m_state);
        case FillTheGaps:
            return FillGaps(*m_state);
        case Import:
            return ImportTranslations(*m_state, path);
        default:
            return AddNewPhrases(*m_state, path);
        }
    }
    // The command's count is dropped: only the error text matters to the callers.
    QString ErrorOf(int command, const std::optional<QString> &path = {})
    {
        return test::ErrorOf([&] { Run(command, path); });
    }
    // One row of a translation table: the rows stored, the current file's translations
    // afterwards (listed and stored), the count returned and the posts made.
    // Runs a case once with every row posted through the phrase list and once with the rows
    // written in bulk, each on a fresh store.
    void OnBothPaths(const std::function<void(bool bulk)> &run)
    {
        // The first round uses the store that QtTest's own init has prepared. The second needs a
        // new one, because the first has already changed the rows and moved the post counter.
        for (const bool bulk : {false, true}) {
            if (bulk) {
                cleanup();
                init();
            }
            // Set after init, since the flag belongs to the data module that init has just
            // created.
            DM().BulkWrites = bulk;
            run(bulk);
            // A failed QCOMPARE inside the lambda returns from the lambda only. Without this check
            // the second round would run on and the log would not tell which way of writing
            // failed.
            if (QTest::currentTestFailed()) {
                qWarning("... with the rows %s", bulk ? "written in bulk" : "posted");
                return;
            }
        }
    }
    void RunTranslationCase(Command command)
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QFETCH(int, changed);
        QFETCH(int, posts);
        OnBothPaths([&](bool) {
            AddRows(rows);
            // Read before the command runs, so the later comparison shows that the other project's
            // rows were only read, even where they served as the dictionary.
            const QStringList forumBefore = Stored(m_forum, "DstWord");
            Start();

            QCOMPARE(Run(command), changed);
            // In bulk the rows reach the store without a post (a server takes every row as a post).
            QCOMPARE(m_posts, DM().WritesInBulk() ? 0 : posts);
            QCOMPARE(Listed("DstWord"), expected);
            QCOMPARE(Stored(m_shop, "DstWord"), expected);
            QCOMPARE(Stored(m_forum, "DstWord"), forumBefore);
            VerifyClosingSteps();
        });
    }
    // Everything a command leaves that the user sees or a later command reads: its count, every
    // stored phrase row with every column, the phrase list's rows with every value, its current
    // row, end and state, the message line and FBusy.
    QStringList Outcome(int command, const QStringList &rows, const QStringList &file, const QString &typed, bool bulk)
    {
        // Builds its own store, so two calls in one test start from equal rows with equal ids and
        // their results can be compared line by line.
        cleanup();
        init();
        DM().BulkWrites = bulk;
        AddRows(rows);
        // Gives some rows a previous source text, so that a way of writing that drops or alters
        // this column shows up in the comparison.
        Add("update WordsList set PrevSrcWord = 'before ' || SrcWord where State = 1");
        const QString path = WriteScript("other.php", file);
        Start();
        Dataset &words = DM().WordsList;
        // Leaves an edit open on the last listed row without posting it. The command has to deal
        // with it, and the outcome shows whether both ways of writing treat it alike.
        if (!typed.isEmpty()) {
            words.Last();
            words.Edit();
            words.SetFieldAsString("DstWord", typed);
        }
        QStringList outcome{QString("count %1").arg(Run(command, path))};
        // Selecting all columns and naming them from the record means that a column added to the
        // table later is compared without a change here.
        QSqlQuery stored = DM().Select("select * from WordsList order by id");
        while (stored.next()) {
            QStringList values;
            for (int c = 0; c < stored.record().count(); ++c)
                values << stored.record().fieldName(c) + "=" + stored.value(c).toString();
            outcome << "stored " + values.join(", ");
        }
        for (int row = 0; row < words.RecordCount(); ++row) {
            QStringList values;
            for (int c = 0; c < words.FieldNames().size(); ++c)
                values << words.FieldNames()[c] + "=" + words.Value(row, c).toString();
            outcome << "listed " + values.join(", ");
        }
        // The position after the command is part of the result, because a later command or the
        // grid goes on from it.
        outcome << QString("current %1, end %2, state %3, busy %4")
                       .arg(words.CurrentRow())
                       .arg(words.Eof())
                       .arg(int(words.GetState()))
                       .arg(DM().FBusy)
                << "message " + DM().OwnView.Message;
        return outcome;
    }
    // A script whose lines "token=phrase" (the token up to the last "=") become $lang['token'] = 'phrase'; lines.
    QString WriteScript(const QString &name, const QStringList &pairs)
    {
        QByteArray bytes = "<?php\n";
        // Splitting at the last equals sign keeps markup in a token whole: <a href="x">go</a>=los
        // gives the token <a href="x">go</a> and the phrase los. Both texts are filled in by one
        // arg call, so a percent sign with a digit inside a token is not replaced a second time. A
        // single quote in either text would end the PHP string early.
        for (const QString &pair : pairs)
            bytes += QString("$lang['%1'] = '%2';\n").arg(pair.section('=', 0, -2), pair.section('=', -1)).toUtf8();
        return WriteFile(name, bytes);
    }
    // The current file's phrases as "token|source|translation", as the rows are written.
    void AddCurrent(const QStringList &rows)
    {
        // Unlike AddRows, the token is given by the case itself, for tests that match by token.
        // The state is derived from the texts, so these rows are either translated or
        // untranslated.
        for (const QString &row : rows) {
            const QStringList parts = row.split('|');
            AddPhrase(m_shop, m_shopFile, parts[0], parts[1], parts[2]);
        }
    }
    void AddRefusingTrigger()
    {
        // One trigger for updates and one for inserts, both on the source text "boom": three
        // commands change existing rows, while adding phrases inserts them. The message is what
        // the test later looks for in the error.
        lexifold::test::AddRefusingTrigger(DM().Conn, "RefuseBoom", "update", "WordsList", "new.SrcWord = 'boom'",
                                           "refused by the test");
        lexifold::test::AddRefusingTrigger(DM().Conn, "RefuseBoomInsert", "insert", "WordsList", "new.SrcWord = 'boom'",
                                           "refused by the test");
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_state = std::make_unique<TWindowState>();
        DM().Connect(lexifold::test::StoreLocation(DatabasePath()));
        m_posts = 0;
        m_postsWithControlsLive = 0;
        // The first group captures the token and the second the phrase, with optional spaces
        // around the equals sign. This is the form WriteScript produces, so both projects can read
        // the generated files.
        const qint64 expression = Add("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)",
                                      {R"(\$lang\['([^']*)'\]\s*=\s*'([^']*)';)"});
        // Shop is inserted before Forum, and Start relies on Shop being the project that becomes
        // current when the list opens.
        m_shop = Add("insert into ProductsList (ProductName, RegExprID) values ('Shop', ?)", {expression});
        m_forum = Add("insert into ProductsList (ProductName, RegExprID) values ('Forum', ?)", {expression});
        // The file starts without phrases. Only its row in the database and its existence on disk
        // matter until a test overwrites it.
        m_shopFile = AddFile(m_shop, "shop.php", "<?php\n");
        m_forumFile = AddFile(m_forum, "forum.php", "<?php\n");
    }
    void cleanup()
    {
        // The window state goes first, because its data module may still hold a database inside
        // the directory that the next line deletes.
        m_state.reset();
        m_dir.reset();
    }

    void autoTranslate_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("posts");

        QTest::newRow("across projects, letter case ignored")
            << QStringList{"o|Cancel|Abbrechen", "c|cancel|", "c|CANCEL|alt|needs-review"} << QStringList{"Abbrechen", "Abbrechen"}
            << 2 << 2;
        // "Abbruch" differs from its source, so the row is stored as translated and the command
        // leaves it alone, although Forum offers another text. In the case above, "alt" is
        // replaced because its row is marked needs-review.
        QTest::newRow("a person's translation is not replaced")
            << QStringList{"o|Cancel|Abbrechen", "c|cancel|Abbruch"} << QStringList{"Abbruch"} << 0 << 0;
        QTest::newRow("first stored row in id order wins")
            << QStringList{"o|Save|Speichern", "o|save|Sichern", "c|SAVE|"} << QStringList{"Speichern"} << 1 << 1;
        // Three rows with the same source come before the useful one, and the blank one holds only
        // a tab and a space. A lookup that stopped at the first source match would return nothing,
        // so untranslated rows must be left out before the first match is taken.
        QTest::newRow("untranslated copies do not hide a stored translation")
            << QStringList{"c|Open|", "o|Open|", "o|OPEN|\t ", "o|open|Öffnen"} << QStringList{"Öffnen"} << 1 << 1;
        QTest::newRow("blank source texts skipped")
            << QStringList{"o| |Leer", "o|\t|Tab", "o||Nichts", "c| |", "c|\t|", "c||"} << QStringList{"", "", ""} << 0 << 0;
        // Changes and posts differ here. The first row is a guess and finds "Meins" in the third,
        // so it is posted once with the text it already had and the count stays 0. "Unique" finds
        // nothing and is not posted, and the third row is already translated.
        QTest::newRow("phrase finding only itself keeps its translation")
            << QStringList{"c|Mine|Meins|needs-review", "c|Unique|", "c|mine|Meins"} << QStringList{"Meins", "", "Meins"} << 0 << 1;
        QTest::newRow("source compared untrimmed")
            << QStringList{"o|Yes |Ja", "o| No|Nein", "c|Yes|", "c|No|"} << QStringList{"", ""} << 0 << 0;
        QTest::newRow("earlier stored translation replaces a later one")
            << QStringList{"o|Help|Hilfe", "c|help|Hilfe alt|needs-review"} << QStringList{"Hilfe"} << 1 << 1;
        // The current project's own rows serve as dictionary too. "Schließen" has the lower id and
        // wins over Forum's "Zumachen", so only the last row changes.
        QTest::newRow("own earlier translation stays")
            << QStringList{"c|Close|Schließen", "o|Close|Zumachen", "c|close|"} << QStringList{"Schließen", "Schließen"} << 1 << 1;
        // Neither Forum row may be offered: the first is marked needs-review, and the second has a
        // translation equal to its source, which AddPhrase stores as untranslated.
        QTest::newRow("guesses and copied sources are no dictionary")
            << QStringList{"o|Print|Drucken|needs-review", "o|Print|Print", "c|print|"}
            << QStringList{""} << 0 << 0;
        // The blank needs its state spelled out, since AddPhrase would otherwise store it as
        // untranslated and the lookup would pass over it.
        QTest::newRow("a blank translated on purpose is offered")
            << QStringList{"o|Space| |translated", "c|space|"} << QStringList{" "} << 1 << 1;
        QTest::newRow("letters beyond ASCII compared without case")
            << QStringList{"o|ÜBER|über-de", "c|über|"} << QStringList{"über-de"} << 1 << 1;
        // clang-format on
    }
    void autoTranslate() { RunTranslationCase(AutoTranslation); }

    void autoTranslateEmptyList()
    {
        AddRows({"o|Cancel|Abbrechen"});
        Start();
        int opened = 0;
        // Shop has no phrases, yet the dictionary must be opened exactly once and hold Forum's
        // single row. The counter outside the lambda also catches the case where the handler is
        // not called at all.
        DM().AllWords.AfterOpen = [&](Dataset &d) {
            ++opened;
            QCOMPARE(d.RecordCount(), 1);
        };
        QCOMPARE(DM().WordsList.RecordCount(), 0);
        QCOMPARE(AutoTranslate(*m_state), 0);
        QCOMPARE(opened, 1);
        QCOMPARE(m_posts, 0);
        QCOMPARE(DM().WordsList.RecordCount(), 0);
        QCOMPARE(Stored(m_shop, "id"), QStringList());
        VerifyClosingSteps();
    }

    void autoTranslateReadsTheDictionaryAnewEachRun()
    {
        AddRows({"c|Go|"});
        Start();
        QCOMPARE(AutoTranslate(*m_state), 0);
        // Inserted by SQL after the first run, so no open dataset knows of the row. The second run
        // can find it only by querying again; a dictionary kept from the first run would give 0
        // once more.
        AddPhrase(m_forum, m_forumFile, "go", "GO", "Los");
        QCOMPARE(AutoTranslate(*m_state), 1);
        QCOMPARE(Stored(m_shop, "DstWord"), QStringList({"Los"}));
    }

    void fillTheGaps_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("posts");

        QTest::newRow("half translated")
            << QStringList{"c|Alpha|Alfa", "c|Beta|", "c|Gamma|Gamma-de", "c|Delta|"}
            << QStringList{"Alfa", "Beta", "Gamma-de", "Delta"} << 2 << 2;
        // AddPhrase stores the row with the blank as untranslated, but its text is not empty and
        // so it is kept. Only "Beta" is filled.
        QTest::newRow("a single blank is a translation")
            << QStringList{"c|Alpha| ", "c|Beta|"} << QStringList{" ", "Beta"} << 1 << 1;
        // Copying an empty source into an empty translation is posted but changes no text, hence 2
        // posts and a count of 1.
        QTest::newRow("empty source gives nothing new")
            << QStringList{"c||", "c|Beta|"} << QStringList{"", "Beta"} << 1 << 2;
        QTest::newRow("other projects untouched")
            << QStringList{"o|Alpha|", "c|Alpha|x"} << QStringList{"x"} << 0 << 0;
        // clang-format on
    }
    void fillTheGaps() { RunTranslationCase(FillTheGaps); }

    void fillTheGapsPostsAPendingEditFirst()
    {
        AddRows({"c|Alpha|", "c|Beta|"});
        Start();
        DM().WordsList.Edit();
        DM().WordsList.SetFieldAsString("DstWord", "typed");
        // The typed text fills the first row before the walk reaches it, so only "Beta" remains to
        // be filled. A count of 2, or "Alpha" in the store, would mean that the edit was lost or
        // overwritten.
        QCOMPARE(FillGaps(*m_state), 1);
        QCOMPARE(Stored(m_shop, "DstWord"), QStringList({"typed", "Beta"}));
    }

    void cascadeDuringTheWalk_data()
    {
        // clang-format off
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("located");
        // The cascade is held for the whole walk, the command's own posts included (each of
        // them used to end the suppression, so every later move searched the source text),
        // and runs once at the end for the row the walk left current.
        QTest::newRow("auto translate") << int(AutoTranslation) << QStringList{} << QStringList{"t4|Other"};
        QTest::newRow("fill the gaps") << int(FillTheGaps) << QStringList{} << QStringList{"t4|Other"};
        // The walk follows the order of the file, not of the list: t3 is found first and t2 last,
        // so t2 is the row left current.
        QTest::newRow("import") << int(Import) << QStringList{"t3=Abbrechen", "t2=Unbekannt"} << QStringList{"t2|Unknown"};
        // The pair for t2 is already held and adds nothing. The last row appended is n2, and that
        // is where the walk ends.
        QTest::newRow("add new phrases") << int(AddNew) << QStringList{"n1=New", "t2=Unknown", "n2=Newer"}
                                         << QStringList{"n2|Newer"};
        // clang-format on
    }
    void cascadeDuringTheWalk()
    {
        QFETCH(int, command);
        QFETCH(QStringList, file);
        QFETCH(QStringList, located);
        AddRows({"o|Cancel|Abbrechen", "c|Unknown|", "c|Cancel|", "c|Other|"});
        const QString path = WriteScript("other.php", file);
        Start();
        QStringList marks;
        DM().OwnView.MainPage = true;
        // Collects every call, so the comparison catches a call for a row in the middle of the
        // walk as well as a missing one at the end. The flag has to be cleared before the closing
        // call.
        DM().LocatePhrase = [&](const QString &token, const QString &phrase, bool) {
            QVERIFY(!DM().FBusy);
            marks << token + "|" + phrase;
        };
        QVERIFY(Run(command, path) > 0);
        QCOMPARE(marks, located);
        VerifyClosingSteps();
    }

    void postsKeepTheCascadeHeld()
    {
        AddRows({"c|Alpha|", "c|Beta|"});
        Start();
        // A post from the grid clears FBusy as before; one inside a command that holds the
        // cascade leaves it held.
        Dataset &words = DM().WordsList;
        words.Edit();
        words.SetFieldAsString("DstWord", "a");
        words.Post();
        QVERIFY(!DM().FBusy);
        DM().FBusy = true;
        words.Edit();
        words.SetFieldAsString("DstWord", "b");
        words.Post();
        QVERIFY(DM().FBusy);
        // Both edits above were made on the first row, which is still current, so this removes
        // "Alpha" with its "b". The empty translation found at the end belongs to "Beta".
        words.Delete();
        QVERIFY(DM().FBusy);
        DM().FBusy = false;
        QCOMPARE(Stored(m_shop, "DstWord"), QStringList({""}));
    }

    void importFromTranslatedFile_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("changed");

        // Matching falls back to ignoring letter case: "Title" in the file reaches the stored
        // "TITLE" because no token is spelled the same.
        QTest::newRow("tokens in another letter case")
            << QStringList{"TITLE|Title|", "Help|Help|"} << QStringList{"Title=Titel", "help=Hilfe"}
            << QStringList{"Titel", "Hilfe"} << 2;
        QTest::newRow("tokens the list does not have are ignored")
            << QStringList{"ok|OK|"} << QStringList{"unknown=Unbekannt", "OK=In Ordnung"} << QStringList{"In Ordnung"} << 1;
        QTest::newRow("token held twice: the lower id receives it")
            << QStringList{"Help|Help|", "HELP|Help|"} << QStringList{"help=Hilfe"} << QStringList{"Hilfe", ""} << 1;
        QTest::newRow("token repeated in the file: its first phrase")
            << QStringList{"Title|Title|"} << QStringList{"Title=Erste", "TITLE=Zweite"} << QStringList{"Erste"} << 1;
        QTest::newRow("tokens that differ only in letter case are two tokens")
            << QStringList{"dateformatY|Y|", "dateformaty|y|"} << QStringList{"dateformatY=J", "dateformaty=j"}
            << QStringList{"J", "j"} << 2;
        // The list's only row has its exact token in the file and takes "J" from it. The other
        // spelling must not reach the same row through the looser match, or "j" would replace it.
        QTest::newRow("another letter case only where no exact token is held")
            << QStringList{"dateformatY|Y|"} << QStringList{"dateformatY=J", "dateformaty=j"} << QStringList{"J"} << 1;
        QTest::newRow("a token holding =")
            << QStringList{"<a href=\"x\">go</a>|go|"} << QStringList{"<a href=\"x\">go</a>=los"} << QStringList{"los"} << 1;
        // Import replaces even a finished translation, unlike automatic translation. "Nein" is
        // already there, so of the two matching rows only one counts as changed.
        QTest::newRow("an earlier translation is replaced")
            << QStringList{"ok|OK|Okay", "no|No|Nein"} << QStringList{"ok=In Ordnung", "no=Nein"}
            << QStringList{"In Ordnung", "Nein"} << 1;
        QTest::newRow("a file without matches changes nothing")
            << QStringList{"ok|OK|Okay"} << QStringList{} << QStringList{"Okay"} << 0;
        // clang-format on
    }
    void importFromTranslatedFile()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QStringList, file);
        QFETCH(QStringList, expected);
        QFETCH(int, changed);
        AddCurrent(phrases);
        // A row in the other project, added to show that import stays within the current one.
        AddRows({"o|Title|Forum-Titel"});
        const QString path = WriteScript("translated.php", file);
        Start();

        QCOMPARE(ImportTranslations(*m_state, path), changed);
        QCOMPARE(Listed("DstWord"), expected);
        QCOMPARE(Stored(m_shop, "DstWord"), expected);
        QCOMPARE(Stored(m_forum, "DstWord"), QStringList({"Forum-Titel"}));
        VerifyClosingSteps();
    }

    void importPrefersTheLowerIdToTheListOrder()
    {
        AddCurrent({"Help|Help|"});
        Start();
        // A row inserted in the grid stands above the stored one but gets the higher id.
        Dataset &words = DM().WordsList;
        words.Insert();
        words.SetFieldAsString("Token", "HELP");
        words.SetFieldAsString("SrcWord", "Help");
        words.Post();
        // Confirms the setup: the list shows the inserted row first, while the store has it second
        // in id order. Without this difference the test could not tell which of the two orders
        // decides.
        QCOMPARE(Listed("Token"), QStringList({"HELP", "Help"}));
        const QString path = WriteScript("translated.php", {"help=Hilfe"});
        QCOMPARE(ImportTranslations(*m_state, path), 1);
        QCOMPARE(Listed("DstWord"), QStringList({"", "Hilfe"}));
        // Joining a null translation to the token would make the whole expression null, and the
        // token would vanish from the result. Replacing null with an empty text keeps "HELP="
        // readable.
        QCOMPARE(Stored(m_shop, "Token || '=' || coalesce(DstWord, '')"), QStringList({"Help=Hilfe", "HELP="}));
    }

    void addNewPhrasesFromFile_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<int>("added");

        // shop.php itself holds exactly these pairs.
        QTest::newRow("the very file the phrases came from")
            << QStringList{"title|Shop|Laden", "buy|Buy now|"} << QStringList{"title=Shop", "buy=Buy now"}
            << QStringList{"title", "buy"} << QStringList{"Shop", "Buy now"} << 0;
        // A token in another letter case is the same token, unless the newer version holds both.
        QTest::newRow("a newer version adds only new tokens")
            << QStringList{"title|Shop|Laden", "buy|Buy now|"}
            << QStringList{"TITLE=My shop", "cart=Cart", "buy=Buy", "cancel=Cancel", "cart=Basket"}
            << QStringList{"title", "buy", "cart", "cancel"} << QStringList{"Shop", "Buy now", "Cart", "Cancel"} << 2;
        // "a" appears twice in the file and is added once with its first phrase, so three pairs
        // give two rows.
        QTest::newRow("an empty phrase list takes every token once")
            << QStringList{} << QStringList{"a=A", "b=B", "a=again"} << QStringList{"a", "b"} << QStringList{"A", "B"} << 2;
        // The exact "dateformatY" is already held. The file has both spellings of that token and
        // of "cart", so the remaining three pairs count as separate tokens and are all added.
        QTest::newRow("tokens that differ only in letter case are two tokens")
            << QStringList{"dateformatY|Y|"} << QStringList{"dateformatY=Y", "dateformaty=y", "CART=Cart", "cart=cart"}
            << QStringList{"dateformatY", "dateformaty", "CART", "cart"} << QStringList{"Y", "y", "Cart", "cart"} << 3;
        QTest::newRow("a token holding =") << QStringList{} << QStringList{"<a href=\"x\">go</a>=Go"}
                                           << QStringList{"<a href=\"x\">go</a>"} << QStringList{"Go"} << 1;
        // clang-format on
    }
    void addNewPhrasesFromFile()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QStringList, file);
        QFETCH(QStringList, tokens);
        QFETCH(QStringList, sources);
        QFETCH(int, added);
        OnBothPaths([&](bool) {
            AddCurrent(phrases);
            AddRows({"o|Cart|Warenkorb"});
            // Replaces the bare file from init, so that the current file on disk matches the
            // phrases of the first case.
            WriteScript("shop.php", QStringList{"title=Shop", "buy=Buy now"});
            const QString path = WriteScript("shop-new.php", file);
            Start();
            // Taken before the command, so the later check can expect the old translations
            // unchanged, followed by one empty entry for each added row.
            const QStringList translations = Stored(m_shop, "DstWord");

            QCOMPARE(AddNewPhrases(*m_state, path), added);
            QCOMPARE(m_posts, DM().WritesInBulk() ? 0 : added);
            QCOMPARE(Listed("Token"), tokens);
            QCOMPARE(Stored(m_shop, "Token"), tokens);
            QCOMPARE(Stored(m_shop, "SrcWord"), sources);
            // New rows belong to the current project and file and are not translated.
            QCOMPARE(Stored(m_shop, "DstWord"), translations + QStringList(added, QString()));
            QCOMPARE(Stored(m_shop, "FileNameID"), QStringList(tokens.size(), QString::number(m_shopFile)));
            // Forum's row has the source text "Cart", but it neither keeps a "cart" token from
            // being added to Shop nor is touched itself.
            QCOMPARE(Stored(m_forum, "Token"), QStringList({"t1"}));
            // The list knows the stored ids of the rows it added.
            QCOMPARE(Listed("id"), Stored(m_shop, "id"));
            VerifyClosingSteps();
        });
    }

    void bulkAndDatasetPathsAgree_data()
    {
        // clang-format off
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QString>("typed");
        // Forum gets t1 and t2, so Shop's rows are t3 to t7: one to translate, a guess, a finished
        // translation, an empty source and one without a match. Pending edits go to t7, the last
        // of them.
        const QStringList rows{"o|Cancel|Abbrechen", "o|Help|Hilfe", "c|cancel|", "c|Help|alt|needs-review", "c|Mine|Meins", "c||", "c|Other|"};
        QTest::newRow("auto translate") << int(AutoTranslation) << rows << QStringList{} << QString();
        QTest::newRow("auto translate, an edit pending") << int(AutoTranslation) << rows << QStringList{} << QString("typed");
        QTest::newRow("fill the gaps") << int(FillTheGaps) << rows << QStringList{} << QString();
        QTest::newRow("fill the gaps, an edit pending") << int(FillTheGaps) << rows << QStringList{} << QString("typed");
        QTest::newRow("import") << int(Import) << rows << QStringList{"t4=Hilfe", "t3=Abbrechen", "t4=again", "t9=none"} << QString();
        // The file repeats the translation that t5 already has. The row is still posted, which the
        // check for at least one post in the test relies on.
        QTest::newRow("import, the same translation") << int(Import) << rows << QStringList{"t5=Meins"} << QString();
        QTest::newRow("add new phrases") << int(AddNew) << rows << QStringList{"n1=New", "t3=cancel", "n2=Newer", "N1=again"} << QString();
        QTest::newRow("add new phrases, an edit pending") << int(AddNew) << rows << QStringList{"n1=New", "t4=Help"} << QString("typed");
        // Builds 120 pairs from n0=New 0 to n119=New 119; a single arg call fills both places with
        // the same number.
        QTest::newRow("add new phrases, more than one statement") << int(AddNew) << rows << [] { QStringList many; for (int i = 0; i < 120; ++i) many << QString("n%1=New %1").arg(i); return many; }() << QString();
        // clang-format on
    }
    // The rows written in bulk leave the store, the phrase list and the message line as posting
    // each row through the list does.
    void bulkAndDatasetPathsAgree()
    {
        QFETCH(int, command);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, file);
        QFETCH(QString, typed);
        const QStringList posted = Outcome(command, rows, file, typed, false);
        // Shows that the first run really went through the phrase list. Had it written in bulk as
        // well, the two outcomes would agree without proving anything.
        QCOMPARE(m_posts > 0, true);
        const QStringList bulk = Outcome(command, rows, file, typed, true);
        // Outcome calls init, which clears the counter, so this number belongs to the second run
        // alone.
        if (DM().WritesInBulk())
            QCOMPARE(m_posts, typed.isEmpty() ? 0 : 1); // only the edit left pending is posted
        // Comparing entry by entry up to the shorter length makes a failure show the first
        // differing row. The sizes are compared last, because a mismatch there says less.
        for (int i = 0; i < qMin(bulk.size(), posted.size()); ++i)
            QCOMPARE(bulk[i], posted[i]);
        QCOMPARE(bulk.size(), posted.size());
    }

    void cancelledDialog_data() { CommandRows({Import, AddNew}); }
    void cancelledDialog()
    {
        QFETCH(int, command);
        AddCurrent({"ok|OK|"});
        Start();
        DM().WordsList.Edit();
        DM().WordsList.SetFieldAsString("DstWord", "typed");
        DM().OwnView.Message = "before";
        // Set after the edit has begun and just before the command. The usual closing checks are
        // not used here, since a cancelled command must leave both this flag and the open edit as
        // they were.
        DM().FBusy = true; // whatever it holds is left as it is

        QCOMPARE(Run(command, std::nullopt), 0);
        QVERIFY(DM().FBusy);
        QCOMPARE(DM().WordsList.GetState(), Dataset::State::Editing);
        QCOMPARE(DM().OwnView.Message, QString("before"));
        QCOMPARE(m_posts, 0);
        // Read from the store, where the typed text must not have arrived: a cancelled dialog may
        // not post the pending edit.
        QCOMPARE(Stored(m_shop, "DstWord"), QStringList({""}));
        QVERIFY(!DM().WordsList.ControlsDisabled());
    }

    void unreadableFile_data() { CommandRows({Import, AddNew}); }
    void unreadableFile()
    {
        QFETCH(int, command);
        AddCurrent({"ok|OK|"});
        Start();
        // This name is never written to the new directory, so opening it fails.
        const QString path = m_dir->filePath("gone.php");
        QCOMPARE(ErrorOf(command, path), "Cannot open file " + QDir::toNativeSeparators(path));
        QCOMPARE(Stored(m_shop, "DstWord"), QStringList({""}));
        VerifyClosingSteps();
    }

    void errorInTheMiddle_data()
    {
        // clang-format off
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("translations");
        // Shop's rows are t4 to t6, and t5 has the refused source "boom". The row before it keeps
        // its new text, while the row after it is not reached and stays empty.
        QTest::newRow("auto translate") << int(AutoTranslation) << QStringList{} << QStringList{"t4=eins", "t5=", "t6="};
        QTest::newRow("fill the gaps") << int(FillTheGaps) << QStringList{} << QStringList{"t4=one", "t5=", "t6="};
        QTest::newRow("import") << int(Import) << QStringList{"t4=uno", "t5=boom", "t6=tre"}
                                << QStringList{"t4=uno", "t5=", "t6="};
        // Here the insert is refused: n1 is stored, n2 carries the source "boom", and n3 is not
        // reached, so it must be missing from the list.
        QTest::newRow("add new phrases") << int(AddNew) << QStringList{"n1=new", "n2=boom", "n3=newer"}
                                         << QStringList{"t4=", "t5=", "t6=", "n1="};
        // clang-format on
    }
    void errorInTheMiddle()
    {
        QFETCH(int, command);
        QFETCH(QStringList, file);
        QFETCH(QStringList, translations);
        AddRows({"o|one|eins", "o|boom|bumm", "o|three|drei", "c|one|", "c|boom|", "c|three|"});
        // Added after the rows, because the insert trigger would otherwise refuse the fixture's
        // own "boom" rows.
        AddRefusingTrigger();
        const QString path = WriteScript("other.php", file);
        // The state to expect where the error undoes the whole command, taken before anything has
        // been changed.
        const QStringList before = Stored(m_shop, "Token || '=' || coalesce(DstWord, '')");
        Start();
        const QString message = ErrorOf(command, path);
        QVERIFY2(message.contains("refused by the test"), qPrintable(message));
        // What was written before the error is committed; the walk stopped at the refused row.
        // A server ends the transaction at the error: nothing of the command is stored, and the
        // message line says so.
        if (lexifold::test::OnPostgres()) {
            QCOMPARE(Stored(m_shop, "Token || '=' || coalesce(DstWord, '')"), before);
            QVERIFY2(DM().OwnView.Message.contains("nothing the command changed was stored"),
                     qPrintable(DM().OwnView.Message));
        } else {
            QCOMPARE(Stored(m_shop, "Token || '=' || coalesce(DstWord, '')"), translations);
        }
        VerifyClosingSteps();
    }

    // Who sets which state: the bulk commands' rows are guesses, an imported translated copy
    // was made by people, a new phrase has no translation yet.
    void statesAfterEachCommand_data()
    {
        // clang-format off
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("auto translate guesses")
            << int(AutoTranslation) << QStringList{"o|Cancel|Abbrechen", "c|Cancel|", "c|Other|"} << QStringList{}
            << QStringList{"t2=needs-review", "t3=untranslated"};
        // The third row has an empty translation but is marked as translated, so it is not filled.
        // An empty text is therefore not enough for filling: the state counts too.
        QTest::newRow("fill the gaps copies, a blank meant so stays")
            << int(FillTheGaps) << QStringList{"c|Alpha|", "c|Beta|Beta-de", "c|Gamma||translated"} << QStringList{}
            << QStringList{"t1=needs-review", "t2=translated", "t3=translated"};
        // Both rows end as translated, including the one that was a guess before: "Zwei?" is
        // replaced by "Zwei" and no longer needs review.
        QTest::newRow("import is a person's translation")
            << int(Import) << QStringList{"c|One|", "c|Two|Zwei?|needs-review"} << QStringList{"t1=Eins", "t2=Zwei"}
            << QStringList{"t1=translated", "t2=translated"};
        QTest::newRow("add new phrases are untranslated")
            << int(AddNew) << QStringList{"c|One|Eins"} << QStringList{"t1=One", "n1=New"}
            << QStringList{"t1=translated", "n1=untranslated"};
        // clang-format on
    }
    void statesAfterEachCommand()
    {
        QFETCH(int, command);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, file);
        QFETCH(QStringList, states);
        AddRows(rows);
        const QString path = WriteScript("other.php", file);
        Start();
        Run(command, path);
        QStringList stored;
        const QStringList tokens = Stored(m_shop, "Token");
        const QStringList numbers = Stored(m_shop, "State");
        // Pairs tokens with states by position, which works because both lists are read in id
        // order. The numbers are turned into names so that a failure can be read.
        for (int i = 0; i < tokens.size(); ++i)
            stored << tokens[i] + "=" + PhraseStateName(PhraseStateOf(numbers[i]));
        QCOMPARE(stored, states);
        QCOMPARE(Listed("State"), numbers); // the grid shows what was stored
    }

    // Auto translate takes rows of projects of the same target language only; a project
    // without a language takes every project's, as before languages existed.
    void autoTranslateKeepsToTheLanguage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("shopLanguage");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same language, other letter case") << "de" << QStringList{"Abbrechen"};
        QTest::newRow("another language") << "fr" << QStringList{""};
        // Without a language the search takes in all three projects, and the third project's
        // "Annuler" has the lowest id.
        QTest::newRow("no language: every project, first in id order") << "" << QStringList{"Annuler"};
        // clang-format on
    }
    void autoTranslateKeepsToTheLanguage()
    {
        QFETCH(QString, shopLanguage);
        QFETCH(QStringList, expected);
        // Stored in capitals while one case gives Shop "de", so the two match only if letter case
        // is ignored.
        Add("update ProductsList set Language=? where id=?", {"DE", m_forum});
        Add("update ProductsList set Language=? where id=?", {shopLanguage, m_shop});
        // A third project without a language: only a project without one takes its rows.
        const qint64 misc = Add("insert into ProductsList (ProductName) values ('Misc')");
        const qint64 miscFile = AddFile(misc, "misc.php", "<?php\n");
        // Inserted before Forum's row to get the lower id. With "de" this row is passed over in
        // spite of that, which shows that the language decides before the id order does.
        AddPhrase(misc, miscFile, "m", "Cancel", "Annuler");
        AddRows({"o|Cancel|Abbrechen", "c|Cancel|"});
        Start();
        AutoTranslate(*m_state);
        QCOMPARE(Stored(m_shop, "DstWord"), expected);
    }

    void withoutPhraseList_data() { CommandRows({AutoTranslation, FillTheGaps, Import, AddNew}); }
    void withoutPhraseList()
    {
        QFETCH(int, command);
        // No project has been chosen yet, so there is no phrase list.
        QCOMPARE(ErrorOf(command, WriteScript("other.php", {"a=b"})),
                 QString("There are no phrases to work on: choose a project and one of its files first."));
        QVERIFY(!DM().FBusy);
        QVERIFY(!DM().WordsList.ControlsDisabled());
        QVERIFY(!DM().AllWords.IsOpen());
    }
};

// Runs the tests with a core application object only, so they need no display.
QTEST_GUILESS_MAIN(tst_Dictionary)
#include "tst_dictionary.moc"
