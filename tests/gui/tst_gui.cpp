/*
 * Drives the main window through its widgets and checks what they show, what the database holds
 * and which files were written. init() opens a fresh window for a test or data row and cleanup()
 * closes it. Helpers such as StoredProject() and ProjectWithPhrases() fill the store first and
 * then make the window read it. Message boxes and file dialogs take prepared answers, which must
 * be set before the click that asks; the texts shown are collected afterwards. Modal dialogs are
 * worked by a timer started before the call that opens them, and background runs are awaited with
 * the QTRY macros, which keep events flowing.
 */
#include "BackgroundTranslation.h"
#include "ChangedElsewhereBox.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "ElidedLabel.h"
#include "EscapingEditor.h"
#include "ExtractionPage.h"
#include "FindBox.h"
#include "GridFindBox.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "MessageHistory.h"
#include "ProjectsPage.h"
#include "ScriptView.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "Utils.h"
#include "WindowFixture.h"
#include "data/DatabaseLocation.h"
#include "data/DatasetModel.h"
#include "data/Transaction.h"
#include "editphrases.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace lexifold;

// Lets QtTest carry the choice as a column type, which postOverAnotherClientsChangeAsks_data()
// needs for addColumn and QFETCH. It stands outside the namespaces because the macro specializes a
// Qt template at global scope, hence the qualified name.
Q_DECLARE_METATYPE(lexifold::TChangeChoice)

namespace {

// A line of the sample scripts: token in group 1, phrase in group 2.
const QString phpExpression = QStringLiteral(R"(\$lang\['(\w+)'\]\s*=\s*'([^']*)')");

} // namespace

// The main window driven through its widgets, on a database in a temporary folder; dialogs and
// message boxes answer through their seams.
class tst_Gui : public QObject, public test::TWindowFixture {
    Q_OBJECT

    test::TProjectsControls P() { return test::TProjectsControls(m_w->Projects); }
    // Like P() and M(), this builds a small set of control pointers anew at each call and returns
    // it by value. The result is used through its arrow operator or passed where a widget is
    // wanted, so it must not be kept beyond the window it was made from.
    test::TExtractionControls X() { return test::TExtractionControls(m_w->TabSheet2); }
    test::TMainControls M() { return test::TMainControls(m_w->TabSheet3); }
    // Reads the full text of the message line and not the text it paints, because a long message
    // is shortened to fit the label; longMessagesShowWhole() tests that shortening.
    QString Message() { return m_w->MessageLine()->FullText(); }

