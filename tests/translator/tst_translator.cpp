#include "DBGrid.h"
#include "DBNavigator.h"
#include "GridFindBox.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "PhraseFilter.h"
#include "ProjectsPage.h"
#include "ScriptView.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "TranslatorKeys.h"
#include "WindowFixture.h"
#include "data/PhraseState.h"
#include "editphrases.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace lexifold;

// The translator's view of the window: states in the phrase grid, its filter and search, the
// keys in the grid and the phrase editor, the progress shown, offscreen.
class tst_Translator : public QObject, public test::TWindowFixture {
    Q_OBJECT

    test::TMainControls M() { return test::TMainControls(m_w->TabSheet3); }
    TDBGrid *Grid() { return M()->cxGridClassMembersParams; }
    // A token's stored translation and state, "translation|state".
    QString Stored(const QString &token)
    {
        QSqlQuery q(DM().Conn);
        q.prepare("select DstWord, State from WordsList where Token = ?");
        q.addBindValue(token);
        return q.exec() && q.next() ? q.value(0).toString() + "|" + PhraseStateName(PhraseStateOf(q.value(1)))
                                    : "<none>";
    }
    QString CurrentToken() { return DM().WordsList.FieldAsString("Token"); }
    QStringList GridColumn(int column) { return ColumnTexts(Grid(), column); }
    void Key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(widget, key, modifiers);
    }
    // One project, one file a.php, the phrases "token|source|translation|state[|source before]"
    // in id order; the Main page shows them. The grid sorts by translation: t1, t4, t3, t2.
    void Phrases(const QStringList &rows = {"t1|Open file||untranslated", "t2|Save|Sichern?|needs-review",
                                            "t3|Close|Schließen|translated", "t4|Print||untranslated"})
    {
        const qint64 project = AddProject("Demo", OnlyExpression(R"(\$l\['(\w+)'\] = '([^']*)';)"));
        const qint64 file = AddFile(project, "a.php", "<?php\n");
        for (const QString &row : rows) {
            const QStringList p = row.split('|');
            const qint64 id = AddPhrase(project, file, p[0], p[1], p[2], int(*PhraseStateFromName(p[3])));
            if (!p.value(4).isEmpty())
                Sql("update WordsList set PrevSrcWord = ? where id = ?", {p[4], id});
        }
        ShowStoredProjects();
        m_w->PageControl->setCurrentWidget(M());
        Grid()->setFocus();
        QTRY_COMPARE(Grid()->model()->rowCount(), int(rows.size()));
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init() { QVERIFY(OpenWindow()); }
    void cleanup()
    {
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        CloseWindow();
    }

    void gridShowsStatesInWordsAndColours()
    {
        Phrases();
        QAbstractItemModelTester tester(Grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(GridColumn(1), (QStringList{"t1", "t4", "t3", "t2"}));
        QCOMPARE(GridColumn(TMainPage::colState),
                 (QStringList{"untranslated", "untranslated", "translated", "needs review"}));
        const auto colour = [&](int row) { return Grid()->model()->index(row, 2).data(Qt::BackgroundRole); };
        QVERIFY(colour(0).isValid());
        QVERIFY(!colour(2).isValid()); // translated rows keep the grid's own colour
        QVERIFY(colour(3).isValid());
        QVERIFY(colour(0) != colour(3));
    }

    void filterShowsOneState_data()
    {
        // clang-format off
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("all") << 0 << QStringList{"t1", "t4", "t3", "t2"};
        QTest::newRow("untranslated") << 1 << QStringList{"t1", "t4"};
        QTest::newRow("needs review") << 2 << QStringList{"t2"};
        QTest::newRow("translated") << 3 << QStringList{"t3"};
        // No translation (t1, t4); a question mark the source does not end with (t2).
        QTest::newRow("with problems") << 4 << QStringList{"t1", "t4", "t2"};
        // clang-format on
    }
    void filterShowsOneState()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, tokens);
        Phrases();
        M()->cbStateFilter->setCurrentIndex(choice);
        QCOMPARE(GridColumn(1), tokens);
    }

    // A phrase that leaves the chosen state leaves the filtered grid.
    void acceptedRowLeavesTheUntranslatedFilter()
    {
        Phrases();
        M()->cbStateFilter->setCurrentIndex(1);
        QCOMPARE(CurrentToken(), QString("t1"));
        Key(Grid(), Qt::Key_Return);
        QCOMPARE(Stored("t1"), QString("|translated")); // an empty translation meant so
        QCOMPARE(GridColumn(1), QStringList{"t4"});
        QCOMPARE(CurrentToken(), QString("t4"));
    }

    void unfinishedRowsInTheGridsOrder()
    {
        Phrases();
        QCOMPARE(CurrentToken(), QString("t1"));
        const QKeyCombination down(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Down);
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(Grid(), down.key(), down.keyboardModifiers());
            visited << CurrentToken();
        }
        QCOMPARE(visited, (QStringList{"t4", "t2", "t1", "t4"})); // t3 is translated
        QTest::keyClick(Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(CurrentToken(), QString("t1"));
        QTest::keyClick(Grid(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(CurrentToken(), QString("t2"));
        QCOMPARE(Grid()->currentIndex().row(), 3); // the grid follows
    }

    // Typed into the cell and accepted with Ctrl+Enter, without Return first: the typed text is
    // what is stored, as translated, and the next unfinished phrase becomes current.
    void acceptFromTheCellEditor()
    {
        Phrases();
        const QModelIndex cell = Grid()->model()->index(0, 3);
        Grid()->setCurrentIndex(cell);
        Grid()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(Grid()->indexWidget(cell));
        QVERIFY(editor);
        QTest::keyClicks(editor, "Datei oeffnen");
        Key(editor, Qt::Key_Return);
        QCOMPARE(Stored("t1"), QString("Datei oeffnen|translated"));
        QCOMPARE(CurrentToken(), QString("t4"));
        QTRY_VERIFY(!Grid()->indexWidget(Grid()->currentIndex()));
    }

    void copySourceAndMarkForReview()
    {
        Phrases();
        Key(Grid(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(CurrentToken(), QString("t4"));
        Key(Grid(), Qt::Key_B);
        QCOMPARE(DM().WordsList.FieldAsString("DstWord"), QString("Print"));
        QCOMPARE(Stored("t4"), QString("|untranslated")); // copied, not posted yet
        Key(Grid(), Qt::Key_U);
        QCOMPARE(Stored("t4"), QString("Print|needs-review"));
        // In a cell editor, where Ctrl+U would delete the line, the key marks the phrase too.
        const QModelIndex cell = Grid()->model()->index(0, 3); // t1
        Grid()->setCurrentIndex(cell);
        Grid()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(Grid()->indexWidget(cell));
        QVERIFY(editor);
        QTest::keyClicks(editor, "Datei?");
        Key(editor, Qt::Key_U);
        QCOMPARE(Stored("t1"), QString("Datei?|needs-review"));
    }

    void markTheChosenRowsReviewed()
    {
        Phrases();
        Grid()->selectionModel()->select(QItemSelection(Grid()->model()->index(0, 0), Grid()->model()->index(1, 4)),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Grid()->selectionModel()->select(Grid()->model()->index(3, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Key(Grid(), Qt::Key_R);
        QCOMPARE((QStringList{Stored("t1"), Stored("t2"), Stored("t3"), Stored("t4")}),
                 (QStringList{"|translated", "Sichern?|translated", "Schließen|translated", "|translated"}));
    }

    void keysInThePhraseEditor()
    {
        Phrases({"t1|Open file||untranslated", "t2|Save|Sichern?|needs-review|Save it", "t3|Close|Schließen|translated",
                 "t4|Print||untranslated"});
        TfrmEdit *editor = m_w->frmEdit;
        editor->show();
        QApplication::setActiveWindow(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        editor->cxDBMemo1->setFocus();
        QVERIFY(!editor->lbPrevSource->isVisible());
        Key(editor->cxDBMemo1, Qt::Key_B);
        QCOMPARE(editor->cxDBMemo1->ExactText(), QString("Open file"));
        // On to the next unfinished: the copy is posted on the way, as a person's translation.
        // The grid sorts by translation, so the copied phrase now stands after t4: t4, t1,
        // t3, t2; the next unfinished one after it is t2.
        Key(editor->cxDBMemo1, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Stored("t1"), QString("Open file|translated"));
        QCOMPARE(CurrentToken(), QString("t2"));
        // A changed source shows the text before, the changes marked.
        QVERIFY(editor->lbPrevSource->isVisible());
        QVERIFY2(editor->lbPrevSource->text().contains(
                     "Save<span style=\"background:#f8c8c8;text-decoration:line-through\"> it</span>"),
                 qPrintable(editor->lbPrevSource->text()));
        Key(editor->cxDBMemo1, Qt::Key_U);
        QCOMPARE(Stored("t2"), QString("Sichern?|needs-review"));
        // Ctrl+Enter is "Ok": accepted as translated, and on to the next unfinished phrase.
        editor->cxDBMemo1->selectAll();
        QTest::keyClicks(editor->cxDBMemo1, "Speichern");
        Key(editor->cxDBMemo1, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(Stored("t2"), QString("Speichern|translated"));
        QCOMPARE(CurrentToken(), QString("t4")); // round past the end
        QCOMPARE(Scalar("select coalesce(PrevSrcWord, '') from WordsList where Token = 't2'"), QString());
    }

    // "Ok" accepts what the editor shows as translated, also a translation left as it was.
    void okAcceptsAsTranslated()
    {
        Phrases({"t1|Save|Sichern?|needs-review"});
        m_w->frmEdit->cxButton1Click();
        QCOMPARE(Stored("t1"), QString("Sichern?|translated"));
    }

    // Ctrl+A runs Auto translate from the menu, but an editable text box keeps it for Select All.
    void ctrlAInATextBoxSelectsAll()
    {
        Phrases({"t1|Open file||untranslated"});
        // A translation Auto translate would take.
        const qint64 other = Sql("insert into ProductsList (ProductName) values ('Other')");
        Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, null, 'o', 'Open "
            "file', 'Öffnen', 2)",
            {other});
        M()->mDstScript->SetExactText("some text");
        QLineEdit *find = M()->GridFind->FindText;
        for (QWidget *box : {static_cast<QWidget *>(M()->mDstScript), static_cast<QWidget *>(find)}) {
            if (box == find)
                find->setText("find me");
            box->setFocus();
            Key(box, Qt::Key_A);
            QCOMPARE(Stored("t1"), QString("|untranslated"));
        }
        QCOMPARE(M()->mDstScript->textCursor().selectedText(), QString("some text"));
        QCOMPARE(find->selectedText(), QString("find me"));
    }

    void progressInTheStatusBarAndTheFileList()
    {
        Phrases();
        QLabel *panel = m_w->ProgressLine();
        QTRY_COMPARE(panel->text(), QString("1 / 4 translated, 1 to review"));
        QTRY_COMPARE(test::TProjectsControls(m_w->Projects)
                         ->cxGrid3->model()
                         ->index(0, TProjectsPage::ProgressColumn)
                         .data()
                         .toString(),
                     QString("1 / 4"));
        Key(Grid(), Qt::Key_Return); // t1 accepted
        QTRY_COMPARE(panel->text(), QString("2 / 4 translated, 1 to review"));
        QTRY_COMPARE(test::TProjectsControls(m_w->Projects)
                         ->cxGrid3->model()
                         ->index(0, TProjectsPage::ProgressColumn)
                         .data()
                         .toString(),
                     QString("2 / 4"));
    }

    void languageBoxStoresATag()
    {
        Phrases();
        m_w->PageControl->setCurrentWidget(m_w->Projects);
        QLineEdit *box = test::TProjectsControls(m_w->Projects)->edLanguage;
        box->setFocus();
        QTest::keyClicks(box, "pt_br");
        QTest::mouseClick(test::TProjectsControls(m_w->Projects)->DBNavigator2->Button("Post"), Qt::LeftButton);
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
        QCOMPARE(box->text(), QString("pt-BR"));
        box->selectAll();
        QTest::keyClicks(box, "Brazilian Portuguese");
        QTest::mouseClick(test::TProjectsControls(m_w->Projects)->DBNavigator2->Button("Post"), Qt::LeftButton);
        const QStringList shown = TMessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("\"Brazilian Portuguese\" is not a language tag"), qPrintable(shown.first()));
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
        QTest::mouseClick(test::TProjectsControls(m_w->Projects)->DBNavigator2->Button("Cancel"), Qt::LeftButton);
    }
};

QTEST_MAIN(tst_Translator)
#include "tst_translator.moc"
