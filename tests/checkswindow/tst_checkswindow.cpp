/*
 * Drives the quality checks through the real main window: problem list, row markers, cell editor,
 * extraction page and phrase dialog. Before each test a window is opened and one PHP language file
 * with two phrases is stored, one whose translation does not fit and one whose translation does.
 * The tests act as a user would, with keys, clicks and named actions, then compare what the
 * widgets show with what a direct query finds in the database. Markers and popups update through
 * the event loop, so those expectations are polled rather than read once.
 */
#include "DBGrid.h"
#include "DBNavigator.h"
#include "ElidedLabel.h"
#include "ExtractionPage.h"
#include "FileChecks.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "ProblemList.h"
#include "ProblemMarker.h"
#include "ScriptView.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "editphrases.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace lexifold;

// The quality checks in the window: the problem list of the current file, the markers on the
// phrase grid, "fits the file" in the phrase editor and "Escape for the file".
class tst_ChecksWindow : public QObject, public test::TWindowFixture {
    Q_OBJECT

    qint64 m_user = 0; // the phrase whose translation has a quote
    // The phrase whose translation fits at the start, so a test can turn it into a problem and see
    // its marker appear.
    qint64 m_out = 0;

    QString Stored(qint64 id)
    {
        QSqlQuery q = DM().Select("select DstWord from WordsList where id=?", {id});
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // A PHP language file with two phrases; the first translated with a bare quote.
    void Project()
    {
        // Group 1 is the key and group 2 the text, in which a backslash must be followed by a
        // character and a quote must have a backslash. With 'L'utilisateur' the text would end
        // after L, and no semicolon follows there, so the assignment no longer matches.
        const qint64 regExpr = OnlyExpression(R"(\$\w+\[\s*'([^'\\]*)'\s*\]\s*=\s*'(([^'\\]|\\.)*)'\s*;)",
                                              "backslash:'\\");
        const qint64 project = AddProject("Demo", regExpr);
        const qint64 file = AddFile(project, "lang.php", "<?php\n$lang['user'] = 'User';\n$lang['out'] = 'Log out';\n");
        m_user = AddPhrase(project, file, "user", "User", "L'utilisateur", 2);
        m_out = AddPhrase(project, file, "out", "Log out", "Se déconnecter", 2);
        ShowStoredProjects();
        m_w->PageControl->setCurrentWidget(m_w->TabSheet3);
    }
    // Finds the row by the phrase's id, so tests don't depend on the grid's sort order. Gives -1
    // when no row has that id.
    int GridRowOf(qint64 id)
    {
        QAbstractItemModel *model = test::TMainControls(m_w->TabSheet3)->cxGridClassMembersParams->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TMainPage::colId).data().toLongLong() == id)
                return row;
        return -1;
    }
    // Has no where clause, so the answer is only meaningful while the table holds one expression.
    QString StoredRule()
    {
        QSqlQuery q = DM().Select("select Escaping from RegExpr");
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // The warning sign a cell editor shows while its translation does not fit.
    static bool SignShown(QLineEdit *editor)
    {
        // The action is recognised by its text. An editor without such an action and one whose
        // action is hidden both count as showing no sign.
        for (QAction *a : editor->actions())
            if (a->text() == "Does not fit the file")
                return a->isVisible();
        return false;
    }
    // Opens a combo box's list and clicks one of its items.
    static void ChooseInPopup(QComboBox *box, const QString &text)
    {
        box->showPopup();
        QAbstractItemView *list = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // A text that is not in the box makes findText give -1, and the index is then invalid; the
        // next check stops before a click lands on nothing.
        const QModelIndex item = list->model()->index(box->findText(text), 0);
        QVERIFY(item.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QTRY_VERIFY(!list->isVisible());
    }
    QString Marked(qint64 id)
    {
        TDBGrid *grid = test::TMainControls(m_w->TabSheet3)->cxGridClassMembersParams;
        auto *marker = qobject_cast<TProblemMarker *>(grid->itemDelegate());
        // "<no marker>" keeps a grid without the marking delegate from passing as a row without
        // problems, for which the tests expect an empty string.
        return marker ? marker->ProblemsAt(grid->model()->index(GridRowOf(id), TMainPage::colDstWord)) : "<no marker>";
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        QVERIFY(OpenWindow(false));
        Project();
    }
    void cleanup() { CloseWindow(); }

    void checkTheFileListsTheProblems()
    {
        TProblemList *list = m_w->Checks->List;
        // The list must start hidden, or its being visible after the action would prove nothing.
        QVERIFY(!list->isVisible());
        Action("Check the file")->trigger();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(m_w->MessageLine()->FullText(), QString("1 problems in lang.php"));
        QCOMPARE(list->List->rowCount(), 1);
        QCOMPARE(list->List->item(0, 0)->text(), QString::number(m_user));
        QCOMPARE(list->List->item(0, 2)->text(), QString("does not fit"));
        // A double-click on a problem makes its phrase current.
        DM().WordsList.Locate("id", QString::number(m_out));
        QVERIFY(QTest::qWaitForWindowExposed(list->List));
        const QRect cell = list->List->visualItemRect(list->List->item(0, 0));
        // A click is sent to a position in the viewport, so a row scrolled out of view would be
        // missed without any error.
        QVERIFY2(list->List->viewport()->rect().contains(cell.center()), "the problem is not in view");
        // A double-click is two clicks and the double-click event, as a mouse sends them.
        QTest::mouseClick(list->List->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->List->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(DM().WordsList.FieldAsString("id"), QString::number(m_user));
        // No message box may have come up on the way; the list and the message line are the only
        // report.
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
    }

    void problemRowsAreMarked()
    {
        QTRY_VERIFY(Marked(m_user).startsWith("does not fit: "));
        QCOMPARE(Marked(m_out), QString());
        // Escaped through the grid's pop-up menu, the row loses its marker; escaping it again
        // does nothing.
        DM().WordsList.Locate("id", QString::number(m_user));
        Action("Escape for the file")->trigger();
        QCOMPARE(Stored(m_user), QString("L\\'utilisateur"));
        QTRY_COMPARE(Marked(m_user), QString());
        // The stored text is now L\'utilisateur, which already fits. A second escaping that went
        // by characters alone would put another backslash before the quote.
        Action("Escape for the file")->trigger();
        QCOMPARE(Stored(m_user), QString("L\\'utilisateur"));
        QVERIFY(m_w->MessageLine()->FullText().startsWith("Nothing to escape"));
        // A new problem marks its row as soon as it is stored.
        DM().WordsList.Locate("id", QString::number(m_out));
        DM().WordsList.Edit();
        DM().WordsList.SetFieldAsString("DstWord", "Log out");
        DM().WordsList.Post();
        DM().RunCommand("update WordsList set State=1 where id=?", {m_out});
        Action("Check the file")->trigger();
        QTRY_VERIFY(Marked(m_out).startsWith("untranslated: "));
    }

    // Each row is judged by the expression the project was set up with: can the typed text stand
    // between the single quotes and be read back whole?
    void cellEditorTellsWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fits");
        // clang-format off
        QTest::newRow("bare quote") << "Se d'connecter" << false;
        QTest::newRow("escaped quote") << "Se d\\'connecter" << true;
        // The last backslash pairs with the closing quote, so the string would not end where it
        // should.
        QTest::newRow("trailing backslash") << "C:\\dir\\" << false;
        // Here the backslash pairs with the d, which the expression accepts as an escaped
        // character.
        QTest::newRow("backslash standing for itself") << "C:\\dir" << true;
        QTest::newRow("plain") << "Abmelden" << true;
        QTest::newRow("blank: the source goes back") << "" << true;
        // clang-format on
    }
    void cellEditorTellsWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fits);
        TDBGrid *grid = test::TMainControls(m_w->TabSheet3)->cxGridClassMembersParams;
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        const QModelIndex cell = grid->model()->index(GridRowOf(m_out), TMainPage::colDstWord);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        QVERIFY2(editor, "no cell editor");
        QVERIFY(!SignShown(editor)); // the stored translation fits
        editor->selectAll();
        // Clearing is a step of its own because the blank row types nothing afterwards; without it
        // the old translation would stay.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), typed);
        QCOMPARE(SignShown(editor), !fits);
        QCOMPARE(editor->toolTip(), fits ? QString() : QString("Does not fit the file"));
        // The sign, the tooltip and the dark red text must agree in both directions, so a fitting
        // text is also checked for having none of them.
        QCOMPARE(editor->palette().color(QPalette::Text) == QColor(0xb0, 0x00, 0x00), !fits);
        // Told while typing: nothing is stored until the edit is posted.
        QCOMPARE(Stored(m_out), QString("Se déconnecter"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // The view removes a closed editor later through the event loop, so its absence is polled
        // before the store is read again.
        QTRY_VERIFY(!grid->indexWidget(cell));
        QCOMPARE(Stored(m_out), QString("Se déconnecter"));
    }

    // Follows one rule through its whole path: chosen in the combo box, held in the dataset,
    // posted to the table and applied to the markers. The phrase with double quotes shows which
    // rule is in force, since it fits under one and not under the other.
    void escapingRuleIsChosenOnTheExtractionPage()
    {
        // A double quote needs nothing under PHP single quotes, but is an entity in XML.
        DM().WordsList.Locate("id", QString::number(m_out));
        DM().WordsList.Edit();
        DM().WordsList.SetFieldAsString("DstWord", "Se \"déconnecter\"");
        DM().WordsList.Post();
        QTRY_COMPARE(Marked(m_out), QString());

        m_w->PageControl->setCurrentWidget(m_w->TabSheet2);
        TExtractionPage *page = m_w->TabSheet2;
        auto *kind = page->findChild<QComboBox *>("EscapingKind");
        auto *characters = page->findChild<QLineEdit *>("EscapingCharacters");
        QVERIFY(kind && characters);
        QVERIFY(QTest::qWaitForWindowExposed(kind));
        QStringList kinds;
        for (int i = 0; i < kind->count(); ++i)
            kinds << kind->itemText(i);
        QCOMPARE(kinds,
                 QStringList({"None", "Backslash before", "JSON strings", ".properties values", "XML/HTML entities"}));
        QCOMPARE(kind->currentText(), QString("Backslash before"));
        QCOMPARE(characters->text(), QString("'\\"));
        QVERIFY(characters->isEnabled());

        // Chosen with the keys, as a user would: the rule is the expression's at once.
        kind->setFocus();
        // End selects the last entry, which the list compared above shows to be the XML one.
        QTest::keyClick(kind, Qt::Key_End);
        QCOMPARE(kind->currentText(), QString("XML/HTML entities"));
        QVERIFY(!characters->isEnabled());
        // The marker changes before Post is clicked: the rule counts as soon as it is in the
        // dataset, not only once it is stored.
        QTRY_VERIFY(Marked(m_out).startsWith("does not fit: "));
        QTest::mouseClick(test::Child<TDBNavigator>(page, "DBNavigator3")->Button("Post"), Qt::LeftButton);
        QCOMPARE(StoredRule(), QString("xml"));

        // A backslash rule is not a rule until it has its characters: nothing is stored before.
        ChooseInPopup(kind, "Backslash before");
        QCOMPARE(kind->currentText(), QString("Backslash before"));
        QVERIFY(characters->isEnabled());
        QCOMPARE(characters->text(), QString());
        // While the characters are empty the previous rule stays in the field; it changes only
        // when the first characters are typed.
        QCOMPARE(DM().RegExpr.FieldAsString("Escaping"), QString("xml"));
        QTest::keyClicks(characters, "'\\");
        QCOMPARE(DM().RegExpr.FieldAsString("Escaping"), QString("backslash:'\\"));
        QTRY_COMPARE(Marked(m_out), QString());
        QTest::mouseClick(test::Child<TDBNavigator>(page, "DBNavigator3")->Button("Post"), Qt::LeftButton);
        QCOMPARE(StoredRule(), QString("backslash:'\\"));
        QCOMPARE(TMessageBox::TakeShown(), QStringList());

        // The control follows the stored rule of the current expression.
        DM().RunCommand("update RegExpr set Escaping='json'");
        // The update went past the dataset, so it must be reopened to read the new value; the
        // combo box then follows the record.
        DM().RegExpr.Close();
        DM().RegExpr.Open();
        QCOMPARE(kind->currentText(), QString("JSON strings"));
        QVERIFY(!characters->isEnabled());
    }

    void phraseEditorTellsWhileTyping()
    {
        DM().WordsList.Locate("id", QString::number(m_out));
        TfrmEdit *editor = m_w->frmEdit;
        // shownAfter starts as true and the others as false, so the checks below fail if the
        // timer's code never ran.
        bool wasShown = false, escapeOffered = false, shownAfter = true;
        QString after;
        // Set before the action is triggered, because the dialog's own event loop is what runs it.
        // Results go into locals and are checked afterwards, since a failed QVERIFY inside the
        // lambda would only leave the lambda.
        QTimer::singleShot(100, editor, [&] {
            editor->cxDBMemo1->selectAll();
            QTest::keyClicks(editor->cxDBMemo1, "Se d'connecter");
            wasShown = editor->FitLabel->isVisible();
            escapeOffered = editor->EscapeButton->isVisible();
            QTest::mouseClick(editor->EscapeButton, Qt::LeftButton);
            after = editor->cxDBMemo1->ExactText();
            shownAfter = editor->FitLabel->isVisible() || editor->EscapeButton->isVisible();
            QTest::mouseClick(editor->cxButton1, Qt::LeftButton);
            // If the button did not close the dialog, it is rejected here so that the trigger
            // below returns instead of hanging the test.
            if (editor->isVisible())
                editor->reject();
        });
        Action("Edit phrases")->trigger();
        QVERIFY(wasShown);
        QVERIFY(escapeOffered);
        QCOMPARE(after, QString("Se d\\'connecter"));
        QVERIFY(!shownAfter);
        QCOMPARE(Stored(m_out), QString("Se d\\'connecter"));
    }
};

// These tests need widgets, hence the main with a full application object. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ChecksWindow)
#include "tst_checkswindow.moc"