    static QByteArray ReadFile(const QString &path) { return test::ReadFile(path); }
    // Clicks with the mouse, so a disabled button does nothing, as for a user. A test that relies
    // on the click must first bring the dataset into a state where the button is enabled.
    void Click(TDBNavigator *navigator, const QString &button)
    {
        QTest::mouseClick(navigator->Button(button), Qt::LeftButton);
    }
    // Types into a grid cell through its in-place editor and commits with Return.
    void TypeInCell(TDBGrid *grid, int gridRow, int column, const QString &text)
    {
        // The row counts the rows as the grid shows them. The phrase grid is sorted by
        // translation, so callers look the row up by its token just before they type, and a row
        // number is stale once an edit has been posted.
        const QModelIndex index = grid->model()->index(gridRow, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        // An open in-place editor is what indexWidget() returns for its cell, so a null result
        // means that the cell did not go into editing. The check returns from this helper alone;
        // the calling test goes on and fails at its own next comparison.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index));
        QVERIFY2(editor, "no cell editor");
        // The editor opens with the stored text in it. Selecting that text makes the typed text
        // replace it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid->indexWidget(index)); // the delegate commits a moment later
    }
    void ChooseGridRow(TDBGrid *grid, int gridRow)
    {
        // The click goes to the viewport, since that is the widget of a scroll area that gets
        // mouse events, and to the middle of the row's first cell. A row scrolled out of sight has
        // its rectangle outside the viewport, so this helper is for rows in view.
        const QModelIndex index = grid->model()->index(gridRow, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    static QStringList GridColumn(TDBGrid *grid, int column) { return ColumnTexts(grid, column); }
    QStringList Items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Cuts the selection out of the exact text by exact positions, where CR LF counts as two
    // characters. A text cursor would count it as one and give a paragraph separator in its place.
    QString Selected(TScriptView *view) { return view->ExactText().mid(view->ExactSelStart(), view->ExactSelLength()); }
    // A stored project with one expression (the only one) and files in src/, shown as the
    // current project.
    qint64 StoredProject(const QList<std::pair<QString, QByteArray>> &files, const QString &expression = phpExpression)
    {
        // The files are added before ShowStoredProjects(), so that the window finds them when it
        // reads the project. In a fresh database the file added first gets id 1, and
        // StoreLargePhrases() and translationViewBelongsToItsFile() rely on that.
        const qint64 project = AddProject("Demo", OnlyExpression(expression));
        for (const auto &[name, bytes] : files)
            AddFile(project, name, bytes);
        ShowStoredProjects();
        return project;
    }

    // Large enough for a run in the background: $lang['kN'] = 'vN'; with the prefix given.
    static constexpr int kLargeEntries = 30000;
    static QByteArray LargeScript(const char *text)
    {
        // LargeScript("v") starts with <?php and then has the entries k0 = 'v0' to k29999 =
        // 'v29999'. The same call with "w" gives the same tokens with other values, so it is
        // exactly the file expected after a translation.
        QByteArray script = "<?php\n";
        for (int i = 0; i < kLargeEntries; ++i)
            script += "$lang['k" + QByteArray::number(i) + "'] = '" + text + QByteArray::number(i) + "';\n";
        return script;
    }
    // The phrases of LargeScript("v") in file 1, each translated as LargeScript("w") has it; one
    // statement, so that the fixture stays quick on either store.
    void StoreLargePhrases(qint64 project)
    {
        // The recursive query counts from 0 and adds one while the number is below 29999, so its
        // last row is 29999 and 30000 rows are inserted. The limit is put into the text with
        // arg(), while the project id is bound to the one question mark.
        Sql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1)"
                           " insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord)"
                           " select ?, 1, 'k' || i, 'v' || i, 'w' || i from n")
                .arg(kLargeEntries - 1),
            {project});
    }
    // The large file chosen on the main page, its translation under way in the background.
    bool StartLargeTranslation()
    {
        // The file grid is on the Projects page, which is hidden after this line. The click on it
        // still arrives, because QTest sends the event straight to the widget.
        m_w->PageControl->setCurrentWidget(M());
        ChooseGridRow(P()->cxGrid3, 0);
        QTest::mouseClick(M()->SpeedButton4, Qt::LeftButton);
        // True only while the run is still under way, so callers check it at once. It depends on
        // kLargeEntries being big enough: a small file is translated in the foreground and would
        // leave nothing running here, and the background tests would stop at their first check.
        return m_w->Background->IsRunning();
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    // QtTest calls init() and cleanup() around each test function and also around each of its data
    // rows, so no row sees what another one stored. If the window does not open, the check fails
    // and the test function is not run.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void startsAsDesigned()
    {
        QCOMPARE(m_w->windowTitle(), MainCaption(FileVersionString()));
        QCOMPARE(m_w->size(), QSize(770, 533));
        QCOMPARE(m_w->PageControl->tabText(0), QStringLiteral("Projects"));
        QCOMPARE(m_w->PageControl->tabText(1), QStringLiteral("Phrases Exatraction"));
        QCOMPARE(m_w->PageControl->tabText(2), QStringLiteral("Main"));
        QCOMPARE(m_w->PageControl->currentIndex(), 0);
        QCOMPARE(m_w->PageControl->tabPosition(), QTabWidget::South);
        const test::TProjectsControls projects = P(); // the loop walks its array
        for (QCheckBox *box : projects.CheckBoxes)
            QVERIFY(box->isChecked());
        QCOMPARE(m_w->SearchOptions(), 127u);
        QVERIFY(M()->chbUseToken->isChecked());
        QVERIFY(!m_w->Autosave());
        QVERIFY(!m_w->TranslateAfterLoading());
        QCOMPARE(Action("Scan for files")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(Action("Search for word")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(Action("Extract Phrases")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(Action("Translation")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(Action("Auto translate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QVERIFY(!Action("Connect")->isVisible());
        // No two actions share a key where both are active: Qt would run neither. The window's
        // keys hold everywhere; the translator's keys in the phrase grid and the phrase editor.
        QSet<QKeySequence> keys;
        // The first pass collects the keys that hold in the whole window. Actions bound to a
        // widget and its children are left out, since two widgets may use the same key without a
        // clash.
        for (QAction *a : m_w->findChildren<QAction *>()) {
            if (a->shortcut().isEmpty() || a->shortcutContext() == Qt::WidgetWithChildrenShortcut)
                continue;
            QVERIFY2(!keys.contains(a->shortcut()), qPrintable(a->shortcut().toString()));
            keys.insert(a->shortcut());
        }
        for (QWidget *widget :
             {static_cast<QWidget *>(M()->cxGridClassMembersParams), static_cast<QWidget *>(m_w->frmEdit)}) {
            // Each widget starts from a fresh copy of the window's keys. A clash with a window key
            // or within the widget is found, but the grid and the phrase editor may share a key.
            // Alternative shortcuts count too. An action already counted for the whole window
            // would fail here if it were also added to one of these widgets.
            QSet<QKeySequence> here = keys;
            for (QAction *a : widget->actions())
                for (const QKeySequence &key : a->shortcuts()) {
                    QVERIFY2(!here.contains(key), qPrintable(key.toString()));
                    here.insert(key);
                }
        }
    }

    // A file that is no database: the driver's text in the error box, the window stays usable.
    void unusableDatabaseShowsTheDriverText()
    {
        LEXIFOLD_SQLITE_ONLY("a file's bytes");
        const QString junk = m_dir->filePath("junk.db");
        // The file needs content, because SQLite takes an empty file for a new database and would
        // open it without complaint. Here the first bytes are not its header, so the first access
        // fails.
        WriteFile("junk.db", QByteArray(4096, 'x'));
        TWindowState state;
        TfrmMain window(state, junk);
        // Stopped before the window is shown and events run, so the timer cannot go off in the
        // middle of the test. The connection is then made by the ConnectClick() call below, at a
        // known point.
        window.Timer->stop();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ConnectClick();
        // Hands over the texts of the boxes shown since the last call and forgets them. Tests
        // therefore take them right after the step they belong to; an empty list means that the
        // step showed no box.
        const QStringList shown = TMessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("not a database"), qPrintable(shown.first()));
        QVERIFY(window.isVisible());
        // The failed connection must leave the project grid empty but alive: its model still
        // answers.
        QCOMPARE(test::TProjectsControls(window.Projects)->cxGrid2->model()->rowCount(), 0);
    }

    // From an empty database to a saved translated file, through the widgets only.
    void emptyDatabaseToSavedTranslation()
    {
        // The CR LF line ends are part of the test. The positions checked below and the saved file
        // are compared with them, so a step that turned them into LF would show up.
        const QByteArray script = "<?php\r\n$lang['hi'] = 'Hello';\r\n$lang['bye'] = 'Goodbye';\r\n";
        WriteFile("src/main.php", script);
        // Lies beside the script to prove that the scan follows the mask: with *.php typed below,
        // the file grid must list main.php alone.
        WriteFile("src/notes.txt", "not a script");

        Click(P()->DBNavigator2, "Insert");
        TypeInCell(P()->cxGrid2, 0, 0, "Demo");
        Click(P()->DBNavigator2, "Post");
        // Both answers are queued before the buttons are clicked, and the dialogs use them up in
        // this order. The first click takes the source folder, the second the destination folder,
        // which the list of asked titles confirms.
        TOpenDialogEx::QueueAnswer(m_dir->filePath("src") + "/");
        TOpenDialogEx::QueueAnswer(m_dir->filePath("dst") + "/");
        QTest::mouseClick(P()->Button1, Qt::LeftButton);
        QTest::mouseClick(P()->Button2, Qt::LeftButton);
        QCOMPARE(TOpenDialogEx::TakeAsked(),
                 (QStringList{"Select source files path", "Select destination files path"}));
        // Reads the row back from the database and not from the widgets. No Post is clicked after
        // the folder buttons, so this also shows that choosing a folder stores it.
        QCOMPARE(Scalar("select ProductName || '|' || SrcPath || '|' || DstPath from ProductsList"),
                 "Demo|" + m_dir->filePath("src") + "/|" + m_dir->filePath("dst") + "/");

        // The mask needs no Post either: it is stored as it is typed, which the next line checks.
        QTest::keyClicks(P()->cbFileExt->lineEdit(), "*.php");
        QCOMPARE(Scalar("select FileExt from Search"), QStringLiteral("*.php"));
        QTest::mouseClick(P()->Button4, Qt::LeftButton);
        QCOMPARE(GridColumn(P()->cxGrid3, 1), QStringList{"main.php"});

        m_w->PageControl->setCurrentWidget(X());
        Click(X()->DBNavigator3, "Insert");
        TypeInCell(X()->cxGrid1, 0, 0, "php");
        X()->edRegExpr->setFocus();
        QTest::keyClicks(X()->edRegExpr, phpExpression);
        Click(X()->DBNavigator3, "Post");
        QCOMPARE(Scalar("select RegExpr from RegExpr where RegExprName = 'php'"), phpExpression);
        // Inserting an expression while the project is current must also tie the project to it.
        // Without that link the extraction below would have no expression to run.
        QCOMPARE(Scalar("select RegExprID from ProductsList"),
                 Scalar("select id from RegExpr where RegExprName = 'php'"));

        Action("Extract Phrases")->trigger();
        // The inner select puts the rows in id order before group_concat joins them, so the result
        // can be compared as one string. Other checks in this class use the same form.
        QCOMPARE(
            Scalar("select group_concat(Token || '=' || SrcWord, ';') from (select * from WordsList order by id) as w"),
            QStringLiteral("hi=Hello;bye=Goodbye"));

        m_w->PageControl->setCurrentWidget(M());
        ChooseGridRow(P()->cxGrid3, 0);
        TDBGrid *phrases = M()->cxGridClassMembersParams;
        QCOMPARE(phrases->model()->rowCount(), 2);
        for (const char *line : {"$lang['bye'] = 'Goodbye'", "$lang['hi'] = 'Hello'"}) {
            // Takes the token from between the first two quotes, so $lang['bye'] = 'Goodbye' gives
            // bye, and looks up the row that shows it.
            const int row = int(GridColumn(phrases, 1).indexOf(QString::fromLatin1(line).section('\'', 1, 1)));
            ChooseGridRow(phrases, row);
            QCOMPARE(Selected(M()->mSrcScript), QString::fromLatin1(line));
            // Exact positions count both characters of CR LF. The hi entry starts at 7, after
            // <?php and its line end, and the bye entry at 31; a text cursor, which counts one per
            // line end, has them at 6 and 29. The view has to translate between the two counts for
            // the selection to be right.
            QCOMPARE(M()->mSrcScript->ExactSelStart(),
                     int(QString::fromLatin1(script).indexOf(QString::fromLatin1(line))));
            QCOMPARE(M()->mSrcScript->textCursor().selectedText(), QString::fromLatin1(line));
        }
        // The grid keeps its rows sorted by translation, so each row is looked up by its token.
        TypeInCell(phrases, int(GridColumn(phrases, 1).indexOf("hi")), 3, "Hallo");
        TypeInCell(phrases, int(GridColumn(phrases, 1).indexOf("bye")), 3, "Tschuss");
        ChooseGridRow(phrases, int(GridColumn(phrases, 1).indexOf("hi"))); // leaving the edited record posts it
        QCOMPARE(Scalar("select group_concat(DstWord, ';') from (select * from WordsList order by id) as w"),
                 QStringLiteral("Hallo;Tschuss"));

        QTest::mouseClick(M()->SpeedButton4, Qt::LeftButton);
        // The two values are replaced and nothing else changes, neither the text around them nor
        // the CR LF ends. The view and the saved file are both compared with this.
        const QByteArray translated = "<?php\r\n$lang['hi'] = 'Hallo';\r\n$lang['bye'] = 'Tschuss';\r\n";
        QCOMPARE(M()->mDstScript->ExactText(), QString::fromLatin1(translated));
        Action("Save translated")->trigger();
        QCOMPARE(ReadFile(m_dir->filePath("dst/main.php")), translated);
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        QCOMPARE(Message(), "Saved " + m_dir->filePath("dst/main.php"));
    }

    // Translate a.php, choose b.php, Save translated: b.php must not get a.php's text.
    void translationViewBelongsToItsFile()
    {
        const qint64 project = StoredProject(
            {{"a.php", "<?php $lang['a'] = 'x';"}, {"b.php", "<?php $lang['b'] = 'y';"}});
        // The phrase is put under file id 1, which is a.php. No phrase is stored for b.php, so a
        // text in the translation view after the switch could come only from a.php.
        Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, 1, 'a', 'x', 'X')",
            {project});
        m_w->PageControl->setCurrentWidget(M());
        ChooseGridRow(P()->cxGrid3, 0);
        QTest::mouseClick(M()->SpeedButton4, Qt::LeftButton);
        QCOMPARE(M()->mDstScript->ExactText(), QStringLiteral("<?php $lang['a'] = 'X';"));
        ChooseGridRow(P()->cxGrid3, 1);
        QCOMPARE(M()->mSrcScript->ExactText(), QStringLiteral("<?php $lang['b'] = 'y';"));
        // Choosing the second file must empty the translation view. If the old text stayed, the
        // save below would write it under the name b.php.
        QCOMPARE(M()->mDstScript->ExactText(), QString());
        Action("Save translated")->trigger();
        const QStringList shown = TMessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("There is no translation of b.php to save"), qPrintable(shown.first()));
        QVERIFY(!QFile::exists(m_dir->filePath("dst/b.php")));
    }

    void projectWhoseFirstFileIsGoneKeepsItsOtherFiles_data()
    {
        // clang-format off
        QTest::addColumn<QString>("how");
        // The three rows reach the project by different ways: a click in the grid, a move by the
        // navigator, and the first record becoming current on connecting. Each must report the
        // missing file just once.
        QTest::newRow("chosen in the grid") << "grid";
        QTest::newRow("the navigator's Next") << "navigator";
        QTest::newRow("the first project, as the window connects") << "connect";
        // clang-format on
    }
    // Choosing a project whose first file is gone names that file once; the project's files and
    // phrases are listed, and its other files can be chosen and translated.
    void projectWhoseFirstFileIsGoneKeepsItsOtherFiles()
    {
        QFETCH(QString, how);
        const bool first = how == "connect"; // the project is the first one, else the second
        const qint64 expression = OnlyExpression(phpExpression);
        // Projects are listed in the order they are added. For the two moves the broken project
        // comes second, so that there is a healthy one to move away from; for "connect" it has to
        // be the first, since that is the one the window starts on.
        if (!first)
            AddFile(AddProject("Other", expression), "one.php", "<?php $lang['o'] = 'one';");
        const qint64 project = AddProject("Gone", expression);
        const qint64 gone = AddFile(project, "gone.php", "<?php $lang['g'] = 'gone';");
        const qint64 kept = AddFile(project, "kept.php", "<?php $lang['k'] = 'kept';");
        AddPhrase(project, gone, "g", "gone");
        AddPhrase(project, kept, "k", "kept", "behalten", 2);
        if (first)
            AddFile(AddProject("Other", expression), "one.php", "<?php $lang['o'] = 'one';");
        // The file goes away from the disk after its row was stored, so the database still lists
        // it.
        QVERIFY(QFile::remove(Path("src/gone.php")));
        if (first) {
            m_w->ConnectClick();
        } else {
            ShowStoredProjects();
            // The healthy project must load without a box. This also empties the list, so the box
            // found further down belongs to the move alone.
            QCOMPARE(TMessageBox::TakeShown(), QStringList());
            if (how == "grid")
                ChooseGridRow(P()->cxGrid2, 1);
            else
                Click(P()->DBNavigator2, "Next");
        }
        QCOMPARE(DM().ProductsList.FieldAsString("ProductName"), QStringLiteral("Gone"));
        QCOMPARE(TMessageBox::TakeShown(), QStringList{"Cannot open file " + Path("src/gone.php")});
        QCOMPARE(GridColumn(P()->cxGrid3, 1), (QStringList{"gone.php", "kept.php"}));
        // The source view stays empty instead of keeping the text of the file shown before.
        QCOMPARE(M()->mSrcScript->ExactText(), QString());
        m_w->PageControl->setCurrentWidget(M());
        ChooseGridRow(P()->cxGrid3, 1);
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        QCOMPARE(M()->mSrcScript->ExactText(), QStringLiteral("<?php $lang['k'] = 'kept';"));
        QCOMPARE(GridColumn(M()->cxGridClassMembersParams, 1), QStringList{"k"});
        QTest::mouseClick(M()->SpeedButton4, Qt::LeftButton);
        QCOMPARE(M()->mDstScript->ExactText(), QStringLiteral("<?php $lang['k'] = 'behalten';"));
        // Back to the gone file: named again, nothing to translate or save in its place.
        ChooseGridRow(P()->cxGrid3, 0);
        QCOMPARE(TMessageBox::TakeShown(), QStringList{"Cannot open file " + Path("src/gone.php")});
        QCOMPARE(M()->mSrcScript->ExactText(), QString());
        Action("Save translated")->trigger();
        const QStringList refused = TMessageBox::TakeShown();
        QCOMPARE(refused.size(), 1);
        // The save is refused by a box that names the chosen file. The translation of kept.php
        // made a moment ago must not be written as gone.php, nor may the message line claim a
        // save.
        QVERIFY2(refused.first().contains("gone.php"), qPrintable(refused.first()));
        QVERIFY(!QFile::exists(Path("dst/gone.php")));
        QVERIFY2(!Message().startsWith("Saved"), qPrintable(Message()));
    }

    // A large file is translated on a thread of its own: the window takes the user's input
    // meanwhile, the translation view shows nothing half-done and takes no typing, the progress
    // bar counts the phrases; then the whole translation shows.
    void largeFileTranslatesInTheBackground()
    {
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}}));
        int mostShown = 0;
        // Keeps the highest value seen, since the bar is back at 0 when the run is over and its
        // final reading could not show that it had moved.
        connect(m_w->PB, &QProgressBar::valueChanged, this,
                [&mostShown](int value) { mostShown = qMax(mostShown, value); });
        QVERIFY(StartLargeTranslation());
        // Checked before events are processed again, so the run cannot have delivered its result
        // yet.
        QCOMPARE(M()->mDstScript->ExactText(), QString());
        QVERIFY(M()->mDstScript->isReadOnly());
        QCOMPARE(m_w->PB->maximum(), kLargeEntries);
        // A click on the Projects tab is the user's input, which a run in the foreground holds back.
        QTabBar *tabs = m_w->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(m_w->PageControl->currentWidget(), static_cast<QWidget *>(P()));
        // Still running after the page has changed, which proves that the click was handled during
        // the run and not after it.
        QVERIFY(m_w->Background->IsRunning());
        // The macro processes events while it waits, and the result can reach the view only that
        // way. Two minutes is an upper limit for slow machines; the wait ends as soon as the run
        // does.
        QTRY_VERIFY_WITH_TIMEOUT(!m_w->Background->IsRunning(), 120000);
        QCOMPARE(M()->mDstScript->ExactText(), QString::fromLatin1(LargeScript("w")));
        QVERIFY(!M()->mDstScript->isReadOnly());
        // The bar's highest value is the number of phrases, 30000, so the count went right to the
        // end before it was set back to 0.
        QCOMPARE(mostShown, kLargeEntries);
        QCOMPARE(m_w->PB->value(), 0);
        Action("Save translated")->trigger();
        QCOMPARE(ReadFile(m_dir->filePath("dst/a.php")), LargeScript("w"));
    }

    // Another file chosen while the first is translated stops the run: its text never shows.
    void choosingAnotherFileStopsTheBackgroundRun()
    {
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}, {"b.php", "<?php $lang['b'] = 'y';"}}));
        QVERIFY(StartLargeTranslation());
        ChooseGridRow(P()->cxGrid3, 1);
        // No wait stands before this check: the choice itself has to stop the run before it
        // returns.
        QVERIFY(!m_w->Background->IsRunning());
        QCOMPARE(M()->mSrcScript->ExactText(), QStringLiteral("<?php $lang['b'] = 'y';"));
        QTest::qWait(200); // the stopped run's end is handled meanwhile
        QCOMPARE(M()->mDstScript->ExactText(), QString());
        // The view was locked for the run. A stopped run has to unlock it and clear the progress
        // bar, just as a finished one does.
        QVERIFY(!M()->mDstScript->isReadOnly());
        QCOMPARE(m_w->PB->value(), 0);
        Action("Save translated")->trigger();
        const QStringList shown = TMessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("There is no translation of b.php to save"), qPrintable(shown.first()));
    }

    // A command given during the run waits for it: "Save translated" saves the whole translation.
    void saveDuringTheBackgroundRunWaitsForIt()
    {
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}}));
        QVERIFY(StartLargeTranslation());
        Action("Save translated")->trigger();
        // Checked straight after the trigger, with no event processing in between. The save
        // command itself must wait for the run and put the result into the view before it writes
        // the file.
        QVERIFY(!m_w->Background->IsRunning());
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        QCOMPARE(ReadFile(m_dir->filePath("dst/a.php")), LargeScript("w"));
        QCOMPARE(M()->mDstScript->ExactText(), QString::fromLatin1(LargeScript("w")));
    }

    // A run the engine fails leaves the source's copy, as a failed run in the foreground does.
    void failedBackgroundRunLeavesTheSourcesCopy()
    {
        // PCRE2 refuses a lookbehind of varying length when the run compiles it.
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}}, "(?<=x+)" + phpExpression));
        // The run starts although its expression cannot be compiled, since the engine sees the
        // expression only inside the run. The failure then comes back as the result of the run.
        QVERIFY(StartLargeTranslation());
        QTRY_VERIFY_WITH_TIMEOUT(!m_w->Background->IsRunning(), 120000);
        QCOMPARE(M()->mDstScript->ExactText(), QString::fromLatin1(LargeScript("v")));
        QVERIFY(!M()->mDstScript->isReadOnly());
    }

    // "Translate after loading" takes the same ways: a small file at once, a large one in the
    // background.
    void translateAfterLoadingRunsALargeFileInTheBackground()
    {
        // No phrase is stored for b.php, so its translation equals its source. An empty view would
        // mean that it was not translated, so the comparison for b.php still tells the two apart.
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}, {"b.php", "<?php $lang['b'] = 'y';"}}));
        m_w->TranslateAfterLoading1->setChecked(true);
        m_w->PageControl->setCurrentWidget(M());
        // The small file goes first: right after the click no run is under way and the translation
        // is already there. The large file chosen next is handed to the background by the same
        // setting.
        ChooseGridRow(P()->cxGrid3, 1);
        QVERIFY(!m_w->Background->IsRunning());
        QCOMPARE(M()->mDstScript->ExactText(), QStringLiteral("<?php $lang['b'] = 'y';"));
        ChooseGridRow(P()->cxGrid3, 0);
        QVERIFY(m_w->Background->IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!m_w->Background->IsRunning(), 120000);
        QCOMPARE(M()->mDstScript->ExactText(), QString::fromLatin1(LargeScript("w")));
    }

    // Closing the window stops the run.
    void closingTheWindowStopsTheBackgroundRun()
    {
        StoreLargePhrases(StoredProject({{"a.php", LargeScript("v")}}));
        QVERIFY(StartLargeTranslation());
        QVERIFY(m_w->close());
        // close() hides the window but the fixture still owns it, so its members can be read here
        // and in the lines that follow.
        QVERIFY(!m_w->Background->IsRunning());
        QTest::qWait(200); // the stopped run's end is handled meanwhile
        QCOMPARE(M()->mDstScript->ExactText(), QString());
    }

    void backgroundResultIsTheShownDocument_data();
    void backgroundResultIsTheShownDocument();
    void viewPositionsFollowTheExactText_data();
    void viewPositionsFollowTheExactText();
    void findNextWalksEveryOccurrence_data();
    void findNextWalksEveryOccurrence();
    void findSwitchesToTheMainPage();
    void phraseEditor_data();
    void phraseEditor();
    void phraseEditorOkOnClosedList();
    void testBench_data();
    void testBench();
    void benchNextKeepsToItsOwnSample();
    void benchNotFoundEntry();
    void benchFileKeepsLineEnds();
    void expressionEditor_data();
    void expressionEditor();
    void navigatorConfirmations_data();
    void navigatorConfirmations();
    void badMaskShowsTheErrorBox();
    void maskBoxStoresOnlyChanges();
    void phraseGridSortsByTranslation();
    void datasetModelKeepsItsContract();
    void popupMenuOnEveryGrid();
    void popupMenuCommands_data();
    void popupMenuCommands();
    void closingStoresWhatWasTyped_data();
    void closingStoresWhatWasTyped();
    void closingKeepsTheWindowWhenTheEditCannotBeStored();
    void failedCommitShowsTheBoxAndWhatIsStored();

    void enterPostsAndMovesOn_data();
    void enterPostsAndMovesOn();
    void enterKeepsTheRowWhenAllAreDone();
    void bulkCommandTakesTheOpenCellEditorFirst();
    void phraseEditorKeys_data();
    void phraseEditorKeys();
    void bulkCommandsKeepTheSortOrder_data();
    void bulkCommandsKeepTheSortOrder();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void tabLeavesTheProjectGrid();
    void bulkCommandsTellWhatTheyDid_data();
    void bulkCommandsTellWhatTheyDid();
    void longMessagesShowWhole();
    void commandEngineErrorsGoToTheErrorBox();
    void currentFileShownAboveTheGrid();
    void findInSourceMovesTheGrid();
    void gridFindBox_data();
    void gridFindBox();
    void navigatorFollowsTheGridOrder();
    void askBeforeWholeFileCommands_data();
    void askBeforeWholeFileCommands();
    void deleteAllIsUndone();
    void openDialogsStartInTheSourceFolder();
    void undoOfTranslationEdits();
    void postOverAnotherClientsChangeAsks_data();
    void postOverAnotherClientsChangeAsks();
    void refreshKeepsTheCursorAndTheCellEditor();
    void translationColumnsShareTheWidth();
    void layoutIsRemembered();
    void markingShowsTheLineStart();
    void fileListColumnsFitAtMinimumSize();

