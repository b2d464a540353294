// The translation memory and the exchange files in the window: suggestions beside the
// current phrase taken with Ctrl+1..3, and File > Export / Import.

#include "DBGrid.h"
#include "ElidedLabel.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "SuggestionPanel.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "data/PhraseState.h"
#include "editphrases.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;

class tst_GuiMemory : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TfrmMain> m_w;

    TDM &DM() { return m_w->State().DM; }
    qint64 Sql(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(DM().Conn);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QAction *Action(const QString &text)
    {
        for (QAction *a : m_w->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        qFatal("no action %s", qPrintable(text));
    }
    // Two projects in German: "Old" with a translated phrase, "Demo" (current) with a file whose
    // phrases are not translated yet.
    void Projects()
    {
        Sql("delete from RegExpr");
        const qint64 regExpr = Sql("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)",
                                   {QStringLiteral(R"(\$lang\['(\w+)'\]\s*=\s*'([^']*)')")});
        const qint64 old = Sql("insert into ProductsList (ProductName, Language) values ('Old', 'de')");
        const qint64 oldFile = Sql("insert into FileName (ProductID, FileName, FilePath) values (?, 'old.php', '')",
                                   {old});
        Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'save', 'Save "
            "the file',"
            " 'Datei speichern', 2)",
            {old, oldFile});
        const qint64 demo = Sql("insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID, Language) values "
                                "('Demo', ?, ?, ?, 'de')",
                                {m_dir->filePath("src") + "/", m_dir->filePath("dst") + "/", regExpr});
        test::WriteFile(m_dir->filePath("src/en.php"),
                        "<?php\n$lang['save'] = 'Save the files';\n$lang['open'] = 'Open';\n");
        const qint64 file = Sql("insert into FileName (ProductID, FileName, FilePath) values (?, 'en.php', ?)",
                                {demo, m_dir->filePath("src") + "/"});
        Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'save', 'Save "
            "the files', '', 0)",
            {demo, file});
        Sql("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'open', "
            "'Open', '', 0)",
            {demo, file});
        DM().ProductsList.Close();
        DM().ProductsList.Open();
        DM().ProductsList.Last();
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        TMessageBox::SetTestMode(true);
        TMessageBox::TakeShown();
        TOpenDialogEx::SetTestMode(true);
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->filePath("settings"));
        m_w = std::make_unique<TfrmMain>(lexifold::test::StoreLocation(m_dir->filePath("gui.db")));
        m_w->Timer->stop();
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        m_w->ConnectClick();
        QVERIFY(DM().Connected());
    }
    void cleanup()
    {
        m_w.reset();
        m_dir.reset();
    }

    void mainPageSuggestsAndCtrlDigitTakes()
    {
        Projects();
        m_w->PageControl->setCurrentIndex(2);
        TSuggestionPanel *panel = m_w->TabSheet3->Suggestions;
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        QTRY_COMPARE(panel->Suggestions().size(), 1);
        QCOMPARE(panel->Suggestions()[0].score, 93);
        const QList<QLabel *> labels = panel->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
            return l->isVisible() && l->text().contains("93%") && l->text().contains("Old, old.php, save")
                   && l->text().contains("<u style=\"color:#070\">files</u>");
        }));

        m_w->TabSheet3->cxGridClassMembersParams->setFocus();
        QTest::keyClick(m_w.get(), Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Save the files'"),
                     QStringLiteral("Datei speichern|1"));

        // A phrase the memory knows nothing of offers nothing, and Ctrl+1 changes nothing.
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("open")));
        QTRY_COMPARE(panel->Suggestions().size(), 0);
        QVERIFY(!panel->Take(0));
        QCOMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Open'"), QStringLiteral("|0"));
    }

    void phraseEditorTakesIntoTheEdit()
    {
        Projects();
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        TfrmEdit editor(DM(), m_w.get());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE(editor.Suggestions->Suggestions().size(), 1);
        QVERIFY(editor.Suggestions->Take(0));
        // In the editor the suggestion waits in the edit, to be reviewed; "Ok" is the person's
        // acceptance and stores it as translated.
        QCOMPARE(Scalar("select DstWord from WordsList where SrcWord = 'Save the files'"), QString());
        QVERIFY(DM().WordsList.IsEditing());
        QCOMPARE(DM().WordsList.FieldAsString("DstWord"), QStringLiteral("Datei speichern"));
        QCOMPARE(CurrentPhraseState(DM().WordsList), TPhraseState::NeedsReview);
        editor.cxButton1Click();
        QCOMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Save the files'"),
                 QStringLiteral("Datei speichern|2"));
    }

    void exportAndImportThroughTheFileMenu()
    {
        Projects();
        Sql("update WordsList set DstWord = 'Öffnen', State = 2 where SrcWord = 'Open'");
        const QString po = m_dir->filePath("demo.po");
        TOpenDialogEx::QueueAnswer(po);
        Action("Export to PO...")->trigger();
        QTRY_VERIFY(QFile::exists(po));
        QVERIFY(test::ReadFile(po).contains("#: en.php\nmsgctxt \"open\"\nmsgid \"Open\"\nmsgstr \"Öffnen\""));

        test::WriteFile(po, test::ReadFile(po).replace("msgid \"Save the files\"\nmsgstr \"\"",
                                                       "msgid \"Save the files\"\nmsgstr \"Dateien speichern\""));
        TOpenDialogEx::QueueAnswer(po);
        Action("Import from PO...")->trigger();
        QTRY_COMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Save the files'"),
                     QStringLiteral("Dateien speichern|2"));
        // The grid shows what was stored.
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        QCOMPARE(DM().WordsList.FieldAsString("DstWord"), QStringLiteral("Dateien speichern"));
        QVERIFY(m_w->MessageLine()->FullText().contains("Import: 1 translations changed, 1 unchanged, 0 not applied"));
    }
};

QTEST_MAIN(tst_GuiMemory)
#include "tst_gui_memory.moc"
