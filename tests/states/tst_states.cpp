/*
 * Checks how a phrase's state is set, carried along and used: by posts, the upgrade, extraction,
 * writing a translated file and counting progress. Qt Test runs init() before each test function
 * and each data row, so every case starts on a new temporary directory with a new store, one
 * project and one file, a.php. The store tests mostly seed rows with plain SQL, then open
 * ProductsList, which also fills the file and phrase lists, then act through a dataset or a
 * command. They read the table back with separate queries, so a dataset that shows something other
 * than what it stored is caught. The tests of plain functions, such as PlanExtraction, DiffWords
 * and CanonicalLanguageTag, work from their data rows alone.
 */
#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/Dictionary.h"
#include "commands/Extraction.h"
#include "commands/ObsoletePhrases.h"
#include "commands/Progress.h"
#include "commands/Translation.h"
#include "data/PhraseState.h"
#include "data/Schema.h"
#include "text/TextDiff.h"
#include "translate/LanguageTag.h"
#include "workbench/ExtractionPlan.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using lexifold::test::ErrorOf;

// Where a translation stands: the states a phrase goes through, the upgrade of an older
// database, a project's target language. A real database file, the plain view for a window.
class tst_States : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the data module that DM() hands out. Its store lies inside m_dir, so it has to be
    // created after the directory and destroyed before it.
    std::unique_ptr<TWindowState> m_state;
    // Row ids of the project and the file that init() inserts; the helpers and tests bind them as
    // foreign keys.
    qint64 m_project = 0;
    qint64 m_file = 0;

    // Goes through m_state, so it may be used only between init() and cleanup().
    TDM &DM() { return m_state->DM; }
    // Runs one statement with its bound values and returns the command's result as a number. After
    // an insert the callers use that as the new row's id; after an update they ignore it.
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(DM().Conn);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // The state as the table holds it, turned into its name so that a failed comparison prints
    // "needs-review" and not a bare number.
    QString StoredState(qint64 id)
    {
        return PhraseStateName(PhraseStateOf(Scalar(QString("select State from WordsList where id=%1").arg(id))));
    }
    // Inserts a row by SQL, past the dataset, so none of the rules that a post applies touch the
    // state or the previous source given here. The token is 't' for every such row.
    qint64 AddPhrase(const QString &src, const QString &dst, TPhraseState state, const QString &prev = {})
    {
        // The state is bound as the number of its enum value, and an empty previous source as
        // null.
        return Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State, PrevSrcWord)"
                   " values (?, ?, 't', ?, ?, ?, ?)",
                   {m_project, m_file, src, dst, int(state), prev.isEmpty() ? QVariant() : QVariant(prev)});
    }

    // The project's file a.php gets an expression for lines "$l['token'] = 'text';".
    void UseLineExpression()
    {
        // The first group captures the token and the second the text: "$l['open'] = 'Open file';"
        // gives "open" and "Open file". Neither group can hold an apostrophe, so the texts in
        // these tests have none.
        const qint64 expression = Add("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)",
                                      {R"(\$l\['([^']*)'\] = '([^']*)';)"});
        // There is no where clause because init() makes a single project. The tests call this
        // before they open ProductsList, so the project is read with its expression in place.
        Add("update ProductsList set RegExprID=?", {expression});
    }
    // Replaces a.php as a whole with one line for each pair, so a token left out of the list is
    // gone from the file.
    void WriteScript(const QStringList &pairs)
    {
        QByteArray bytes;
        // The pair is cut at its first "=": "open=Open file" becomes "$l['open'] = 'Open file';",
        // and any later "=" stays in the text. Both parts go into one arg() call, so a "%1" inside
        // a token would not be replaced by the text.
        for (const QString &pair : pairs)
            bytes += QString("$l['%1'] = '%2';\n").arg(pair.section('=', 0, 0), pair.section('=', 1)).toUtf8();
        test::WriteFile(m_dir->filePath("a.php"), bytes);
    }
    // Every row of the file as "token|source|translation|state|previous source", obsolete
    // rows marked with a leading "~", in id order.
    QStringList Rows()
    {
        QStringList rows;
        QSqlQuery q(DM().Conn);
        // QVERIFY expands to a plain return and cannot be used in a function that returns a value,
        // hence qFatal, which ends the whole run.
        if (!q.exec("select Token, SrcWord, DstWord, State, coalesce(PrevSrcWord, ''), Obsolete from WordsList order "
                    "by id"))
            qFatal("cannot read WordsList");
        // An empty previous source still gets its separator, so a row without one ends in a bar:
        // "close|Close||untranslated|".
        while (q.next())
            rows << QString(q.value(5).toInt() ? "~" : "")
                        + QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      PhraseStateName(PhraseStateOf(q.value(3))), q.value(4).toString()}
                              .join('|');
        return rows;
    }
    // Reads the rows the open dataset holds, not the table. Set against Rows(), it shows that
    // obsolete rows stay in the store but leave the list.
    QStringList ListedTokens()
    {
        QStringList tokens;
        Dataset &w = DM().WordsList;
        for (int row = 0; row < w.RecordCount(); ++row)
            tokens << w.Value(row, int(w.FieldNames().indexOf("Token"))).toString();
        return tokens;
    }
    // Types a translation the way the grid does, through Edit and Post, so that the post itself
    // turns the state to translated.
    void Translate(const QString &token, const QString &translation)
    {
        Dataset &w = DM().WordsList;
        // A failure here returns from this helper alone: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(w.Locate("Token", token));
        w.Edit();
        w.SetFieldAsString("DstWord", translation);
        w.Post();
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<TWindowState>();
        // Connecting to the new path also sets up the tables; the inserts below rely on them.
        DM().Connect(lexifold::test::StoreLocation(m_dir->filePath("states.db")));
        m_project = Add("insert into ProductsList (ProductName) values ('p')");
        test::WriteFile(m_dir->filePath("a.php"), "<?php\n");
        // The path ends in a slash because folder and file name are joined as they stand:
        // progressOfAFile() expects the folder plus "/a.php".
        m_file = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'a.php', ?)",
                     {m_project, m_dir->path() + "/"});
    }
    void cleanup()
    {
        // The state goes first so that the store is closed before its directory is deleted; some
        // platforms refuse to remove a file that is still open.
        m_state.reset();
        m_dir.reset();
    }

    // An older file's rows get their state by one rule: translated where the translation is
    // not blank and differs from the source, untranslated otherwise.
    void olderDatabaseGetsStates_data()
    {
        // clang-format off
        QTest::addColumn<QVariant>("src");
        // Both text columns are QVariant and not QString, so that a row can bind a real null as
        // well as an empty string.
        QTest::addColumn<QVariant>("dst");
        QTest::addColumn<QString>("state");
        QTest::newRow("translated") << QVariant("Save") << QVariant("Speichern") << "translated";
        QTest::newRow("empty") << QVariant("Save") << QVariant("") << "untranslated";
        QTest::newRow("null translation") << QVariant("Save") << QVariant() << "untranslated";
        QTest::newRow("blanks and control characters") << QVariant("Save") << QVariant(" \t\r\n") << "untranslated";
        QTest::newRow("equal to the source") << QVariant("OK") << QVariant("OK") << "untranslated";
        QTest::newRow("differs only in case") << QVariant("ok") << QVariant("OK") << "translated";
        // The comparison does not trim: " OK" is not "OK", so the row counts as translated.
        QTest::newRow("padded source text") << QVariant("OK") << QVariant(" OK") << "translated";
        // In SQL a comparison with null is neither true nor false, so a plain "differs from" would
        // pass over this row and leave it untranslated.
        QTest::newRow("null source") << QVariant() << QVariant("Etwas") << "translated";
        // clang-format on
    }
    void olderDatabaseGetsStates()
    {
        QFETCH(QVariant, src);
        QFETCH(QVariant, dst);
        QFETCH(QString, state);
        const QString path = m_dir->filePath("old.db");
        {
            // A file as the release before states wrote it.
            QSqlDatabase db = lexifold::test::AddDatabase(lexifold::test::StoreLocation(path), "old");
            QVERIFY(db.open());
            // The inserts that follow name neither State nor Obsolete, so the values checked
            // further down can come only from the upgrade.
            EnsureSchema(db, 3);
            QSqlQuery q(db);
            QVERIFY(q.exec("insert into ProductsList (ProductName) values ('kept')"));
            QVERIFY(q.exec("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '')"));
            QVERIFY(q.prepare(
                "insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (1, 1, 't', ?, ?)"));
            q.addBindValue(src);
            q.addBindValue(dst);
            QVERIFY(q.exec());
            db.close();
        }
        // Has to wait for the end of the block above: Qt wants no QSqlDatabase or QSqlQuery object
        // left on a connection when it is removed.
        QSqlDatabase::removeDatabase("old");
        // A data module of its own on old.db; the one from init() stays connected to states.db
        // meanwhile.
        TDM dm;
        dm.Connect(lexifold::test::StoreLocation(path));
        // Opening the projects is enough to fill WordsList for the first project and its first
        // file, which is why nothing else is opened before the count.
        dm.ProductsList.Open();
        QCOMPARE(dm.WordsList.RecordCount(), 1);
        QCOMPARE(PhraseStateName(CurrentPhraseState(dm.WordsList)), state);
        // A null translation turns into an empty string on both sides, so this check does not tell
        // null from empty.
        QCOMPARE(dm.WordsList.FieldAsString("DstWord"), dst.toString()); // the rows themselves are kept
        QCOMPARE(dm.WordsList.FieldAsString("Obsolete"), QString("0"));
        QVERIFY(dm.ProductsList.HasField("Language"));
        QCOMPARE(dm.ProjectLanguage(), QString()); // no language: Auto translate takes every project
    }

    // A post of the phrase list from the grid, the phrase editor or a command: what it sets and
    // the state it was in decide the stored state.
    void postsSetTheState_data()
    {
        // clang-format off
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dst");      // the translation typed; "<none>" for no change
        QTest::addColumn<QString>("setState"); // the state set explicitly, "" for none
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("prevAfter"); // the previous source kept
        // Every row starts with the previous source "old". It survives in those rows that end as
        // needs-review and is dropped in the ones that end as translated or untranslated.
        QTest::newRow("typing translates") << "untranslated"
                                           << "Sichern"
                                           << ""
                                           << "translated"
                                           << "";
        QTest::newRow("typing over a guess translates") << "needs-review"
                                                        << "Sichern"
                                                        << ""
                                                        << "translated"
                                                        << "";
        // A typed blank is a translation here, unlike in the upgrade, where a blank one becomes
        // untranslated. On a post it takes an empty text to untranslate.
        QTest::newRow("typing a blank translates") << "untranslated"
                                                   << " "
                                                   << ""
                                                   << "translated"
                                                   << "";
        QTest::newRow("emptying untranslates") << "translated"
                                               << ""
                                               << ""
                                               << "untranslated"
                                               << "";
        // The state set explicitly wins over the typing rule: the same "Sichern" without it ends
        // as translated in the first row.
        QTest::newRow("a guess posted as such") << "untranslated"
                                                << "Sichern"
                                                << "needs-review"
                                                << "needs-review"
                                                << "old";
        QTest::newRow("marked for review") << "translated"
                                           << "<none>"
                                           << "needs-review"
                                           << "needs-review"
                                           << "old";
        QTest::newRow("review accepted, source of before dropped") << "needs-review"
                                                                   << "<none>"
                                                                   << "translated"
                                                                   << "translated"
                                                                   << "";
        // An explicit state also wins over emptiness, so a phrase may be translated with no text
        // at all.
        QTest::newRow("an empty one accepted") << "untranslated"
                                               << "<none>"
                                               << "translated"
                                               << "translated"
                                               << "";
        QTest::newRow("marked untranslated") << "translated"
                                             << "<none>"
                                             << "untranslated"
                                             << "untranslated"
                                             << "";
        QTest::newRow("other fields leave it") << "needs-review"
                                               << "<none>"
                                               << ""
                                               << "needs-review"
                                               << "old";
        // clang-format on
    }
    void postsSetTheState()
    {
        QFETCH(QString, before);
        QFETCH(QString, dst);
        QFETCH(QString, setState);
        QFETCH(QString, after);
        QFETCH(QString, prevAfter);
        // The row starts with a translation unless it is untranslated, so that state and text
        // agree before the post. The optional is dereferenced unchecked: the names in the "before"
        // column must be valid ones.
        const qint64 id = AddPhrase("Save", before == "untranslated" ? "" : "Speichern", *PhraseStateFromName(before),
                                    "old");
        DM().ProductsList.Open();
        Dataset &w = DM().WordsList;
        // Makes sure the current row is the one just inserted before it is edited.
        QCOMPARE(w.FieldAsString("id").toLongLong(), id);
        w.Edit();
        // Changed in every case, so that there is something to post even where neither translation
        // nor state is set, as in "other fields leave it".
        w.SetFieldAsString("Token", "t2");
        if (dst != "<none>")
            w.SetFieldAsString("DstWord", dst);
        if (!setState.isEmpty())
            SetPhraseState(w, *PhraseStateFromName(setState));
        w.Post();
        QCOMPARE(StoredState(id), after);
        QCOMPARE(PhraseStateName(CurrentPhraseState(w)), after); // the grid shows what was stored
        // Read from the table, with null and empty treated alike, since either means that no
        // previous source is kept.
        QCOMPARE(Scalar(QString("select coalesce(PrevSrcWord, '') from WordsList where id=%1").arg(id)), prevAfter);
    }

    void newPhraseTypedInIsTranslated()
    {
        DM().ProductsList.Open();
        Dataset &w = DM().WordsList;
        w.Insert();
        w.SetFieldAsString("Token", "new");
        w.SetFieldAsString("SrcWord", "New");
        w.Post();
        // The id comes from the dataset, so Post must have brought the key of the new row back
        // into it.
        QCOMPARE(StoredState(w.FieldAsInteger("id")), QString("untranslated"));
        w.Insert();
        w.SetFieldAsString("Token", "typed");
        w.SetFieldAsString("DstWord", "Neu");
        w.Post();
        QCOMPARE(StoredState(w.FieldAsInteger("id")), QString("translated"));
        // 2 is the stored number of translated, the same one that stateNames_data() lists.
        QCOMPARE(w.FieldAsString("State"), QString("2"));
    }

    // A blank or source-equal translation marked translated is written as it stands; unmarked,
    // a blank one still counts as missing.
    void translatedBlankIsWrittenAsItStands_data()
    {
        // clang-format off
        QTest::addColumn<QString>("dst");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank separator, translated") << " " << int(TPhraseState::Translated) << "$l['sep'] = ' ';";
        // The blank is not written, so the line keeps its source text ",". With the state
        // translated, the same blank replaces it in the row above.
        QTest::newRow("blank, untranslated") << " " << int(TPhraseState::Untranslated) << "$l['sep'] = ',';";
        QTest::newRow("blank, needs review") << " " << int(TPhraseState::NeedsReview) << "$l['sep'] = ',';";
        QTest::newRow("empty, translated") << "" << int(TPhraseState::Translated) << "$l['sep'] = '';";
        // clang-format on
    }
    void translatedBlankIsWrittenAsItStands()
    {
        QFETCH(QString, dst);
        QFETCH(int, state);
        QFETCH(QString, expected);
        test::WriteFile(m_dir->filePath("a.php"), "$l['sep'] = ',';");
        const qint64 expression = Add("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)",
                                      {R"(\$l\['([^']*)'\] = '([^']*)';)"});
        Add("update ProductsList set RegExprID=?", {expression});
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'sep', ',', "
            "?, ?)",
            {m_project, m_file, dst, state});
        // Opened after the inserts, so that the datasets read the expression and the phrase
        // written by SQL.
        DM().ProductsList.Open();
        // TranslateFile takes its input from the view's source text and leaves the result in the
        // view's translation text.
        m_state->View().SetSourceText(QStringLiteral("$l['sep'] = ',';"));
        TranslateFile(*m_state);
        QCOMPARE(m_state->View().TranslationText(), expected);
    }

    // Pairs against the rows a file held: stored rows "id|token|text|translation" ("~" first
    // for an obsolete row), pairs "token=text"; the plan as "+token|text|translation|state|prev",
    // "-id" for a row made obsolete, "^id" for one back.
    void planExtraction_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("plan");
        QTest::newRow("unchanged") << QStringList{"1|a|A|x", "2|b|B|"} << QStringList{"a=A", "b=B"} << true
                                   << QStringList{};
        QTest::newRow("new token") << QStringList{"1|a|A|x"} << QStringList{"a=A", "n=N"} << true
                                   << QStringList{"+n|N||untranslated|"};
        // A changed text never alters the stored row. A new row takes over the translation, with
        // the old text as its previous source, and row 1 becomes obsolete.
        QTest::newRow("changed text keeps the translation to review")
            << QStringList{"1|a|Open file|Datei öffnen"} << QStringList{"a=Open a file"} << true
            << QStringList{"+a|Open a file|Datei öffnen|needs-review|Open file", "-1"};
        // With no translation to carry over there is nothing to review, so the new row is
        // untranslated and has no previous source.
        QTest::newRow("changed untranslated text is just new")
            << QStringList{"1|a|Old|"} << QStringList{"a=New"} << true << QStringList{"+a|New||untranslated|", "-1"};
        QTest::newRow("token gone") << QStringList{"1|a|A|x", "2|b|B|y"} << QStringList{"b=B"} << true
                                    << QStringList{"-1"};
        // The same rows and pairs as in the case above, where row 1 becomes obsolete; an
        // incomplete search must not conclude that a missing token is gone.
        QTest::newRow("gone, but the search was cut short")
            << QStringList{"1|a|A|x", "2|b|B|y"} << QStringList{"b=B"} << false << QStringList{};
        // The obsolete row 1 matches token and text exactly, so it is revived with its own
        // translation "x" and no row is added. The live row 2 is left without a pair and becomes
        // obsolete.
        QTest::newRow("an obsolete row comes back")
            << QStringList{"~1|a|A|x", "2|a|A2|y"} << QStringList{"a=A"} << true << QStringList{"^1", "-2"};
        // Exact matches are settled first: "One" takes row 1. The pair "Three" and row 2 are left
        // over with the same token, so "Three" inherits "Zwei" from row 2 and not "Eins".
        QTest::newRow("a token twice, one text changed")
            << QStringList{"1|t|One|Eins", "2|t|Two|Zwei"} << QStringList{"t=One", "t=Three"} << true
            << QStringList{"+t|Three|Zwei|needs-review|Two", "-2"};
        // The pairs come in the opposite order to the rows. Matching by position would see two
        // changed texts; matching by token and text sees none.
        QTest::newRow("the text another row keeps is no change")
            << QStringList{"1|t|One|Eins", "2|t|Two|Zwei"} << QStringList{"t=Two", "t=One"} << true << QStringList{};
        // A row answers for one pair. The second "One" becomes a new phrase, and as row 1 is
        // already taken, it does not get a copy of "Eins".
        QTest::newRow("a pair twice where one row holds it")
            << QStringList{"1|t|One|Eins"} << QStringList{"t=One", "t=One"} << true
            << QStringList{"+t|One||untranslated|"};
        // The live row 1 takes the pair before the obsolete row 2 can, so row 2 is not revived and
        // the plan stays empty.
        QTest::newRow("unchanged around an obsolete row of the same pair") << QStringList{"1|a|A|x", "~2|a|A|y", "3|b|B|"} << QStringList{"a=A", "b=B"} << true << QStringList{};
        // Texts are compared with their letter case: "A" turned to "a" is a change, and the
        // translation "x" goes to review.
        QTest::newRow("unchanged but for one text's letter case") << QStringList{"1|a|A|x", "2|b|B|"} << QStringList{"a=a", "b=B"} << true << QStringList{"+a|a|x|needs-review|A", "-1"};
        // "ab" with "c" and "a" with "bc" both read "abc" when joined, so token and text have to
        // be compared apart. The tokens differ, so nothing is inherited.
        QTest::newRow("the same characters split elsewhere") << QStringList{"1|ab|c|"} << QStringList{"a=bc"} << true << QStringList{"+a|bc||untranslated|", "-1"};
        // Two rows and two pairs, yet something is to be done: row 2 is obsolete and must be
        // revived. Equal numbers of rows and pairs do not prove that the file is unchanged.
        QTest::newRow("the live rows and one pair more") << QStringList{"1|a|A|x", "~2|b|B|y"} << QStringList{"a=A", "b=B"} << true << QStringList{"^2"};
        QTest::newRow("one pair fewer than the live rows") << QStringList{"1|a|A|x", "2|b|B|y"} << QStringList{"a=A"} << true << QStringList{"-2"};
        // clang-format on
    }
    void planExtraction()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, pairs);
        QFETCH(bool, complete);
        QFETCH(QStringList, plan);
        QList<TStoredPhrase> rows;
        for (QString row : stored) {
            // Read before the mark is cut off, as remove() changes the string in place. The loop
            // variable is a copy, so the fetched list keeps its marks.
            const bool obsolete = row.startsWith('~');
            // split() keeps empty parts, so "2|b|B|" still gives four of them and parts[3] is
            // there, though empty.
            const QStringList parts = row.remove(0, obsolete ? 1 : 0).split('|');
            rows.append({parts[0].toLongLong(), parts[1], parts[2], parts[3], obsolete});
        }
        TPhrasePairList found;
        for (const QString &pair : pairs)
            found.append({pair.section('=', 0, 0), pair.section('=', 1)});
        const TExtractionPlan result = PlanExtraction(rows, found, complete);
        QStringList got;
        // The plan is listed as added, then revived, then obsoleted; the expected lists in the
        // data rows must keep that order, as in "^1", "-2".
        for (const TNewPhrase &p : result.Added)
            got << "+" + QStringList{p.Token, p.SrcWord, p.DstWord, PhraseStateName(p.State), p.PrevSrcWord}.join('|');
        for (const qint64 id : result.Revived)
            got << QString("^%1").arg(id);
        for (const qint64 id : result.Obsoleted)
            got << QString("-%1").arg(id);
        QCOMPARE(got, plan);
    }

    // A fixture file edited between two extractions: a changed text, a token gone, a new one.
    void changedSourcesBetweenTwoExtractions()
    {
        UseLineExpression();
        WriteScript({"open=Open file", "close=Close", "gone=Gone soon", "same=Same"});
        DM().ProductsList.Open();
        QCOMPARE(ExtractPhrases(*m_state), 4);
        Translate("open", "Datei öffnen");
        Translate("gone", "Bald weg");
        Translate("same", "Gleich");

        WriteScript({"open=Open a file", "close=Close", "same=Same", "new=New"});
        // Counts the added rows, which are the changed "open" and the new "new". The two rows made
        // obsolete are not part of the number.
        QCOMPARE(ExtractPhrases(*m_state), 2);
        // In id order, so the four rows of the first extraction come first and the two added ones
        // last. "same" keeps its translation and its state.
        QCOMPARE(Rows(),
                 QStringList({"~open|Open file|Datei öffnen|translated|", "close|Close||untranslated|",
                              "~gone|Gone soon|Bald weg|translated|", "same|Same|Gleich|translated|",
                              "open|Open a file|Datei öffnen|needs-review|Open file", "new|New||untranslated|"}));
        // The phrase list shows the file as it is now.
        QCOMPARE(ListedTokens(), QStringList({"close", "same", "open", "new"}));
        QCOMPARE(ExtractPhrases(*m_state), 0); // a re-run changes nothing

        // Obsolete rows are not translated into the file, nor offered by Auto translate.
        m_state->View().SetSourceText("$l['gone'] = 'Gone soon';\n$l['open'] = 'Open a file';\n");
        // "gone" keeps its source text although its obsolete row still holds "Bald weg", while
        // "open" is written although it needs review.
        TranslateFile(*m_state);
        QCOMPARE(m_state->View().TranslationText(),
                 QString("$l['gone'] = 'Gone soon';\n$l['open'] = 'Datei öffnen';\n"));
        const qint64 other = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'b.php', ?)",
                                 {m_project, m_dir->path() + "/"});
        test::WriteFile(m_dir->filePath("b.php"), "");
        // The same source text as the obsolete row "gone", whose translation is "Bald weg". Taking
        // that row as a model would fill this one and make the count below 1.
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, 'x', 'Gone soon', "
            "'')",
            {m_project, other});
        DM().FileName.Last();
        QCOMPARE(AutoTranslate(*m_state), 0);

        // Reviewing the changed row accepts it and forgets the source before.
        DM().FileName.First();
        // The list leaves out the obsolete row "open", so this finds the one that needs review.
        QVERIFY(DM().WordsList.Locate("Token", "open"));
        DM().WordsList.Edit();
        SetPhraseState(DM().WordsList, TPhraseState::Translated);
        DM().WordsList.Post();
        // Index 4 is the fifth row by id, the "open" added by the second extraction. Nothing
        // follows its last bar, as the previous source is gone.
        QCOMPARE(Rows().value(4), QString("open|Open a file|Datei öffnen|translated|"));

        // Purging removes the obsolete rows of the file and nothing else.
        QCOMPARE(PurgeObsoletePhrases(DM(), QString::number(m_project), QString::number(m_file)), 2);
        QCOMPARE(Rows(), QStringList({"close|Close||untranslated|", "same|Same|Gleich|translated|",
                                      "open|Open a file|Datei öffnen|translated|", "new|New||untranslated|",
                                      "x|Gone soon||untranslated|"}));
        // Called without a file this time; the project has no obsolete row left, so the count is
        // 0.
        QCOMPARE(PurgeObsoletePhrases(DM(), QString::number(m_project)), 0);
    }

    void theOldTextBackRevivesItsRow()
    {
        UseLineExpression();
        WriteScript({"k=Before"});
        DM().ProductsList.Open();
        ExtractPhrases(*m_state);
        Translate("k", "Vorher");
        WriteScript({"k=After"});
        // Adds a second row "After", which inherits "Vorher" to be reviewed, and makes the first
        // row obsolete.
        ExtractPhrases(*m_state);
        WriteScript({"k=Before"});
        // The return value is 0 although the store changes: the first row is revived and the
        // second made obsolete, but no row is added.
        QCOMPARE(ExtractPhrases(*m_state), 0);
        QCOMPARE(Rows(), QStringList({"k|Before|Vorher|translated|", "~k|After|Vorher|needs-review|Before"}));
        QCOMPARE(ListedTokens(), QStringList({"k"}));
    }

    // A search that fails part-way, or finds nothing, is no sign that the file's phrases went.
    void failedSearchMakesNothingObsolete_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("error"); // how the command ends
        QTest::newRow("expression error") << "(unclosed" << "The expression failed on ";
        // An expression that compiles but matches nothing ends without an error, so this row
        // checks that an empty result alone does not make the stored rows obsolete.
        QTest::newRow("nothing found") << "nomatch(x)(y)" << "<no error>";
        // clang-format on
    }
    void failedSearchMakesNothingObsolete()
    {
        QFETCH(QString, expression);
        QFETCH(QString, error);
        UseLineExpression();
        WriteScript({"a=A", "b=B"});
        DM().ProductsList.Open();
        ExtractPhrases(*m_state);
        // Replaced after the first extraction, so there are live rows that a wrong plan could make
        // obsolete.
        DM().OwnView.Expression = expression;
        // Stays -1 when ExtractPhrases throws before it returns, and becomes 0 when nothing is
        // found; the check below accepts either.
        int added = -1;
        // ErrorOf gives "<no error>" when nothing is thrown. The other message goes on after the
        // beginning tested here, hence startsWith.
        QVERIFY(ErrorOf([&] { added = ExtractPhrases(*m_state); }).startsWith(error));
        QVERIFY(added <= 0);
        QCOMPARE(Rows(), QStringList({"a|A||untranslated|", "b|B||untranslated|"}));
    }

    void purgeNeedsAProject()
    {
        QCOMPARE(ErrorOf([&] { PurgeObsoletePhrases(DM(), QString()); }),
                 QString("There are no phrases to purge: choose a project and one of its files first."));
    }

    void wordDifferences_data()
    {
        // clang-format off
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Removed words are marked "[-...-]" and added ones "{+...+}"; unmarked text is common to
        // both.
        QTest::addColumn<QString>("marked");
        QTest::newRow("same") << "Open file"
                              << "Open file"
                              << "Open file";
        // The added piece includes the blank after the word, so that leaving it out gives back
        // "Open file" with a single blank.
        QTest::newRow("word added") << "Open file"
                                    << "Open a file"
                                    << "Open {+a +}file";
        // Whole words are compared: "files" and "file" are replaced entirely, not marked as one
        // lost letter. The blank between the two changes stays common.
        QTest::newRow("word changed") << "Save all files"
                                      << "Save every file"
                                      << "Save [-all-]{+every+} [-files-]{+file+}";
        // Punctuation is a piece apart from its word, so "Done" stays unchanged when the full stop
        // becomes an exclamation mark.
        QTest::newRow("punctuation") << "Done."
                                     << "Done!"
                                     << "Done[-.-]{+!+}";
        QTest::newRow("from nothing") << ""
                                      << "New"
                                      << "{+New+}";
        QTest::newRow("to nothing") << "Old"
                                    << ""
                                    << "[-Old-]";
        QTest::newRow("letters beyond ASCII are words") << "Größe ändern"
                                                        << "Größe setzen"
                                                        << "Größe [-ändern-]{+setzen+}";
        // clang-format on
    }
    void wordDifferences()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, marked);
        const QList<TDiffPiece> pieces = DiffWords(before, after);
        QCOMPARE(MarkedDiff(pieces), marked);
        // The pieces give back both texts.
        QString a;
        QString b;
        // Leaving out the added pieces must give the first text, and leaving out the removed ones
        // the second. For "Open {+a +}file" that is "Open file" and "Open a file", blanks
        // included.
        for (const TDiffPiece &p : pieces) {
            if (p.kind != TDiffPiece::Kind::Added)
                a += p.text;
            if (p.kind != TDiffPiece::Kind::Removed)
                b += p.text;
        }
        QCOMPARE(a, before);
        QCOMPARE(b, after);
    }

    void sourceWords_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("two words") << "Open file" << 2;
        QTest::newRow("blanks around") << "  Open \t file\n" << 2;
        QTest::newRow("punctuation stays with its word") << "Done, really!" << 2;
        // A run of characters between blanks counts when it holds a letter or a digit. The dash
        // has neither, while "%s" and "2" in the next two rows do.
        QTest::newRow("a lone dash is no word") << "A - B" << 2;
        QTest::newRow("placeholders with letters count") << "%s of %d" << 3;
        QTest::newRow("numbers") << "Page 2 of 10" << 4;
        // The escape takes exactly four hex digits, so the text is "10", a no-break space and
        // "MB".
        QTest::newRow("no-break space parts words") << "10\u00a0MB" << 2;
        QTest::newRow("letters beyond ASCII") << "Größe ändern" << 2;
        // clang-format on
    }
    void sourceWords()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(SourceWords(text), words);
    }

    // Progress counts the live phrases of a file by state; obsolete ones are not counted.
    void progressOfAFile()
    {
        AddPhrase("Open file", "", TPhraseState::Untranslated);
        AddPhrase("Save all", "Alles speichern", TPhraseState::Translated);
        AddPhrase("Close it now", "Schließen", TPhraseState::NeedsReview);
        const qint64 gone = AddPhrase("Gone", "", TPhraseState::Untranslated);
        // AddPhrase() has no parameter for this, so the row is marked afterwards. If it were
        // counted, the first number below would be 4.
        Add("update WordsList set Obsolete=1 where id=?", {gone});
        // Three live phrases, one in each state. The live sources have 2, 2 and 3 words, 7
        // together, so the 5 at the end is not the word count of all of them.
        const TProgress expected{3, 1, 1, 1, 5};
        // No dataset has been opened in this test, so both progress functions must count from the
        // store itself.
        QCOMPARE(FileProgress(DM(), m_file), expected);
        const QList<TFileProgress> files = ProjectProgress(DM(), m_project);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].Path, m_dir->path() + "/a.php");
        QCOMPARE(files[0].Counts, expected);
    }

    void stateNames_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state"); // -1: no state
        // These numbers are what the State column holds, so giving the enum values another order
        // would change the meaning of existing stores.
        QTest::newRow("untranslated") << "untranslated" << 0;
        QTest::newRow("needs-review") << "needs-review" << 1;
        QTest::newRow("translated, other case, padded") << " Translated " << 2;
        QTest::newRow("fuzzy is no name of ours") << "fuzzy" << -1;
        QTest::newRow("empty") << "" << -1;
        // clang-format on
    }
    void stateNames()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        const std::optional<TPhraseState> found = PhraseStateFromName(name);
        QCOMPARE(found ? int(*found) : -1, state);
        // The name given back is the plain form: " Translated " returns as "translated".
        if (found)
            QCOMPARE(PhraseStateName(*found), name.trimmed().toLower());
    }

    void languageTags_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "!" for an error
        QTest::newRow("language") << "de"
                                  << "de";
        QTest::newRow("region in capitals") << "pt-br"
                                            << "pt-BR";
        QTest::newRow("underscore read as hyphen") << "pt_BR"
                                                   << "pt-BR";
        QTest::newRow("script in title case") << "ZH-HANT-tw"
                                              << "zh-Hant-TW";
        QTest::newRow("numeric region") << "es-419"
                                        << "es-419";
        QTest::newRow("variant") << "de-CH-1996"
                                 << "de-CH-1996";
        QTest::newRow("extended language") << "zh-yue-HK"
                                           << "zh-yue-HK";
        QTest::newRow("extension and private use") << "en-US-u-ca-gregory-x-twain"
                                                   << "en-US-u-ca-gregory-x-twain";
        QTest::newRow("private use only") << "x-klingon"
                                          << "x-klingon";
        // A blank text is not an error: it gives an empty tag, the value of a project without a
        // language.
        QTest::newRow("blank is no language") << "  "
                                              << "";
        QTest::newRow("a name") << "German"
                                << "german"; // five to eight letters are a registered-length language
        QTest::newRow("one letter") << "d"
                                    << "!";
        QTest::newRow("digits") << "12"
                                << "!";
        // The hyphen leaves an empty part at the end, which is refused and not trimmed away.
        QTest::newRow("trailing hyphen") << "de-"
                                         << "!";
        QTest::newRow("blank inside") << "de DE"
                                      << "!";
        // "DE" already fills the place of the region, and "AT" fits none of the parts that may
        // follow it.
        QTest::newRow("region twice") << "de-DE-AT"
                                      << "!";
        // A single letter such as "u" opens an extension, which needs at least one part after it,
        // as "ca-gregory" in the valid row above.
        QTest::newRow("empty extension") << "de-u"
                                         << "!";
        // clang-format on
    }
    void languageTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString result;
        const QString error = ErrorOf([&] { result = CanonicalLanguageTag(text); });
        if (expected == "!") {
            // The message quotes the text as it was typed, not a half-converted form of it. The
            // early return skips the checks for a valid tag.
            QCOMPARE(error, QString("\"%1\" is not a language tag: use a BCP 47 tag such as de, pt-BR or zh-Hant-TW")
                                .arg(text));
            return;
        }
        QCOMPARE(error, QString("<no error>"));
        QCOMPARE(result, expected);
    }

    // A project's language is stored canonical from whatever posts the project; a text that is
    // no tag is refused before anything is written.
    void projectLanguageIsCheckedOnPost()
    {
        DM().ProductsList.Open();
        Dataset &p = DM().ProductsList;
        p.Edit();
        p.SetFieldAsString("Language", "pt_br");
        p.Post();
        // Reads the table without a where clause, which is enough as init() makes a single
        // project. "pt_br" went in, so the post itself did the conversion.
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
        QCOMPARE(DM().ProjectLanguage(), QString("pt-BR"));
        p.Edit();
        p.SetFieldAsString("Language", "Portuguese (Brazil)");
        QVERIFY(ErrorOf([&] { p.Post(); }).contains("\"Portuguese (Brazil)\" is not a language tag"));
        // The refused post left the value of the one before in the table.
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
    }
};

// Starts a QCoreApplication without a display, which is enough because these tests open no window.
QTEST_GUILESS_MAIN(tst_States)
#include "tst_states.moc"