private:
    // Replaces the expression by typing, so the page reacts to the keys as it does for a user. The
    // text must not be empty: with no key typed the old expression would stay, merely selected.
    void TypeExpression(const QString &text)
    {
        X()->edRegExpr->setFocus();
        X()->edRegExpr->selectAll();
        QTest::keyClicks(X()->edRegExpr, text);
    }
    void TypeSample(const QString &text)
    {
        // Here the old text is deleted with a key of its own before the typing, so an empty text
        // gives an empty sample.
        X()->edInputString->selectAll();
        QTest::keyClick(X()->edInputString, Qt::Key_Delete);
        QTest::keyClicks(X()->edInputString, text);
    }
    // Stores one file with the given token and translation pairs, in id order. The original text
    // is the token with " text" added, so "hello" has the original "hello text"; tests that fill
    // gaps or look for originals depend on this.
    qint64 ProjectWithPhrases(const QList<std::pair<QString, QString>> &phrases)
    {
        const qint64 project = StoredProject({{"a.php", "<?php\n"}});
        // Takes the id without a condition, which works because StoredProject() was given a single
        // file.
        const qint64 file = Scalar("select id from FileName").toLongLong();
        for (const auto &[token, translation] : phrases)
            AddPhrase(project, file, token, token + " text", translation);
        // StoredProject() already showed the project, but without phrases. Showing it again makes
        // the window read the rows added since.
        ShowStoredProjects();
        return project;
    }
    // A file of n phrases "$lang['tNNN'] = 'Phrase NNN';", stored with translations in no
    // particular order, every third one missing; shown on the Main page.
    qint64 ManyPhrases(int n)
    {
        QByteArray script = "<?php\n";
        // The number is padded to three digits, so 17 gives t017 and "Phrase 017", and a token has
        // the same length for n up to 1000. One arg() call fills both places marked %1.
        for (int i = 0; i < n; ++i)
            script += QStringLiteral("$lang['t%1'] = 'Phrase %1';\n").arg(i, 3, 10, QChar(u'0')).toLatin1();
        const qint64 project = StoredProject({{"many.php", script}});
        const qint64 file = Scalar("select id from FileName").toLongLong();
        // One transaction around the inserts spares a commit for each row. If something throws
        // before Commit(), the rows are rolled back.
        Transaction transaction(DM(), Transaction::OnError::RollBack);
        for (int i = 0; i < n; ++i) {
            // Numbers divisible by 3 stay untranslated: of 300 phrases these are 100, and they
            // sort to the top rows 0 to 99. The others get the number times 37, modulo 1000:
            // phrase 1 has "37 w", phrase 2 "74 w" and phrase 28 "36 w". The order by translation
            // is thus far from the id order.
            const bool translated = i % 3 != 0; // as a person's translations are
            AddPhrase(project, file, QStringLiteral("t%1").arg(i, 3, 10, QChar(u'0')),
                      QStringLiteral("Phrase %1").arg(i, 3, 10, QChar(u'0')),
                      translated ? QStringLiteral("%1 w").arg((i * 37) % 1000) : QString(), translated ? 2 : 0);
        }
        transaction.Commit();
        ShowStoredProjects();
        m_w->PageControl->setCurrentWidget(M());
        return project;
    }
    bool SortedByTranslation(TDBGrid *grid)
    {
        // Compares without regard to letter case. The comparison is a strict "less than", so equal
        // neighbours, such as the many empty translations, count as sorted.
        const QStringList texts = GridColumn(grid, 3);
        return std::is_sorted(texts.cbegin(), texts.cend(),
                              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    // Asks the dataset and not the grid. Tests that also look at the grid's current row thereby
    // check that the two stay in step.
    QString CurrentToken() { return DM().WordsList.FieldAsString("Token"); }
    // The widgets Tab visits, a navigator or find box standing for its enabled buttons.
    static QList<QWidget *> Stops(const QList<QWidget *> &widgets)
    {
        // Call this when the page is in the state in which Tab will be pressed: which navigator
        // buttons are enabled depends on the dataset, and a disabled button is passed over by Tab.
        QList<QWidget *> stops;
        for (QWidget *w : widgets) {
            if (auto *navigator = qobject_cast<TDBNavigator *>(w)) {
                for (const char *name : {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel"})
                    if (navigator->Button(name)->isEnabled())
                        stops << navigator->Button(name);
            } else if (auto *find = qobject_cast<TGridFindBox *>(w)) {
                stops << find->FindText << find->PriorButton << find->NextButton;
            } else if (qobject_cast<TEscapingEditor *>(w)) {
                // The parts are taken from the widget's direct children in the order Qt lists
                // them, leaving out those that are disabled or do not take the focus by Tab, such
                // as labels.
                for (QWidget *part : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (part->isEnabled() && (part->focusPolicy() & Qt::TabFocus))
                        stops << part;
            } else {
                stops << w;
            }
        }
        return stops;
    }
};

void tst_Gui::backgroundResultIsTheShownDocument_data()
{
    // clang-format off
    QTest::addColumn<QString>("firstLineEnd");
    QTest::addColumn<QString>("lineEnd");

    // The first line ends differently from the rest, so a view that used one line end for the
    // whole text would fail. The three rows also cover both ways round between CR LF and LF, and
    // the lone CR.
    QTest::newRow("CR LF, then LF") << "\r\n" << "\n";
    QTest::newRow("LF, then CR LF") << "\n" << "\r\n";
    QTest::newRow("LF, then CR") << "\n" << "\r";
    // clang-format on
}

// A background run's translation shows in a document made beside the run: the view holds its
// exact text (each line's own line end), in the view's font, with nothing to undo but what the
// user types; the next run's document takes its place.
void tst_Gui::backgroundResultIsTheShownDocument()
{
    QFETCH(QString, firstLineEnd);
    QFETCH(QString, lineEnd);
    const auto withEnds = [&](const char *text) {
        // First gives the whole script the common line end, then replaces the first line together
        // with its end. For "LF, then CR LF" that is 5 + 2 = 7 characters: <?php with CR LF
        // becomes <?php with LF.
        QString script = QString::fromLatin1(LargeScript(text)).replace(u'\n', lineEnd);
        return script.replace(0, 5 + lineEnd.size(), "<?php" + firstLineEnd);
    };
    StoreLargePhrases(StoredProject({{"a.php", withEnds("v").toLatin1()}}));
    const QString expected = withEnds("w");
    TScriptView *view = M()->mDstScript;
    // Set before the run starts, because the finished translation arrives in a new document. That
    // document has to take over the view's font rather than its own default.
    view->setFont(QFont(QStringLiteral("Monospace"), 17));
    QVERIFY(StartLargeTranslation());
    QTRY_VERIFY_WITH_TIMEOUT(!m_w->Background->IsRunning(), 120000);
    QCOMPARE(view->ExactText(), expected);
    QCOMPARE(view->document()->defaultFont().pointSize(), 17);
    // The new text is a starting point: the user must not be able to undo it away, and the view
    // must not count as edited.
    QVERIFY(!view->document()->isUndoAvailable());
    QVERIFY(!view->document()->isModified());

    // Typing reads the text back from the document's lines.
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, "x");
    QCOMPARE(view->ExactText(), expected + "x");
    QVERIFY(view->document()->isModified());
    // A single undo has to remove the typed letter and reach the text as delivered, line ends
    // included. After that there is nothing more to undo.
    view->undo();
    QCOMPARE(view->ExactText(), expected);
    QVERIFY(!view->document()->isUndoAvailable());

    QTest::mouseClick(M()->SpeedButton4, Qt::LeftButton);
    // A second run on the same view: its document replaces the edited one, and the undo history of
    // the old text must not come along.
    QVERIFY(m_w->Background->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!m_w->Background->IsRunning(), 120000);
    QCOMPARE(view->ExactText(), expected);
    QVERIFY(!view->document()->isUndoAvailable());
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, "z");
    QCOMPARE(view->ExactText(), expected + "z");
}

void tst_Gui::viewPositionsFollowTheExactText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("usualLineEnd");

    QTest::newRow("LF") << "one\ntwo\nthree target\n" << "\n";
    QTest::newRow("CR LF") << "one\r\ntwo\r\nthree target\r\n" << "\r\n";
    QTest::newRow("CR") << "one\rtwo\rthree target" << "\r";
    // Three of the four line ends are CR LF and one is LF, so a new line gets CR LF. The word
    // stands at the start of its line here, so the position just before it belongs to a line end.
    QTest::newRow("mixed, CR LF most") << "one\r\ntwo\nx\r\nthree\r\ntarget end" << "\r\n";
    // clang-format on
}

// The core reports positions in the file's exact text; the view must mark the same characters.
void tst_Gui::viewPositionsFollowTheExactText()
{
    QFETCH(QString, text);
    QFETCH(QString, usualLineEnd);
    m_w->PageControl->setCurrentWidget(M());
    // SetSourceText() and SourceText() must be exact opposites. If the text came back with other
    // line ends, the positions below would be measured in a different text.
    m_w->SetSourceText(text);
    QCOMPARE(m_w->SourceText(), text);

    // The same word lies at a different position in each row: 14 with LF, 16 with CR LF and 19 in
    // the mixed text. The position in the message line must be this exact one.
    const int start = int(text.indexOf("target"));
    m_w->SelectSource(start, 6);
    QCOMPARE(M()->mSrcScript->textCursor().selectedText(), QStringLiteral("target"));
    QCOMPARE(Message(), QStringLiteral("Pos: %1, Len: 6").arg(start));

    // A span across a line end counts the line end as the text has it.
    const int lineStart = int(text.lastIndexOf(QRegularExpression("[\r\n]"), start - 1));
    // Goes back over the whole line end to the last character of the line before. With CR LF the
    // line end stops at 9, the span starts at 7, the "o" of "two", and its length is 16 + 6 - 7 =
    // 15; with LF it starts at 6 and is 14 long.
    const int spanStart = int(text.lastIndexOf(QRegularExpression("[^\r\n]"), lineStart));
    m_w->SelectSource(spanStart, start + 6 - spanStart);
    QCOMPARE(M()->mSrcScript->ExactSelStart(), spanStart);
    QCOMPARE(M()->mSrcScript->ExactSelLength(), start + 6 - spanStart);
    QCOMPARE(Selected(M()->mSrcScript), text.mid(spanStart, start + 6 - spanStart));

    // A line the user adds to the translation gets the text's usual line end.
    m_w->SetTranslationText(text);
    QCOMPARE(m_w->TranslationText(), text);
    // With the caret at the very end, Return adds a line behind the existing text. The text before
    // it must keep the ends it had, also the odd one in the mixed row.
    m_w->SetTranslationCaret(int(text.size()));
    QTest::keyClick(M()->mDstScript, Qt::Key_Return);
    QTest::keyClicks(M()->mDstScript, "x");
    QCOMPARE(m_w->TranslationText(), text + usualLineEnd + "x");
}

void tst_Gui::findNextWalksEveryOccurrence_data()
{
    // clang-format off
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("positions");

    // "Foo bar\r\nbar foo\r\nbarbar": line ends count two characters each.
    QTest::newRow("every occurrence") << "bar" << 0 << QList<int>{4, 9, 18, 21};
    // The caret at 12 has occurrences before and after it. A search that began at the caret would
    // give 18 first; the expected 4 shows that opening the search starts it from the top.
    QTest::newRow("caret in the middle starts at the top") << "bar" << 12 << QList<int>{4, 9, 18, 21};
    // "Foo" at 0 is passed over and "foo" at 13 is found.
    QTest::newRow("letter case counts") << "foo" << 0 << QList<int>{13};
    QTest::newRow("no match in another case") << "BAR" << 0 << QList<int>{};
    // clang-format on
}

void tst_Gui::findNextWalksEveryOccurrence()
{
    QFETCH(QString, findText);
    QFETCH(int, caret);
    QFETCH(QList<int>, positions);
    m_w->PageControl->setCurrentWidget(M());
    m_w->SetSourceText("Foo bar\r\nbar foo\r\nbarbar");
    // The caret is placed before the search is opened, since what matters is where it stood at
    // that moment.
    M()->mSrcScript->SetExactCaret(caret);

    Action("Search for word")->trigger();
    QVERIFY(m_w->FindDialog->isVisible());
    m_w->FindDialog->FindText->setText(findText);
    for (int position : positions) {
        QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
        QCOMPARE(M()->mSrcScript->ExactSelStart(), position);
        QCOMPARE(Selected(M()->mSrcScript), findText);
    }
    // After the last one a further press changes nothing.
    const int selStart = M()->mSrcScript->ExactSelStart();
    const int selLength = M()->mSrcScript->ExactSelLength();
    // The search does not wrap around. In the row without a match this is the first press, and the
    // caret with its empty selection must stay where it was put.
    QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
    QCOMPARE(M()->mSrcScript->ExactSelStart(), selStart);
    QCOMPARE(M()->mSrcScript->ExactSelLength(), selLength);
}

void tst_Gui::findSwitchesToTheMainPage()
{
    // The text is set while the Projects page is in front. Finding something in it has to bring
    // the Main page forward, as the selection would otherwise be out of sight.
    m_w->SetSourceText("alpha beta");
    QCOMPARE(m_w->PageControl->currentWidget(), P().Page);
    m_w->Searchforword1Click();
    m_w->FindDialog->FindText->setText("beta");
    QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
    QCOMPARE(m_w->PageControl->currentWidget(), M());
    QCOMPARE(Selected(M()->mSrcScript), QStringLiteral("beta"));
    QCOMPARE(Message(), QStringLiteral("Pos: 6, Len: 4"));
}

void tst_Gui::phraseEditor_data()
{
    // clang-format off
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");

    QTest::newRow("Ok posts") << true << "Bonjour";
    QTest::newRow("Cancel leaves it as stored") << false << "";
    // clang-format on
}

void tst_Gui::phraseEditor()
{
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    ProjectWithPhrases({{"hello", ""}});
    QCOMPARE(DM().WordsList.RecordCount(), 1);
    TfrmEdit *editor = m_w->frmEdit;
    QWidget *focused = nullptr;
    // The action opens a modal dialog and returns only when it is closed, so the dialog's input is
    // prepared here. The timer goes off inside the dialog's own event loop. The captured locals
    // stay alive because the trigger below waits for the dialog.
    QTimer::singleShot(100, editor, [&] {
        // The focus is only noted here and compared after the dialog has closed. A failed check
        // inside the lambda would leave the lambda and not the test.
        focused = QApplication::focusWidget();
        QTest::keyClicks(editor->cxDBMemo1, "Bonjour");
        QTest::mouseClick(ok ? editor->cxButton1 : editor->cxButton2, Qt::LeftButton);
        if (editor->isVisible())
            editor->reject(); // never leave the test waiting
    });
    Action("Edit phrases")->trigger();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit phrases"));
    QCOMPARE(editor->minimumSize(), QSize(546, 166));
    QCOMPARE(focused, editor->cxDBMemo1);
    QCOMPARE(editor->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The stored row and the dataset's current record are both checked, so Cancel must also drop
    // the text from the open record.
    QCOMPARE(Scalar("select DstWord from WordsList"), stored);
    QCOMPARE(DM().WordsList.FieldAsString("DstWord"), stored);
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
}

void tst_Gui::phraseEditorOkOnClosedList()
{
    // No project is stored in this test, so the phrase list is closed. Ok cannot post then: it
    // must show the error and keep the dialog open, and Cancel is what closes it.
    TfrmEdit *editor = m_w->frmEdit;
    bool stayedOpen = false;
    QTimer::singleShot(100, editor, [&] {
        QTest::mouseClick(editor->cxButton1, Qt::LeftButton);
        stayedOpen = editor->isVisible();
        QTest::mouseClick(editor->cxButton2, Qt::LeftButton);
        if (editor->isVisible())
            editor->reject();
    });
    m_w->Editphrases1Click();
    QVERIFY(stayedOpen);
    QCOMPARE(TMessageBox::TakeShown(), QStringList{"WordsList: Cannot perform this operation on a closed dataset"});
}

void tst_Gui::testBench_data()
{
    // clang-format off
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("presses"); // F = First, N = Next
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");

    // The entries count characters from 1 and name the first and last one, while the message
    // counts from 0 and gives a length: [1 - 1] and "Pos: 0, Len: 1" are the same span. Group 1
    // took no part, but group 2 after it did, so group 1 gets an entry that says so.
    QTest::newRow("group left out") << "(a)?(b)" << "b" << "F"
                                    << QStringList{"$0 [1 - 1]: b", "$1 not found!", "$2 [1 - 1]: b"} << "Pos: 0, Len: 1" << true;
    // A group left out at the end gets no entry. The match "ac" starts at 1 counted from 0, so its
    // entry reads [2 - 3].
    QTest::newRow("no group took part") << "a(b)?c" << "xac" << "F" << QStringList{"$0 [2 - 3]: ac"} << "Pos: 1, Len: 2" << true;
    QTest::newRow("next match") << "a" << "aXa" << "FN" << QStringList{"$0 [3 - 3]: a"} << "Pos: 2, Len: 1" << true;
    // After the last match the entries of the previous one are still in the box, but the box is
    // hidden and the message line tells that nothing was found.
    QTest::newRow("after the last match") << "a" << "aXa" << "FNN" << QStringList{"$0 [3 - 3]: a"}
                                          << "Regexpr. not found in string." << false;
    // An empty match has its end one before its start: at position 0 it is [1 - 0]. "Next" then
    // has to move on by one character, giving [2 - 1], or it would find the same empty match
    // again.
    QTest::newRow("empty match") << "x*" << "ab" << "F" << QStringList{"$0 [1 - 0]: "} << "Pos: 0, Len: 0" << true;
    QTest::newRow("empty match, next") << "x*" << "ab" << "FN" << QStringList{"$0 [2 - 1]: "} << "Pos: 1, Len: 0" << true;
    // The sample is two characters long. The expression could still match emptily behind the last
    // one, but the third press reports that nothing was found.
    QTest::newRow("no try after the end") << "x*" << "ab" << "FNN" << QStringList{"$0 [2 - 1]: "}
                                          << "Regexpr. not found in string." << false;
    // "Next" without a "First" before it is an error of the engine, and the bench shows that in
    // the message line and not in a box.
    QTest::newRow("next before any search") << "a" << "a" << "N" << QStringList{}
                                            << "Error: \"TRegExpr(exec): ExecNext Without Exec[Pos]\"" << false;
    // clang-format on
}

void tst_Gui::testBench()
{
    QFETCH(QString, expression);
    QFETCH(QString, sample);
    QFETCH(QString, presses);
    QFETCH(QStringList, items);
    QFETCH(QString, message);
    QFETCH(bool, shown);
    // A project without files is enough here: it brings an expression row, and the expression
    // editor needs one to type into.
    StoredProject({});
    m_w->PageControl->setCurrentWidget(X());
    TypeExpression(expression);
    TypeSample(sample);
    for (QChar press : presses)
        QTest::mouseClick(press == u'F' ? X()->SpeedButton1 : X()->SpeedButton2, Qt::LeftButton);
    QCOMPARE(Items(X()->cbSubStrs), items);
    QCOMPARE(Message(), message);
    QCOMPARE(X()->cbSubStrs->isVisible(), shown);
    if (shown) { // the whole match is selected in the sample
        // Takes what follows the first "]: ", so "$0 [3 - 3]: a" gives "a". An empty match gives
        // an empty string, which equals the empty selection.
        const QString group0 = items.first().section(QStringLiteral("]: "), 1);
        QCOMPARE(Selected(X()->edInputString), group0);
        // The second word of "Pos: 2, Len: 1" is "2,"; without its last character it is the number
        // to compare with.
        QCOMPARE(X()->edInputString->ExactSelStart(), Message().section(' ', 1, 1).chopped(1).toInt());
    }
}

void tst_Gui::benchNextKeepsToItsOwnSample()
{
    StoredProject({});
    m_w->PageControl->setCurrentWidget(X());
    TypeExpression("a");
    TypeSample("aXa");
    QTest::mouseClick(X()->SpeedButton1, Qt::LeftButton);
    // Another command searches another text with the same engine in between.
    TRegExpr &engine = m_w->State().FRegExpr;
    // The engine object is shared through the window's state. After this search it holds a match
    // in another text, so a bench that simply asked the engine for the next match would report a
    // position in "zzzzzzaaaa".
    engine.SetExpression("a");
    QVERIFY(engine.Exec("zzzzzzaaaa"));
    QTest::mouseClick(X()->SpeedButton2, Qt::LeftButton);
    QCOMPARE(Items(X()->cbSubStrs), QStringList{"$0 [3 - 3]: a"});
    QCOMPARE(Message(), QStringLiteral("Pos: 2, Len: 1"));
    // An edited sample does not matter either: the bench goes on in the text "First" searched.
    TypeSample("aaaaaa");
    // The new sample is full of matches, yet none is reported: the remembered text is "aXa", and
    // its last match was found already.
    QTest::mouseClick(X()->SpeedButton2, Qt::LeftButton);
    QCOMPARE(Message(), QStringLiteral("Regexpr. not found in string."));
}

void tst_Gui::benchNotFoundEntry()
{
    StoredProject({});
    m_w->PageControl->setCurrentWidget(X());
    TypeExpression("(a)?(b)");
    TypeSample("b");
    QTest::mouseClick(X()->SpeedButton1, Qt::LeftButton);
    // The choice is made with the arrow key, as a user makes it. The box stands on its first entry
    // after the search, so one step down reaches the second.
    X()->cbSubStrs->setFocus();
    QTest::keyClick(X()->cbSubStrs, Qt::Key_Down); // chooses "$1 not found!"
    QCOMPARE(X()->cbSubStrs->currentText(), QStringLiteral("$1 not found!"));
    // Its packed span asks for position 65534: the selection stops at the end of the sample.
    QCOMPARE(Message(), QStringLiteral("Pos: 1, Len: 0"));
}

void tst_Gui::benchFileKeepsLineEnds()
{
    StoredProject({});
    m_w->PageControl->setCurrentWidget(X());
    const QString path = WriteFile("sample.txt", "one\r\ntwo\r\n");
    TOpenDialogEx::QueueAnswer(path);
    QTest::mouseClick(X()->SpeedButton3, Qt::LeftButton);
    QCOMPARE(X()->edInputString->ExactText(), QStringLiteral("one\r\ntwo\r\n"));
    TypeExpression("two");
    QTest::mouseClick(X()->SpeedButton1, Qt::LeftButton);
    // "two" starts at 5, because the first line takes three letters and two characters of line
    // end. The entry counts from 1, hence [6 - 8].
    QCOMPARE(Items(X()->cbSubStrs), QStringList{"$0 [6 - 8]: two"});
    QCOMPARE(Message(), QStringLiteral("Pos: 5, Len: 3"));
    QCOMPARE(X()->edInputString->textCursor().selectedText(), QStringLiteral("two"));

    TOpenDialogEx::QueueAnswer(std::nullopt); // cancelled: the sample stays
    QTest::mouseClick(X()->SpeedButton3, Qt::LeftButton);
    QCOMPARE(X()->edInputString->ExactText(), QStringLiteral("one\r\ntwo\r\n"));
    // A file that cannot be opened differs from a cancelled dialog: it shows a box and leaves the
    // sample empty, where cancelling keeps the old text.
    TOpenDialogEx::QueueAnswer(m_dir->filePath("missing.txt"));
    QTest::mouseClick(X()->SpeedButton3, Qt::LeftButton);
    QCOMPARE(TMessageBox::TakeShown(), QStringList{"Cannot open file " + m_dir->filePath("missing.txt")});
    QCOMPARE(X()->edInputString->ExactText(), QString());
}

void tst_Gui::expressionEditor_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefix"); // typed at the start afterwards, leaving the caret there
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("afterDoubleClick");
    // The entry to choose with the keyboard. A value of -1 marks the rows where the double-click
    // itself selects the faulty character, and nothing is chosen then.
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("chosenText");

    // After the prefix is typed at the start, the expression is a(b)c with the caret at 1,
    // directly before the bracket. That already counts as being in group 1, so entry 1 becomes
    // current.
    QTest::newRow("caret in a group") << "(b)c" << "a" << QStringList{"$0: a(b)c", "$1: b"} << "" << 1 << "" << 1 << "(b)";
    // At the end the caret is in no group, so no entry is current. $0 stands for the whole
    // expression and selects it when chosen.
    QTest::newRow("caret at the end") << "a(b)c" << "" << QStringList{"$0: a(b)c", "$1: b"} << "" << -1 << "" << 0 << "a(b)c";
    // Brackets around the whole expression are taken as $0 itself, so $0 shows the text inside
    // them and $1 is the inner pair.
    QTest::newRow("outer group") << "(a(b))" << "" << QStringList{"$0: a(b)", "$1: b"} << "" << -1 << "" << 1 << "(b)";
    QTest::newRow("not closed") << "(a" << "" << QStringList{"$0: (a", "$1: "} << "Not enough \")\"" << -1
                                << "Not enough \")\"" << 1 << "";
    // The message changes on the double-click: the hint gives way to the position, counted from 1.
    // The bracket in "a)b" is the second character, so the message says 2 and that bracket gets
    // selected.
    QTest::newRow("unexpected") << "a)b" << "" << QStringList{"$0: a)b"} << "Unexpected \")\". Doubleclick here!" << -1
                                << "Unexpected \")\" at pos 2" << -1 << ")";
    QTest::newRow("open set") << "x[ab" << "" << QStringList{"$0: x[ab"} << "No \"]\" found for \"[\". Doubleclick here!"
                              << -1 << "No \"]\" found for \"[\" at pos 2" << -1 << "[";
    // clang-format on
}

void tst_Gui::expressionEditor()
{
    QFETCH(QString, typed);
    QFETCH(QString, prefix);
    QFETCH(QStringList, items);
    QFETCH(QString, message);
    QFETCH(int, current);
    QFETCH(QString, afterDoubleClick);
    QFETCH(int, choose);
    QFETCH(QString, chosenText);
    StoredProject({});
    m_w->PageControl->setCurrentWidget(X());
    TypeExpression(typed);
    if (!prefix.isEmpty()) {
        // Home and the typed prefix leave the caret behind the prefix, in front of the text typed
        // earlier. This is how the first row puts the caret next to a group.
        QTest::keyClick(X()->edRegExpr, Qt::Key_Home);
        QTest::keyClicks(X()->edRegExpr, prefix);
    }
    QCOMPARE(Items(X()->cbSubExprs), items);
    QCOMPARE(Message(), message);
    QCOMPARE(X()->cbSubExprs->currentIndex(), current);

    QTest::mouseDClick(m_w->MessageLine(), Qt::LeftButton);
    // An empty column means that the double-click has nothing to explain and the message stays as
    // it was.
    QCOMPARE(Message(), afterDoubleClick.isEmpty() ? message : afterDoubleClick);
    if (choose < 0) { // the double-click selected the offending character
        QCOMPARE(Selected(X()->edRegExpr), chosenText);
        return;
    }
    X()->cbSubExprs->setFocus();
    // Starts from the other entry, so that the arrow key makes a real change: entry 0 is reached
    // by Up from 1, and entry 1 by Down from 0. Setting the wanted entry in code would not test
    // what a user's choice does.
    X()->cbSubExprs->setCurrentIndex(choose == 0 ? 1 : 0);
    QTest::keyClick(X()->cbSubExprs, choose == 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(X()->cbSubExprs->currentIndex(), choose);
    QCOMPARE(Selected(X()->edRegExpr), chosenText);
    // The edit went into the expression row.
    QCOMPARE(DM().RegExpr.FieldAsString("RegExpr"), prefix + typed);
}

void tst_Gui::navigatorConfirmations_data()
{
    // clang-format off
    QTest::addColumn<int>("navigator"); // projects, files, expressions, phrases
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("remaining");

    QTest::newRow("project, yes") << 0 << true << "ProductsList" << true << 0;
    QTest::newRow("project, no") << 0 << false << "ProductsList" << true << 1;
    QTest::newRow("file, yes") << 1 << true << "FileName" << true << 0;
    QTest::newRow("file, no") << 1 << false << "FileName" << true << 1;
    QTest::newRow("expression, yes") << 2 << true << "RegExpr" << true << 0;
    QTest::newRow("expression, no") << 2 << false << "RegExpr" << true << 1;
    // The answer is set to "no" and the phrase is deleted all the same, which shows that this
    // navigator does not ask.
    QTest::newRow("phrase, never asked") << 3 << false << "WordsList" << false << 0;
    // clang-format on
}

void tst_Gui::navigatorConfirmations()
{
    QFETCH(int, navigator);
    QFETCH(bool, answer);
    QFETCH(QString, table);
    QFETCH(bool, asked);
    QFETCH(int, remaining);
    ProjectWithPhrases({{"hello", ""}});
    // The order matches the numbers in the first data column and the list of pages below; the
    // three must be changed together.
    TDBNavigator *navigators[4] = {P()->DBNavigator2, P()->DBNavigator4, X()->DBNavigator3, M()->DBNavigator1};
    // Set before the click, because the question is asked and answered inside it.
    TMessageBox::SetNextAnswer(answer);
    QWidget *pages[4] = {P(), P(), X(), M()};
    m_w->PageControl->setCurrentWidget(pages[navigator]);
    navigators[navigator]->Button("Delete")->click();
    QCOMPARE(TMessageBox::TakeShown(), asked ? QStringList{"Delete record?"} : QStringList());
    QCOMPARE(Scalar("select count(*) from " + table), QString::number(remaining));
}

void tst_Gui::badMaskShowsTheErrorBox()
{
    StoredProject({{"a.php", "<?php\n"}});
    // Without this the new mask would be added to the text already in the box.
    P()->cbFileExt->lineEdit()->selectAll();
    QTest::keyClicks(P()->cbFileExt->lineEdit(), "*.[ph");
    QTest::mouseClick(P()->Button4, Qt::LeftButton);
    // The mask has five characters and its set is still open when they end, so the position given
    // is 6, one past the last. Typing it shows no box; the error comes with the scan.
    QCOMPARE(TMessageBox::TakeShown(), QStringList{"'*.[ph' is an invalid mask at (6)"});
    // The file stored before is still there: the bad mask stopped the scan before it changed the
    // list.
    QCOMPARE(Scalar("select count(*) from FileName"), QStringLiteral("1"));
    // The window stays usable: a good mask scans.
    P()->cbFileExt->lineEdit()->selectAll();
    QTest::keyClicks(P()->cbFileExt->lineEdit(), "*.php");
    QTest::mouseClick(P()->Button4, Qt::LeftButton);
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
    QCOMPARE(Scalar("select FileExt from Search"), QStringLiteral("*.php"));
}

void tst_Gui::maskBoxStoresOnlyChanges()
{
    // No project yet: storing the mask fails on the closed mask row, so every store shows.
    m_w->SetMaskText(QString()); // the text it already has: nothing runs
    QTest::keyClicks(P()->cbFileExt->lineEdit(), "*");
    QCOMPARE(TMessageBox::TakeShown(), QStringList{"Search: Cannot perform this operation on a closed dataset"});
    // A change made by the program also stores, but its error is thrown to the caller, where the
    // typed change above ended in the error box.
    QVERIFY_THROWS_EXCEPTION(Error, m_w->SetMaskText("*.txt")); // the program's change stores too

    const qint64 a = Sql("insert into ProductsList (ProductName) values ('A')");
    const qint64 b = Sql("insert into ProductsList (ProductName) values ('B')");
    Sql("insert into Search (ProductID, FileExt) values (?, '*.php')", {a});
    Sql("insert into Search (ProductID, FileExt) values (?, '*.txt')", {b});
    // The rows were inserted behind the dataset's back, so it is closed and opened again to read
    // them.
    DM().ProductsList.Close();
    DM().ProductsList.Open();
    QCOMPARE(P()->cbFileExt->currentText(), QStringLiteral("*.php"));
    ChooseGridRow(P()->cxGrid2, 1);
    // Moving to the other project changes the text in the box. Storing on that change would be a
    // mistake of the program's making, so the final query also checks that project A still has
    // *.php.
    QCOMPARE(P()->cbFileExt->currentText(), QStringLiteral("*.txt"));
    P()->cbFileExt->setFocus();
    // The entry is chosen by its text, so *.asp has to stay among the box's items for this test to
    // make a change.
    P()->cbFileExt->setCurrentIndex(P()->cbFileExt->findText("*.asp")); // chosen from the list
    QCOMPARE(Scalar(QStringLiteral(
                 "select group_concat(FileExt, ';') from (select FileExt from Search order by ProductID) as s")),
             QStringLiteral("*.php;*.asp"));
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
}

void tst_Gui::phraseGridSortsByTranslation()
{
    ProjectWithPhrases({{"t1", "banana"}, {"t2", ""}, {"t3", "Apple"}, {"t4", "cherry"}});
    TDBGrid *grid = M()->cxGridClassMembersParams;
    // The empty translation comes first, then Apple, banana and cherry without regard to case.
    // Sorted by case, "Apple" would come before "banana" as well, but the tokens show that the id
    // order t1 to t4 is gone.
    QCOMPARE(GridColumn(grid, 1), (QStringList{"t2", "t3", "t1", "t4"}));
    QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Translated Pharse"));
    ChooseGridRow(grid, 2);
    // Row 2 of the grid is row 0 of the dataset: the sorting happens between the two, and a click
    // has to be mapped back through it.
    QCOMPARE(DM().WordsList.CurrentRow(), 0); // the dataset keeps its id order
    QCOMPARE(DM().WordsList.FieldAsString("Token"), QStringLiteral("t1"));
    // The row header marks the current record with a triangle and leaves the others blank, so the
    // mark has to follow the record through the sorting too.
    QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toString(), QString(QChar(0x25B6)));
    QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QString());
    // A move of the dataset moves the grid's row.
    Click(M()->DBNavigator1, "Last");
    QCOMPARE(grid->currentIndex().row(), 3);
}

