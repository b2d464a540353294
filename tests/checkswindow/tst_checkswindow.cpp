#include "DBGrid.h"
#include "ElidedLabel.h"
#include "FileChecks.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "ProblemList.h"
#include "ProblemMarker.h"
#include "ScriptView.h"
#include "TestSupport.h"
#include "editphrases.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;

// The quality checks in the window: the problem list of the current file, the markers on the
// phrase grid, "fits the file" in the phrase editor and "Escape for the file".
class tst_ChecksWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_w;
    qint64 m_user = 0; // the phrase whose translation has a quote
    qint64 m_out = 0;

    TDM &DM() { return m_w->State().DM; }
    qint64 Sql(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    QString Stored(qint64 id)
    {
        QSqlQuery q = DM().Select("select DstWord from WordsList where id=?", {id});
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QAction *Action(const QString &text)
    {
        for (QAction *a : m_w->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        qFatal("no action %s", qPrintable(text));
    }
    // A PHP language file with two phrases; the first translated with a bare quote.
    void Project()
    {
        const QString src = m_dir->filePath("src") + "/";
        test::WriteFile(src + "lang.php", "<?php\n$lang['user'] = 'User';\n$lang['out'] = 'Log out';\n");
        Sql("delete from RegExpr");
        const qint64 regExpr = Sql("insert into RegExpr (RegExprName, RegExpr, Escaping) values ('php', ?, ?)",
                                   {R"(\$\w+\[\s*'([^'\\]*)'\s*\]\s*=\s*'(([^'\\]|\\.)*)'\s*;)", "backslash:'\\"});
        const qint64 project
            = Sql("insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID) values ('Demo', ?, ?, ?)",
                  {src, m_dir->filePath("dst") + "/", regExpr});
        const qint64 file = Sql("insert into FileName (ProductID, FileName, FilePath) values (?, 'lang.php', ?)",
                                {project, src});
        m_user = Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, "
                     "'user', 'User', ?, 2)",
                     {project, file, "L'utilisateur"});
        m_out = Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, "
                    "'out', 'Log out', ?, 2)",
                    {project, file, "Se déconnecter"});
        DM().ProductsList.Close();
        DM().ProductsList.Open();
        m_w->PageControl->setCurrentWidget(m_w->TabSheet3);
    }
    int GridRowOf(qint64 id)
    {
        QAbstractItemModel *model = m_w->TabSheet3->cxGridClassMembersParams->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TMainPage::colId).data().toLongLong() == id)
                return row;
        return -1;
    }
    QString Marked(qint64 id)
    {
        TDBGrid *grid = m_w->TabSheet3->cxGridClassMembersParams;
        auto *marker = qobject_cast<TProblemMarker *>(grid->itemDelegate());
        return marker ? marker->ProblemsAt(grid->model()->index(GridRowOf(id), TMainPage::colDstWord)) : "<no marker>";
    }

private slots:
    void init()
    {
        TMessageBox::SetTestMode(true);
        TMessageBox::TakeShown();
        TOpenDialogEx::SetTestMode(true);
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath("settings"));
        m_w = std::make_unique<TfrmMain>(m_dir->filePath("gui.db"));
        m_w->Timer->stop();
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->ConnectClick();
        QVERIFY(DM().Connected());
        Project();
    }
    void cleanup()
    {
        m_w.reset();
        m_dir.reset();
    }

    void checkTheFileListsTheProblems()
    {
        TProblemList *list = m_w->Checks->List;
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
        QVERIFY2(list->List->viewport()->rect().contains(cell.center()), "the problem is not in view");
        // A double-click is two clicks and the double-click event, as a mouse sends them.
        QTest::mouseClick(list->List->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->List->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(DM().WordsList.FieldAsString("id"), QString::number(m_user));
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

    void phraseEditorTellsWhileTyping()
    {
        DM().WordsList.Locate("id", QString::number(m_out));
        TfrmEdit *editor = m_w->frmEdit;
        bool wasShown = false, escapeOffered = false, shownAfter = true;
        QString after;
        QTimer::singleShot(100, editor, [&] {
            editor->cxDBMemo1->selectAll();
            QTest::keyClicks(editor->cxDBMemo1, "Se d'connecter");
            wasShown = editor->FitLabel->isVisible();
            escapeOffered = editor->EscapeButton->isVisible();
            QTest::mouseClick(editor->EscapeButton, Qt::LeftButton);
            after = editor->cxDBMemo1->ExactText();
            shownAfter = editor->FitLabel->isVisible() || editor->EscapeButton->isVisible();
            QTest::mouseClick(editor->cxButton1, Qt::LeftButton);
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

QTEST_MAIN(tst_ChecksWindow)
#include "tst_checkswindow.moc"