void tst_Gui::datasetModelKeepsItsContract()
{
    // Removes whatever expressions the fresh database came with, so that the row counts below
    // start from nothing.
    Sql("delete from RegExpr");
    Dataset dataset("RegExpr", DM().Conn);
    dataset.SetSQL("select * from RegExpr");
    dataset.SetTableName("RegExpr");
    TDatasetModel model(dataset, {{"id", "ID", true}, {"RegExprName", "Name"}});
    // Watches the model from here on and reports a test failure when its signals and its row
    // counts do not agree. It is attached before the dataset opens, so opening is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    dataset.Open();
    for (const char *name : {"one", "two", "three"}) {
        dataset.Append();
        // Writes into the row just appended, which is still unposted; Post() then stores it.
        // Setting data through the model must therefore work on a record that is not in the
        // database yet.
        QVERIFY(model.setData(model.index(dataset.CurrentRow(), 1), QString::fromLatin1(name)));
        dataset.Post();
    }
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(!model.setData(model.index(0, 0), "99")); // read-only column
    QCOMPARE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    // Setting data on another row first makes that row current, because the dataset edits its
    // current record. The row header then shows the edit mark.
    QVERIFY(model.setData(model.index(0, 1), "first")); // moves there and edits
    QCOMPARE(dataset.CurrentRow(), 0);
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("I"));
    dataset.MoveTo(1); // leaving the record posts it
    QCOMPARE(Scalar("select RegExprName from RegExpr order by id limit 1"), QStringLiteral("first"));
    // The new record takes the place of the current row 1 and is counted and marked with a star
    // before it is stored. Cancel takes it out again, and the count returns to 3.
    dataset.Insert();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
    dataset.Cancel();
    QCOMPARE(model.rowCount(), 3);
    // The current record is "two" again after the cancelled insert, so "first" and "three" remain.
    dataset.Delete();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("first"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("three"));
    // Held-back notices arrive as one reset.
    dataset.DisableControls();
    for (int i = 0; i < 50; ++i) {
        dataset.Append();
        dataset.SetFieldAsString("RegExprName", QString::number(i));
        dataset.Post();
    }
    // While the notices are held back, the model goes on reporting the old two rows, although 50
    // more are posted already. A view attached to it would otherwise ask for rows it was not told
    // about.
    QCOMPARE(model.rowCount(), 2);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    dataset.EnableControls();
    // One reset brings the model from 2 to 52 rows. A notice per row would make bulk work slow on
    // a large list.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 52);
    dataset.Close();
    QCOMPARE(model.rowCount(), 0);
}

void tst_Gui::popupMenuOnEveryGrid()
{
    const std::pair<TDBGrid *, QWidget *> grids[]
        = {{P()->cxGrid2, P()}, {P()->cxGrid3, P()}, {X()->cxGrid1, X()}, {M()->cxGridClassMembersParams, M()}};
    for (const auto &[grid, page] : grids) {
        m_w->PageControl->setCurrentWidget(page);
        // The event is built by hand and sent to the viewport, since a simulated right click does
        // not produce a context menu event on its own.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid->viewport(), &event);
        QTRY_VERIFY(m_w->PopupMenu1->isVisible());
        // A popup grabs the input, so it is closed before the next grid gets its turn.
        m_w->PopupMenu1->hide();
    }
    QStringList items;
    for (QAction *a : m_w->PopupMenu1->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{"Delete all", "Import to dictionary...", "Add new phrases from file...",
                                 "Fill the gaps", "Edit phrases", "Escape for the file", "",
                                 "Accept and next unfinished", "Copy source to translation", "Previous unfinished",
                                 "Next unfinished", "Needs review", "Mark reviewed", "Purge obsolete phrases"}));
}

void tst_Gui::popupMenuCommands_data()
{
    // clang-format off
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("chosenFile"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("asked");

    const QString phrases = "select group_concat(Token || '=' || DstWord, ';') from (select * from WordsList order by id) as w";
    QTest::newRow("Delete all") << "Delete all" << QByteArray() << "select count(*) from WordsList"
                                << "0" << QStringList{"Delete all 2 phrases of a.php?"};
    // The gap is filled with the original text, "hello text"; the phrase that has a translation
    // keeps it.
    QTest::newRow("Fill the gaps") << "Fill the gaps" << QByteArray() << phrases << "hello=hello text;bye=Tot ziens"
                                   << QStringList();
    // The token found in the chosen file gets the value that stands there. "bye" is not in the
    // file and stays as it was.
    QTest::newRow("Import to dictionary") << "Import to dictionary..." << QByteArray("$lang['hello'] = 'Bonjour';")
                                          << phrases << "hello=Bonjour;bye=Tot ziens" << QStringList();
    QTest::newRow("Import cancelled") << "Import to dictionary..." << QByteArray() << phrases << "hello=;bye=Tot ziens"
                                      << QStringList();
    // "hello" is known already, so its original is not overwritten by the 'x' of the file; the
    // unknown token is added at the end.
    QTest::newRow("Add new phrases") << "Add new phrases from file..."
                                     << QByteArray("$lang['hello'] = 'x'; $lang['new'] = 'New one';")
                                     << "select group_concat(Token || '=' || SrcWord, ';') from (select * from WordsList order by id) as w"
                                     << "hello=hello text;bye=bye text;new=New one" << QStringList();
    // clang-format on
}

void tst_Gui::popupMenuCommands()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, chosenFile);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QFETCH(QStringList, asked);
    ProjectWithPhrases({{"hello", ""}, {"bye", "Tot ziens"}});
    TMessageBox::SetNextAnswer(true);
    // The answer has to be queued before the command runs. An empty optional means that the user
    // cancels the dialog, and otherwise the content is written to a file whose path is the answer.
    TOpenDialogEx::QueueAnswer(chosenFile.isEmpty() ? std::nullopt
                                                    : std::optional<QString>(WriteFile("chosen.php", chosenFile)));
    m_w->PageControl->setCurrentWidget(M());
    for (QAction *a : m_w->PopupMenu1->actions())
        if (a->text() == item)
            a->trigger();
    QCOMPARE(Scalar(query), expected);
    QCOMPARE(TMessageBox::TakeShown(), asked);
}

// Enter posts the edited phrase and goes on to the next unfinished one from where the edited
// row stood, so the view stays where it was while the sort moves the edited row away.
void tst_Gui::enterPostsAndMovesOn_data()
{
    // clang-format off
    QTest::addColumn<int>("gridRow"); // the row edited
    QTest::addColumn<int>("nextRow"); // the grid row of the one current afterwards

    // With 300 phrases, rows 0 to 99 are untranslated. "zzz typed" sorts to the very end, because
    // the other translations begin with a digit. When row 0 or 40 leaves, the row below it moves
    // up, so the next unfinished phrase has the same row number.
    QTest::newRow("an untranslated one") << 0 << 0; // the next untranslated takes its place
    QTest::newRow("one further down") << 40 << 40;
    // A translated one corrected: on to the first unfinished, at the top.
    QTest::newRow("a translated one") << 250 << 0;
    // clang-format on
}

void tst_Gui::enterPostsAndMovesOn()
{
    QFETCH(int, gridRow);
    QFETCH(int, nextRow);
    ManyPhrases(300);
    TDBGrid *grid = M()->cxGridClassMembersParams;
    // Read before the edit: afterwards the sort has moved the row, and its token is what
    // identifies it.
    const QStringList tokens = GridColumn(grid, 1);
    const QString token = tokens[gridRow];
    const QModelIndex cell = grid->model()->index(gridRow, 3);
    grid->setFocus();
    grid->scrollTo(cell);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "zzz typed");
    // The first visible row is noted just before Enter, to be compared once the edited row has
    // gone to the end.
    const int top = grid->rowAt(0);
    QTest::keyClick(editor, Qt::Key_Return);
    // The new current row must not have an editor open; only then can the keys sent to the grid
    // further down open a new one.
    QTRY_VERIFY(!grid->indexWidget(grid->currentIndex()));
    QVERIFY(!DM().WordsList.IsEditing());
    QVERIFY(!M()->DBNavigator1->Button("Post")->isEnabled());
    QCOMPARE(Scalar("select DstWord from WordsList where Token = '" + token + "'"), QStringLiteral("zzz typed"));
    QVERIFY(SortedByTranslation(grid));
    QCOMPARE(grid->currentIndex().row(), nextRow);
    QVERIFY(CurrentToken() != token);
    QVERIFY(DM().WordsList.FieldAsString("DstWord").isEmpty()); // an unfinished one
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    if (nextRow == gridRow)
        QCOMPARE(grid->rowAt(0), top); // the view did not move
    // The next keys edit the row that is shown current.
    QTest::keyClicks(grid, "n");
    auto *next = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(next);
    QTest::keyClick(next, Qt::Key_Return);
    QTRY_VERIFY(!grid->indexWidget(grid->model()->index(nextRow, 3)));
    // Exactly one row holds the letter, so the second edit went to one phrase and did not touch
    // another.
    QCOMPARE(Scalar("select count(*) from WordsList where DstWord = 'n'"), QStringLiteral("1"));
}

// With every phrase translated Enter keeps the edited row, brought into view where the sort put it.
void tst_Gui::enterKeepsTheRowWhenAllAreDone()
{
    ProjectWithPhrases({{"a", "Apfel"}, {"b", "Birne"}, {"c", "Citrone"}});
    m_w->PageControl->setCurrentWidget(M());
    TDBGrid *grid = M()->cxGridClassMembersParams;
    // The phrases were stored with translations but without a state, so the state is set here for
    // all of them; otherwise Enter would find an unfinished one to go to. The list is reopened to
    // read it.
    Sql("update WordsList set State = 2");
    DM().WordsList.Close();
    DM().WordsList.Open();
    TypeInCell(grid, 0, 3, "Zitrone");
    QCOMPARE(CurrentToken(), QStringLiteral("a"));
    // "Zitrone" sorts behind "Birne" and "Citrone", so the edited row moves from 0 to 2 and stays
    // current there.
    QCOMPARE(grid->currentIndex().row(), 2);
    QVERIFY(!DM().WordsList.IsEditing());
}

// A command run from a menu leaves a cell editor open; what it holds is stored before the
// command runs, not written over the command's result afterwards (or lost).
void tst_Gui::bulkCommandTakesTheOpenCellEditorFirst()
{
    ManyPhrases(30);
    TDBGrid *grid = M()->cxGridClassMembersParams;
    const QString token = GridColumn(grid, 1).first(); // untranslated
    const QModelIndex cell = grid->model()->index(0, 3);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    QVERIFY(editor);
    QTest::keyClicks(editor, "typed, not yet entered");
    // The editor is still open and its text not yet in the record. If the command ran first, it
    // would see an empty translation and fill it with the original.
    Action("Fill the gaps")->trigger();
    QCOMPARE(Scalar("select DstWord from WordsList where Token = '" + token + "'"),
             QStringLiteral("typed, not yet entered"));
    QCOMPARE(Scalar("select count(*) from WordsList where DstWord = ''"), QStringLiteral("0"));
    // The editor closes a moment later. The text is checked a second time after that, because a
    // late commit could still change what was stored.
    QTRY_VERIFY(!grid->indexWidget(grid->currentIndex()));
    QCOMPARE(Scalar("select DstWord from WordsList where Token = '" + token + "'"),
             QStringLiteral("typed, not yet entered"));
}

void tst_Gui::phraseEditorKeys_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys"); // text, with | Tab, ~ Ctrl+Tab, / Shift+Enter, = Enter, + Ctrl+Enter
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Ctrl+Enter is Ok") << "Bonjour+"
                                      << "Bonjour" << true;
    QTest::newRow("Enter is Ok") << "Bonjour="
                                 << "Bonjour" << true;
    // Tab leads from the memo to the next field, and Ctrl+Enter pressed in that field still means
    // Ok.
    QTest::newRow("Tab moves on, no tab typed") << "Bon|+"
                                                << "Bon" << true;
    // Ctrl+Tab and Shift+Enter put a real tab and line feed into the text, since the plain keys
    // are taken for moving on and for Ok.
    QTest::newRow("deliberate tab and line break") << "a~b/c+"
                                                   << "a\tb\nc" << true;
    QTest::newRow("no Ok key: nothing stored") << "Bon|"
                                               << "" << false;
    // clang-format on
}

void tst_Gui::phraseEditorKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    ProjectWithPhrases({{"hello", ""}});
    TfrmEdit *editor = m_w->frmEdit;
    QList<QWidget *> focusAfterTab;
    QTimer::singleShot(100, editor, [&] {
        for (QChar c : keys) {
            // Asked again for each key, because a Tab moves the focus and the keys after it have
            // to go where a user's would.
            QWidget *focused = QApplication::focusWidget();
            if (c == u'|') {
                QTest::keyClick(focused, Qt::Key_Tab);
                focusAfterTab << QApplication::focusWidget();
            } else if (c == u'~') {
                QTest::keyClick(focused, Qt::Key_Tab, Qt::ControlModifier);
            } else if (c == u'/') {
                QTest::keyClick(focused, Qt::Key_Return, Qt::ShiftModifier);
            } else if (c == u'=') {
                QTest::keyClick(focused, Qt::Key_Return);
            } else if (c == u'+') {
                QTest::keyClick(focused, Qt::Key_Return, Qt::ControlModifier);
            } else {
                QTest::keyClicks(focused, QString(c));
            }
        }
        if (editor->isVisible())
            editor->reject();
    });
    Action("Edit phrases")->trigger();
    QCOMPARE(editor->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Compared after the dialog has closed, for a failed check inside the lambda would only leave
    // the lambda.
    for (QWidget *w : focusAfterTab)
        QCOMPARE(w, editor->cxDBTextEdit1);
    QCOMPARE(Scalar("select DstWord from WordsList"), stored);
    // Tabs and line breaks show in the memos.
    const QTextOption::Flags flags = editor->cxDBMemo1->document()->defaultTextOption().flags();
    QVERIFY(flags & QTextOption::ShowTabsAndSpaces);
    QVERIFY(flags & QTextOption::ShowLineAndParagraphSeparators);
}

void tst_Gui::bulkCommandsKeepTheSortOrder_data()
{
    // clang-format off
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("chosenFile");

    QByteArray translated;
    // Every second phrase gets a new translation, the number times 53 modulo 997: phrase 2 has
    // "106 imported" and phrase 20 "63 imported". Untranslated rows and translated ones are both
    // hit, so many rows have to move at once.
    for (int i = 0; i < 300; i += 2)
        translated += QStringLiteral("$lang['t%1'] = '%2 imported';\n")
                          .arg(i, 3, 10, QChar(u'0'))
                          .arg((i * 53) % 997)
                          .toLatin1();
    QByteArray added;
    for (int i = 0; i < 100; ++i)
        added += QStringLiteral("$lang['n%1'] = 'New %1';\n").arg(i).toLatin1();
    QTest::newRow("Import to dictionary") << "Import to dictionary..." << translated;
    QTest::newRow("Fill the gaps") << "Fill the gaps" << QByteArray();
    QTest::newRow("Add new phrases") << "Add new phrases from file..." << added;
    // clang-format on
}

// The grid's header says it is sorted by translation; that holds after a bulk command on a few
// hundred rows too.
void tst_Gui::bulkCommandsKeepTheSortOrder()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, chosenFile);
    ManyPhrases(300);
    TDBGrid *grid = M()->cxGridClassMembersParams;
    QVERIFY(SortedByTranslation(grid));
    if (!chosenFile.isEmpty())
        TOpenDialogEx::QueueAnswer(WriteFile("chosen.php", chosenFile));
    const QString before = GridColumn(grid, 3).join(u'|');
    for (QAction *a : m_w->PopupMenu1->actions())
        if (a->text() == item)
            a->trigger();
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
    // Guards the check after it: a command that did nothing would leave the grid sorted and pass.
    QVERIFY(GridColumn(grid, 3).join(u'|') != before); // the command changed something
    QVERIFY(SortedByTranslation(grid));
}

void tst_Gui::tabFollowsTheLayout_data()
{
    // clang-format off
    QTest::addColumn<int>("page");
    QTest::newRow("Projects") << 0;
    QTest::newRow("Phrases Exatraction") << 1;
    QTest::newRow("Main") << 2;
    // clang-format on
}

// Tab goes through a page top to bottom and left to right; a grid's navigator follows its grid.
void tst_Gui::tabFollowsTheLayout()
{
    QFETCH(int, page);
    ProjectWithPhrases({{"hello", ""}, {"bye", ""}});
    QList<QWidget *> order;
    if (page == 0) {
        // The check boxes are numbered down their columns but visited across their rows, so the
        // order is 0 and 3, 1 and 4, 2 and 5, then 6.
        order = {P()->cxGrid2,       P()->DBNavigator2,  P()->cxDBMemo1,     P()->cxDBMemo3,     P()->cxDBTextEdit1,
                 P()->Button1,       P()->cxDBTextEdit2, P()->Button2,       P()->cxDBTextEdit3, P()->cxDBTextEdit4,
                 P()->cbEncoding,    P()->edLanguage,    P()->cbFileExt,     P()->CheckBoxes[0], P()->CheckBoxes[3],
                 P()->CheckBoxes[1], P()->CheckBoxes[4], P()->CheckBoxes[2], P()->CheckBoxes[5], P()->CheckBoxes[6],
                 P()->Button4,       P()->cxGrid3,       P()->DBNavigator4};
    } else if (page == 1) {
        order = {X()->cxGrid1,      X()->DBNavigator3, X()->edRegExpr,    X()->edEscaping,
                 X()->cxDBMemo2,    X()->cbSubExprs,   X()->cbSubStrs,    X()->SpeedButton1,
                 X()->SpeedButton2, X()->SpeedButton3, X()->edInputString};
    } else {
        order = {M()->chbUseToken,   M()->SpeedButton4, M()->DBNavigator1,
                 M()->cbStateFilter, M()->GridFind,     M()->cxGridClassMembersParams,
                 M()->mSrcScript,    M()->mDstScript};
    }
    m_w->PageControl->setCurrentIndex(page);
    X()->cbSubStrs->show(); // hidden until the bench has found something
    // Taken after the page is shown and the hidden box is made visible, as the list depends on
    // what is enabled now.
    const QList<QWidget *> stops = Stops(order);
    // No control of the page is left out of the order.
    QWidget *pageWidget = m_w->PageControl->widget(page);
    for (QWidget *w : pageWidget->findChildren<QWidget *>()) {
        // A tab stop is a visible, enabled widget that takes the focus by Tab and does not pass it
        // on to another. Children of scroll areas are left out, since they belong to the view
        // around them.
        const bool tabStop = (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(pageWidget) && w->isEnabled()
                             && !w->focusProxy() && !qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        // A widget counts as covered when it or its parent is in the expected order. A new control
        // that was not added to the order above is reported by its class and name.
        if (tabStop && !stops.contains(w) && !(w->parentWidget() && stops.contains(w->parentWidget())))
            QFAIL(qPrintable(
                QStringLiteral("%1 \"%2\" is not in the tab order").arg(w->metaObject()->className(), w->objectName())));
    }
    stops.first()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), stops.first());
    for (qsizetype i = 1; i < stops.size(); ++i) {
        // The key is sent to whatever has the focus at that moment, so the walk follows the real
        // chain. The first deviation ends the test and names its place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == stops[i],
                 qPrintable(QStringLiteral("stop %1: %2 instead of %3")
                                .arg(i)
                                .arg(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                 : "none",
                                     stops[i]->metaObject()->className())));
    }
}

void tst_Gui::tabLeavesTheProjectGrid()
{
    // Two projects are stored so that there would be a further cell and row for Tab to go to if
    // the grid kept the key for itself.
    Sql("insert into ProductsList (ProductName) values ('A')");
    Sql("insert into ProductsList (ProductName) values ('B')");
    DM().ProductsList.Close();
    DM().ProductsList.Open();
    P()->cxGrid2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), P()->cxGrid2);
    QTest::keyClick(P()->cxGrid2, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != P()->cxGrid2);
    // Leaving the grid must not change the current project either.
    QCOMPARE(DM().ProductsList.FieldAsString("ProductName"), QStringLiteral("A"));
}

void tst_Gui::bulkCommandsTellWhatTheyDid_data()
{
    // clang-format off
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("chosenFile");
    QTest::addColumn<QString>("message"); // %1: the chosen file
    QTest::addColumn<bool>("steps");      // the progress bar moves

    QTest::newRow("Scan") << "Scan for files" << QByteArray() << "Scan: 1 file and 0 folders added" << true;
    // Four files with three phrases each make 12. Nine of them are stored already for the first
    // three files, so the three of d.php are new.
    QTest::newRow("Extract") << "Extract Phrases" << QByteArray() << "Extract: 12 phrases from 4 files, 3 new" << true;
    // The three phrases of d.php have the same originals as the translated ones in the other
    // files, so all three can be filled from there.
    QTest::newRow("Auto translate") << "Auto translate" << QByteArray() << "Auto translate: 3 changed" << true;
    QTest::newRow("Fill the gaps") << "Fill the gaps" << QByteArray() << "Fill the gaps: 3 filled" << true;
    QTest::newRow("Import") << "Import to dictionary..."
                            << QByteArray("$lang['a'] = 'A1'; $lang['b'] = 'B1'; $lang['c'] = 'C1';")
                            << "Import: 3 taken from %1" << true;
    QTest::newRow("Add new") << "Add new phrases from file..."
                             << QByteArray("$lang['x'] = 'X'; $lang['y'] = 'Y'; $lang['z'] = 'Z';")
                             << "Added 3 phrases from %1" << true;
    QTest::newRow("Delete all") << "Delete all" << QByteArray() << "Deleted 3 phrases of d.php (Ctrl+Z undoes)"
                                << false;
    // clang-format on
}

// Every bulk command runs under the wait cursor, moves the progress bar, and then says in the
// message line what it did.
void tst_Gui::bulkCommandsTellWhatTheyDid()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, chosenFile);
    QFETCH(QString, message);
    QFETCH(bool, steps);
    const QByteArray script = "$lang['a'] = 'one'; $lang['b'] = 'two'; $lang['c'] = 'three';";
    const qint64 project = StoredProject({{"a.php", script}, {"b.php", script}, {"c.php", script}, {"d.php", script}});
    // Three files extracted already, each phrase translated; "new.php" waits for a scan.
    WriteFile("src/new.php", "<?php\n");
    P()->cbFileExt->setEditText("*.php");
    // Stores the phrases of three files as translated and leaves out d.php. The later commands
    // then have exactly three unfinished phrases in the current file.
    for (const char *file : {"a.php", "b.php", "c.php"})
        for (const auto &[token, phrase] : {std::pair{"a", "one"}, std::pair{"b", "two"}, std::pair{"c", "three"}})
            AddPhrase(project,
                      Scalar(QStringLiteral("select id from FileName where FileName = '%1'").arg(file)).toLongLong(),
                      token, phrase, "stored", 2);
    // The extraction is part of the preparation, except in the row that tests it: there it must
    // find the new phrases itself. Row 3 of the file grid is d.php.
    if (action != "Extract Phrases") {
        Action("Extract Phrases")->trigger(); // the current file's phrases to work on
        ChooseGridRow(P()->cxGrid3, 3);
    }
    m_w->PageControl->setCurrentWidget(M());
    TMessageBox::SetNextAnswer(true);
    // Throws away boxes left from the preparation.
    TMessageBox::TakeShown();
    const QString chosen = chosenFile.isEmpty() ? QString() : WriteFile("chosen.php", chosenFile);
    if (!chosen.isEmpty())
        TOpenDialogEx::QueueAnswer(chosen);

    QList<int> values;
    bool waitCursor = true;
    // Connected after the preparation, so that only the tested command is measured. The wait
    // cursor has to be in place at each step of the bar, not just at the start.
    connect(m_w->PB, &QProgressBar::valueChanged, this, [&](int value) {
        values << value;
        waitCursor = waitCursor && QApplication::overrideCursor()
                     && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QAction *command = nullptr;
    for (QAction *a : m_w->findChildren<QAction *>())
        if (a->text() == action)
            command = a;
    QVERIFY(command);
    command->trigger();
    QVERIFY(!QApplication::overrideCursor()); // back when the command is done
    QCOMPARE(Message(), message.arg(chosen));
    if (steps) {
        // The flag for the cursor starts as true and would stay so if the bar stood still, so the
        // movement is checked first.
        QVERIFY2(std::any_of(values.cbegin(), values.cend(), [](int v) { return v > 0; }),
                 "the progress bar never moved");
        QVERIFY(waitCursor);
    }
    QCOMPARE(m_w->PB->value(), 0);
    QVERIFY(m_w->Messages->Messages().contains(Message()));
}

void tst_Gui::longMessagesShowWhole()
{
    const QString path = m_dir->filePath("a/rather/long/folder/name/for/the/translated/files/labels.de.inc");
    m_w->SetMessage("Saved " + path);
    TElidedLabel *line = m_w->MessageLine();
    QCOMPARE(line->FullText(), "Saved " + path);
    // The painted text has to fit the label. It is shortened in the middle: the start and the file
    // name remain, as those tell what happened to which file.
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
    QVERIFY2(line->text().endsWith("/labels.de.inc"), qPrintable(line->text())); // the file name kept
    QVERIFY(line->text().startsWith("Saved "));
    QCOMPARE(line->toolTip(), "Saved " + path);
    QCOMPARE(line->statusTip(), "Saved " + path);
    // The history keeps it to be copied.
    m_w->SetMessage(QStringLiteral("second"));
    // Only the last two entries are compared, because the window may have written messages of its
    // own before.
    QCOMPARE(m_w->Messages->Messages().mid(m_w->Messages->Messages().size() - 2),
             (QStringList{"Saved " + path, "second"}));
    QVERIFY(m_w->Messages->Text->toPlainText().contains(path));
    Action("Messages...")->trigger();
    QVERIFY(m_w->Messages->isVisible());
}

void tst_Gui::commandEngineErrorsGoToTheErrorBox()
{
    // The group is left open, so the engine refuses the expression when the extraction compiles
    // it. The box has to name the file it was working on, and no phrase may be stored.
    StoredProject({{"a.php", "$lang['a'] = 'one';"}}, QStringLiteral("(\\w+"));
    Action("Extract Phrases")->trigger();
    const QStringList shown = TMessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith("The expression failed on " + m_dir->filePath("src/a.php") + ": TRegExpr(comp)"),
             qPrintable(shown.first()));
    QCOMPARE(Scalar("select count(*) from WordsList"), QStringLiteral("0"));
}

void tst_Gui::currentFileShownAboveTheGrid()
{
    ProjectWithPhrases({{"hello", ""}, {"bye", "Tot ziens"}});
    m_w->PageControl->setCurrentWidget(M());
    QCOMPARE(M()->CurrentFile->FullText(), QStringLiteral("a.php: 2 phrases"));
    QVERIFY(M()->CurrentFile->isVisible());
    // Both positions are mapped to the page, as the two widgets need not have the same parent.
    QVERIFY(M()->CurrentFile->mapTo(M(), QPoint(0, 0)).y()
            < M()->cxGridClassMembersParams->mapTo(M(), QPoint(0, 0)).y());
    Click(M()->DBNavigator1, "Delete");
    // The text follows the deletion and uses the singular for one phrase.
    QCOMPARE(M()->CurrentFile->FullText(), QStringLiteral("a.php: 1 phrase"));
    DM().FileName.Close();
    QCOMPARE(M()->CurrentFile->FullText(), QStringLiteral("No file chosen"));
}

// Finding text in the source makes the phrase under it current; the found text stays selected.
void tst_Gui::findInSourceMovesTheGrid()
{
    ManyPhrases(30);
    const QString source = M()->mSrcScript->ExactText();
    Action("Search for word")->trigger();
    m_w->FindDialog->FindText->setText("Phrase 017");
    QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
    QCOMPARE(Selected(M()->mSrcScript), QStringLiteral("Phrase 017"));
    QCOMPARE(M()->mSrcScript->ExactSelStart(), int(source.indexOf("Phrase 017")));
    QCOMPARE(CurrentToken(), QStringLiteral("t017"));
    TDBGrid *grid = M()->cxGridClassMembersParams;
    // The grid's current row is checked apart from the dataset, since the sorting puts phrase 17
    // on another row than its id would.
    QCOMPARE(grid->model()->index(grid->currentIndex().row(), 1).data().toString(), QStringLiteral("t017"));
    // The next search goes on from the found text.
    m_w->FindDialog->FindText->setText("t02");
    // The text "t02" fits the tokens t020 to t029, so two presses give t020 and t021 and the grid
    // follows both times.
    QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
    QCOMPARE(CurrentToken(), QStringLiteral("t020"));
    QTest::mouseClick(m_w->FindDialog->FindNext, Qt::LeftButton);
    QCOMPARE(CurrentToken(), QStringLiteral("t021"));
}

void tst_Gui::gridFindBox_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("presses");    // N: Enter, P: Shift+Enter
    QTest::addColumn<QStringList>("tokens"); // current after typing, then after each press
    QTest::addColumn<bool>("found");

    QTest::newRow("token, any case") << "BYE"
                                     << "" << QStringList{"bye"} << true;
    QTest::newRow("original") << "hello TEXT"
                              << "" << QStringList{"hello"} << true;
    QTest::newRow("translation") << "ziens"
                                 << "" << QStringList{"bye"} << true;
    // Grid order: hello (no translation), ok (Tot straks), bye (Tot ziens).
    QTest::newRow("next wraps around") << "tot"
                                       << "NN" << QStringList{"ok", "bye", "ok"} << true;
    // With two matching rows, both directions give the same sequence. The first step back from
    // "ok" has to pass the top and come to "bye".
    QTest::newRow("previous wraps around") << "tot"
                                           << "PP" << QStringList{"ok", "bye", "ok"} << true;
    // "n" finds "Tot ziens" on the way; a text no row shows leaves the row where it was.
    QTest::newRow("not there") << "nothing"
                               << "N" << QStringList{"bye", "bye"} << false;
    // clang-format on
}

void tst_Gui::gridFindBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, presses);
    QFETCH(QStringList, tokens);
    QFETCH(bool, found);
    ProjectWithPhrases({{"hello", ""}, {"bye", "Tot ziens"}, {"ok", "Tot straks"}});
    m_w->PageControl->setCurrentWidget(M());
    QLineEdit *box = M()->GridFind->FindText;
    box->setFocus();
    QTest::keyClicks(box, typed);
    // The first entry is noted before a key is pressed, because typing alone already moves to a
    // match.
    QStringList seen{CurrentToken()};
    for (QChar press : presses) {
        QTest::keyClick(box, Qt::Key_Return, press == u'P' ? Qt::ShiftModifier : Qt::NoModifier);
        seen << CurrentToken();
    }
    QCOMPARE(seen, tokens);
    // The typed text turns red when no row has it and keeps its usual colour otherwise; the
    // comparison covers both cases.
    QCOMPARE(box->palette().color(QPalette::Text) == QColor(Qt::red), !found);
}

void tst_Gui::navigatorFollowsTheGridOrder()
{
    ProjectWithPhrases({{"t1", "banana"}, {"t2", ""}, {"t3", "Apple"}, {"t4", "cherry"}});
    m_w->PageControl->setCurrentWidget(M());
    QStringList seen;
    // The last step is a "Next" on the last row and has to stay there. In id order the first two
    // steps would also end at t4 but then at t1.
    for (const char *button : {"Last", "First", "Next", "Next", "Prior", "Last", "Next"}) {
        Click(M()->DBNavigator1, button);
        seen << CurrentToken();
    }
    // Shown: t2, t3 (Apple), t1 (banana), t4 (cherry).
    QCOMPARE(seen, (QStringList{"t4", "t2", "t3", "t1", "t3", "t4", "t4"}));
    QCOMPARE(M()->cxGridClassMembersParams->currentIndex().row(), 3);
}

void tst_Gui::askBeforeWholeFileCommands_data()
{
    // clang-format off
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("stored");

    const QString a = "Auto translate 2 phrases of a.php?";
    const QString d = "Delete all 2 phrases of a.php?";
    QTest::newRow("Auto translate, no") << "Auto translate" << false << a << "hello=;bye=";
    // "hello" is filled from the phrase of b.php that has the same original. Nothing is known for
    // "bye", so it stays empty although the question counts both.
    QTest::newRow("Auto translate, yes") << "Auto translate" << true << a << "hello=Hallo;bye=";
    QTest::newRow("Delete all, no") << "Delete all" << false << d << "hello=;bye=";
    QTest::newRow("Delete all, yes") << "Delete all" << true << d << "";
    // clang-format on
}

void tst_Gui::askBeforeWholeFileCommands()
{
    QFETCH(QString, action);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QString, stored);
    const qint64 project = ProjectWithPhrases({{"hello", ""}, {"bye", ""}});
    // A phrase of another file that Auto translate learns from.
    Sql("insert into FileName (ProductID, FileName, FilePath) values (?, 'b.php', '')", {project});
    Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'x', 'hello "
        "text', 'Hallo', 2)",
        {project, Scalar("select id from FileName where FileName = 'b.php'")});
    m_w->PageControl->setCurrentWidget(M());
    M()->cxGridClassMembersParams->setFocus();
    TMessageBox::SetNextAnswer(answer);
    // The key is pressed in the grid on purpose: a table view normally takes Ctrl+A for selecting
    // everything, and the command has to win over that.
    if (action == "Auto translate")
        QTest::keyClick(M()->cxGridClassMembersParams, Qt::Key_A, Qt::ControlModifier);
    else
        for (QAction *a : m_w->PopupMenu1->actions())
            if (a->text() == action)
                a->trigger();
    QCOMPARE(TMessageBox::TakeShown(), QStringList{question});
    // The helper phrase of the other file is left out of the comparison. An empty result after
    // "Delete all" means that the file has no phrase left.
    QCOMPARE(Scalar("select group_concat(Token || '=' || DstWord, ';') from (select * from WordsList where Token <> "
                    "'x' order by id) as w"),
             stored);
}

void tst_Gui::deleteAllIsUndone()
{
    ProjectWithPhrases({{"hello", "Hallo"}, {"bye", ""}});
    // The ids are part of the text, so undo has to bring back the same rows and not just equal
    // ones under new ids.
    const QString before = Scalar(
        "select group_concat(id || Token || '=' || DstWord, ';') from (select * from WordsList order by id) as w");
    m_w->PageControl->setCurrentWidget(M());
    TMessageBox::SetNextAnswer(true);
    m_w->Deleteall1Click();
    QCOMPARE(Scalar("select count(*) from WordsList"), QStringLiteral("0"));
    QCOMPARE(M()->cxGridClassMembersParams->model()->rowCount(), 0);
    M()->cxGridClassMembersParams->setFocus();
    QTest::keyClick(M()->cxGridClassMembersParams, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(
        Scalar(
            "select group_concat(id || Token || '=' || DstWord, ';') from (select * from WordsList order by id) as w"),
        before);
    QCOMPARE(M()->cxGridClassMembersParams->model()->rowCount(), 2);
    Action("Redo")->trigger();
    QCOMPARE(Scalar("select count(*) from WordsList"), QStringLiteral("0"));
    // One question in the whole test: neither the undo nor the redo asks again.
    QCOMPARE(TMessageBox::TakeShown(), QStringList{"Delete all 2 phrases of a.php?"});
}

void tst_Gui::openDialogsStartInTheSourceFolder()
{
    ProjectWithPhrases({{"hello", ""}});
    for (const char *item : {"Import to dictionary...", "Add new phrases from file..."})
        for (QAction *a : m_w->PopupMenu1->actions())
            if (a->text() == QLatin1String(item))
                a->trigger();
    // The bench's own open button is the third dialog; it too has to start in the current
    // project's source folder.
    QTest::mouseClick(X()->SpeedButton3, Qt::LeftButton);
    const QString src = m_dir->filePath("src") + "/";
    QCOMPARE(TOpenDialogEx::TakeStartFolders(), (QStringList{src, src, src}));
}

// Another client translated the phrase since this window read it: the cell's post asks which
// text to keep, showing both, and stores only what was chosen; a box closed without a choice
// refuses the post and the typed text stays in the grid.
void tst_Gui::postOverAnotherClientsChangeAsks_data()
{
    // clang-format off
    QTest::addColumn<TChangeChoice>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("keep theirs") << TChangeChoice::KeepTheirs << "Hallo" << "Hallo" << QStringList{};
    QTest::newRow("keep yours") << TChangeChoice::KeepYours << "Servus" << "Servus" << QStringList{};
    // Refusing leaves three things different from the other rows: the store keeps the other
    // client's text, the grid still shows the typed one, and an error box tells why the post did
    // not happen.
    QTest::newRow("closed") << TChangeChoice::Refuse << "Hallo" << "Servus" << QStringList{"Changed by someone else since you opened it (phrase 1)"};
    // clang-format on
}

void tst_Gui::postOverAnotherClientsChangeAsks()
{
    QFETCH(TChangeChoice, choice);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, errors);
    ProjectWithPhrases({{"hello", ""}, {"bye", ""}});
    m_w->PageControl->setCurrentWidget(M());
    TDBGrid *grid = M()->cxGridClassMembersParams;
    {
        // A second connection to the same store plays the other client. It lives in its own block,
        // so it is closed before the window posts.
        TDM other;
        other.Connect(test::StoreLocation(m_dir->filePath("gui.db")));
        other.ProductsList.Open();
        QVERIFY(other.WordsList.Locate("Token", "hello"));
        other.WordsList.Edit();
        other.WordsList.SetFieldAsString("DstWord", "Hallo");
        other.WordsList.Post();
    }
    // Set before typing, because the question comes up inside the post. It is taken back right
    // after, so no later question is answered by it.
    TChangedElsewhereBox::SetTestAnswer(choice);
    TypeInCell(grid, int(GridColumn(grid, 1).indexOf("hello")), 3, "Servus");
    TChangedElsewhereBox::SetTestAnswer(std::nullopt);
    // The box was asked once, with the stored text first and the typed text second.
    QCOMPARE(TChangedElsewhereBox::TakeShown(), QStringList{"Hallo|Servus"});
    QCOMPARE(TMessageBox::TakeShown(), errors);
    QCOMPARE(Scalar("select DstWord from WordsList where Token = 'hello'"), stored);
    QCOMPARE(GridColumn(grid, 3).value(int(GridColumn(grid, 1).indexOf("hello"))), shown);
}

// Live refresh while a cell editor is open: other rows show what another client stored, the
// current row stays current, the editor keeps what was typed, and its post is checked against
// the row as the editor found it.
void tst_Gui::refreshKeepsTheCursorAndTheCellEditor()
{
    ProjectWithPhrases({{"hello", ""}, {"bye", ""}});
    m_w->PageControl->setCurrentWidget(M());
    TDBGrid *grid = M()->cxGridClassMembersParams;
    const QModelIndex cell = grid->model()->index(int(GridColumn(grid, 1).indexOf("bye")), 3);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // Guarded, since the refresh could destroy the editor: the pointer would then be null and the
    // check below would fail instead of reading freed memory.
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    QVERIFY(editor);
    QTest::keyClicks(editor, "Tschuess");
    // Direct updates play the other client and raise Changes along with the text. One changes a
    // row that is merely shown, the other the very row being edited.
    Sql("update WordsList set DstWord = 'Hallo', State = 2, Changes = Changes + 1 where Token = 'hello'");
    Sql("update WordsList set DstWord = 'Ciao', State = 2, Changes = Changes + 1 where Token = 'bye'");
    DM().RefreshPhrases({1, 2});
    QCOMPARE(GridColumn(grid, 3).value(int(GridColumn(grid, 1).indexOf("hello"))), QString("Hallo"));
    QCOMPARE(CurrentToken(), QString("bye"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Tschuess"));
    // The new text of "hello" changes the sort order, so the edited row may have another number
    // now. The editor has to be attached to the cell where the current row is.
    QCOMPARE(grid->indexWidget(grid->currentIndex()), editor.data());
    TChangedElsewhereBox::SetTestAnswer(TChangeChoice::KeepYours);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!editor || !editor->isVisible());
    TChangedElsewhereBox::SetTestAnswer(std::nullopt);
    // The question shows what was stored during the edit, so the refresh did not quietly make
    // "Ciao" the text the post is checked against.
    QCOMPARE(TChangedElsewhereBox::TakeShown(), QStringList{"Ciao|Tschuess"});
    QCOMPARE(Scalar("select DstWord from WordsList where Token = 'bye'"), QString("Tschuess"));
    QCOMPARE(TMessageBox::TakeShown(), QStringList{});
}

// Ctrl+Z takes back the last translation edit, from the grid or the phrase editor.
void tst_Gui::undoOfTranslationEdits()
{
    ProjectWithPhrases({{"hello", "Hallo"}, {"bye", ""}});
    m_w->PageControl->setCurrentWidget(M());
    TDBGrid *grid = M()->cxGridClassMembersParams;
    TypeInCell(grid, int(GridColumn(grid, 1).indexOf("hello")), 3, "Servus");
    TypeInCell(grid, int(GridColumn(grid, 1).indexOf("bye")), 3, "Tschuss");
    QCOMPARE(Scalar("select group_concat(DstWord, ';') from (select * from WordsList order by id) as w"),
             QStringLiteral("Servus;Tschuss"));

    TfrmEdit *editor = m_w->frmEdit;
    // Works the modal dialog from its own event loop, as in phraseEditor(). The old text is
    // selected first so that the typed one replaces it.
    QTimer::singleShot(100, editor, [&] {
        editor->cxDBMemo1->selectAll();
        QTest::keyClicks(editor->cxDBMemo1, "Ciao");
        QTest::mouseClick(editor->cxButton1, Qt::LeftButton);
        if (editor->isVisible())
            editor->reject();
    });
    m_w->Editphrases1Click();
    QCOMPARE(Scalar("select group_concat(DstWord, ';') from (select * from WordsList order by id) as w"),
             QStringLiteral("Servus;Ciao"));
    // The dialog had the focus; shortcuts work in the active window, so the main window is made
    // active before Ctrl+Z is pressed.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));

    grid->setFocus();
    // The edits come back in reverse order: the one from the dialog, then the two from the grid.
    // The same stack serves both places.
    const QStringList steps{"Servus;Tschuss", "Servus;", "Hallo;"};
    for (const QString &step : steps) {
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Scalar("select group_concat(DstWord, ';') from (select * from WordsList order by id) as w"), step);
    }
    QCOMPARE(DM().WordsList.FieldAsString("DstWord"), QStringLiteral("Hallo")); // shown as it is stored
    QVERIFY(!m_w->UndoStack->canUndo());
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
}

void tst_Gui::translationColumnsShareTheWidth()
{
    ProjectWithPhrases({{"hello", "Hallo"}});
    m_w->PageControl->setCurrentWidget(M());
    TDBGrid *grid = M()->cxGridClassMembersParams;
    QHeaderView *header = grid->horizontalHeader();
    const int last = header->count() - 1; // the state column ends at the grid's edge
    // The window grows and then shrinks again, so the columns have to give back the width they
    // took. A difference of one pixel is allowed, because an odd width cannot be halved.
    for (const int width : {770, 1600, 900}) {
        m_w->resize(width, 533);
        QTRY_COMPARE(m_w->width(), width);
        QVERIFY(qAbs(header->sectionSize(2) - header->sectionSize(3)) <= 1);
        QCOMPARE(header->sectionViewportPosition(last) + header->sectionSize(last), grid->viewport()->width());
    }
    // What the user drags is kept, in proportion, when the window grows.
    header->resizeSection(2, header->sectionSize(2) + 100);
    // The wider column takes its width from the others, so the last one still ends at the edge.
    QCOMPARE(header->sectionViewportPosition(last) + header->sectionSize(last), grid->viewport()->width());
    const double share = double(header->sectionSize(2)) / (header->sectionSize(2) + header->sectionSize(3));
    m_w->resize(1600, 533);
    QTRY_COMPARE(m_w->width(), 1600);
    QVERIFY(qAbs(double(header->sectionSize(2)) / (header->sectionSize(2) + header->sectionSize(3)) - share) < 0.01);
}

void tst_Gui::layoutIsRemembered()
{
    ProjectWithPhrases({{"hello", "Hallo"}});
    m_w->PageControl->setCurrentWidget(M());
    m_w->resize(900, 600);
    QTRY_COMPARE(m_w->size(), QSize(900, 600));
    M()->HorizontalSplitter->setSizes({120, 380});
    M()->VerticalSplitter->setSizes({600, 280});
    QHeaderView *header = M()->cxGridClassMembersParams->horizontalHeader();
    header->resizeSection(1, 200);
    // The sizes are read back and not taken from the calls above, since a splitter fits the wanted
    // sizes to the space it has.
    const QList<int> splitter = M()->HorizontalSplitter->sizes();
    const QList<int> texts = M()->VerticalSplitter->sizes();
    const QList<int> columns{header->sectionSize(0), header->sectionSize(1), header->sectionSize(2),
                             header->sectionSize(3)};
    // Closing is what stores the layout. The window object stays alive, so a second window beside
    // it has to get the layout from where it was saved.
    m_w->close();

    TWindowState againState;
    // Opened on the same database but not connected: the size, page, splitters and columns must be
    // there without any data.
    TfrmMain again(againState, test::StoreLocation(Path("gui.db")));
    again.Timer->stop();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), QSize(900, 600));
    QCOMPARE(again.PageControl->currentWidget(), again.TabSheet3);
    const test::TMainControls restoredPage(again.TabSheet3);
    QCOMPARE(restoredPage->HorizontalSplitter->sizes(), splitter);
    QCOMPARE(restoredPage->VerticalSplitter->sizes(), texts);
    QHeaderView *restored = restoredPage->cxGridClassMembersParams->horizontalHeader();
    QCOMPARE((QList<int>{restored->sectionSize(0), restored->sectionSize(1), restored->sectionSize(2),
                         restored->sectionSize(3)}),
             columns);
}

// A marked phrase shows from the start of its line, whatever the view was scrolled to before.
void tst_Gui::markingShowsTheLineStart()
{
    m_w->PageControl->setCurrentWidget(M());
    TScriptView *view = M()->mSrcScript;
    // The far phrase ends just past the view's right edge; the near one ends inside the part
    // still shown after marking it, so only the line start is out of sight.
    const int columns = view->viewport()->width() / view->fontMetrics().horizontalAdvance(u'x');
    const QString near = QString(columns / 3, u' ') + "$lang['near'] = 'Near';";
    const QString far = QString(columns, u'x') + "$lang['far'] = 'Far';";
    const QString text = far + "\n" + near + "\n";
    m_w->SetSourceText(text);
    QScrollBar *bar = view->horizontalScrollBar();
    m_w->SelectSource(int(text.indexOf("$lang['far']")), 20);
    QVERIFY(bar->value() > 0); // the far phrase is shown
    // A view that scrolled just enough to show the end of the selection would leave its position
    // as it is. The expected 0 shows that marking goes back to the start of the line first.
    m_w->SelectSource(int(text.indexOf("$lang['near']")), 22);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(Selected(view), QStringLiteral("$lang['near'] = 'Near'"));
}

void tst_Gui::fileListColumnsFitAtMinimumSize()
{
    StoredProject({{"a-file-with-a-long-name.php", "<?php\n"}});
    // The smallest size the layout allows is the hardest case for the columns: the name column has
    // to stay wide enough to be seen and still end inside the grid.
    m_w->resize(m_w->minimumSizeHint());
    QTRY_COMPARE(m_w->size(), m_w->minimumSizeHint());
    TDBGrid *files = P()->cxGrid3;
    QHeaderView *header = files->horizontalHeader();
    QVERIFY(header->sectionSize(1) >= header->minimumSectionSize());
    QVERIFY2(header->sectionViewportPosition(1) + header->sectionSize(1) <= files->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3")
                            .arg(header->sectionViewportPosition(1))
                            .arg(header->sectionSize(1))
                            .arg(files->viewport()->width())));
}

// File > Exit while something typed is not posted yet: it is stored before the window closes.
void tst_Gui::closingStoresWhatWasTyped_data()
{
    // clang-format off
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("stored");
    // The two rows edit different tables, so a close that posted the project but forgot the
    // expression would be noticed.
    QTest::newRow("Description") << "Description"
                                 << "select Description from ProductsList";
    QTest::newRow("Reg Expression") << "Reg Expression"
                                    << "select RegExpr from RegExpr";
    // clang-format on
}

void tst_Gui::closingStoresWhatWasTyped()
{
    QFETCH(QString, editor);
    QFETCH(QString, stored);
    StoredProject({{"a.php", "<?php\n"}});
    TScriptView *view = editor == "Description" ? P()->cxDBMemo1 : X()->edRegExpr;
    m_w->PageControl->setCurrentWidget(editor == "Description" ? static_cast<QWidget *>(P()) : X());
    view->setFocus();
    view->selectAll();
    QTest::keyClicks(view, "typed");
    // No Post is clicked before this, so the close itself has to store the open edits and must do
    // so without a box.
    Action("Exit")->trigger();
    QVERIFY(!m_w->isVisible());
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
    QCOMPARE(Scalar(stored), QString("typed"));
}

void tst_Gui::closingKeepsTheWindowWhenTheEditCannotBeStored()
{
    StoredProject({{"a.php", "<?php\n"}});
    // The condition holds for each row, so every update of the project table is refused by the
    // database itself, as a rule or a missing right would do it.
    test::AddRefusingTrigger(DM().Conn, "refuse", "update", "ProductsList", "1 = 1", "refused by the test");
    P()->cxDBMemo1->setFocus();
    QTest::keyClicks(P()->cxDBMemo1, "typed");
    Action("Exit")->trigger();
    QCOMPARE(TMessageBox::TakeShown(),
             QStringList{ShownLocation(test::StoreLocation(m_dir->filePath("gui.db"))) + ": refused by the test"});
    // The window stays open with the typed text still in the field, so the user can copy it or try
    // again.
    QVERIFY(m_w->isVisible());
    QCOMPARE(P()->cxDBMemo1->ExactText(), QString("typed"));
}

// A scan whose commit fails: the error box names the database, and the file grid shows what
// is stored (nothing), not the rows the scan had posted.
void tst_Gui::failedCommitShowsTheBoxAndWhatIsStored()
{
    LEXIFOLD_SQLITE_ONLY("a full disk under the file");
    StoredProject({});
    // The names are 36 to 39 characters long with their number and ending, so 2000 of them need
    // more than 72000 bytes. That is above the 65536 the file may have below, and the scan cannot
    // fit. The files are written before the limit is set.
    for (int i = 0; i < 2000; ++i)
        WriteFile(QStringLiteral("src/a_file_with_a_rather_long_name_%1.php").arg(i), "");
    P()->cbFileExt->lineEdit()->selectAll();
    QTest::keyClicks(P()->cbFileExt->lineEdit(), "*.php");
    {
        // Holds inside this block alone, so the checks and the second scan run without it.
        const test::TFileSizeLimit limit(64 * 1024);
        QTest::mouseClick(P()->Button4, Qt::LeftButton);
    }
    const QStringList shown = TMessageBox::TakeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(m_dir->filePath("gui.db") + ": "), qPrintable(shown.first()));
    QVERIFY2(shown.first().endsWith("(nothing the command changed was stored)"), qPrintable(shown.first()));
    // Stored and shown rows are checked apart: the rollback empties the table, but the grid has to
    // be read again to lose the rows it had received.
    QCOMPARE(Scalar("select count(*) from FileName"), QString("0"));
    QCOMPARE(P()->cxGrid3->model()->rowCount(), 0);
    // The window goes on working: the same scan without the limit stores every file.
    QTest::mouseClick(P()->Button4, Qt::LeftButton);
    QCOMPARE(TMessageBox::TakeShown(), QStringList());
    QCOMPARE(P()->cxGrid3->model()->rowCount(), 2000);
}

// Supplies main() with a QApplication, which the widgets need. The generated moc code is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(tst_Gui)
#include "tst_gui.moc"
