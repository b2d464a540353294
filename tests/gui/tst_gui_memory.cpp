// The translation memory and the exchange files in the window: suggestions beside the
// current phrase taken with Ctrl+1..3, and File > Export / Import.

#include "DBGrid.h"
#include "ElidedLabel.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "SuggestionPanel.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowFixture.h"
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

class tst_GuiMemory : public QObject, public test::TWindowFixture {
    Q_OBJECT

    // Two projects in German: "Old" with a translated phrase, "Demo" (current) with a file whose
    // phrases are not translated yet.
    void Projects()
    {
        // Group 1 captures the key and group 2 the text: $lang['open'] = 'Open' gives open and
        // Open. The phrases are still added by hand below, so no extraction has to run first.
        const qint64 regExpr = OnlyExpression(QStringLiteral(R"(\$lang\['(\w+)'\]\s*=\s*'([^']*)')"));
        const qint64 old = AddProject("Old", 0, "de");
        const qint64 oldFile = AddFile(old, "old.php", "<?php\n$lang['save'] = 'Save the file';\n");
        AddPhrase(old, oldFile, "save", "Save the file", "Datei speichern", 2);
        const qint64 demo = AddProject("Demo", regExpr, "de");
        const qint64 file = AddFile(demo, "en.php",
                                    "<?php\n$lang['save'] = 'Save the files';\n$lang['open'] = 'Open';\n");
        AddPhrase(demo, file, "save", "Save the files");
        AddPhrase(demo, file, "open", "Open");
        ShowStoredProjects();
        // Demo was added last, so the last record makes it the current project and leaves Old as
        // the source of suggestions.
        DM().ProductsList.Last();
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    // Each test gets a new window; when opening fails, Qt Test skips the test function.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void mainPageSuggestsAndCtrlDigitTakes()
    {
        Projects();
        // Index 2 is the main page, the third tab.
        m_w->PageControl->setCurrentIndex(2);
        TSuggestionPanel *panel = test::TMainControls(m_w->TabSheet3)->Suggestions;
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        QTRY_COMPARE(panel->Suggestions().size(), 1);
        // "Save the file" has 13 of the 14 characters of "Save the files", and 13/14 rounds to 93
        // percent.
        QCOMPARE(panel->Suggestions()[0].score, 93);
        const QList<QLabel *> labels = panel->findChildren<QLabel *>();
        // One visible label has to carry score, origin and marked difference together; "files" is
        // the word that the remembered phrase lacks.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
            return l->isVisible() && l->text().contains("93%") && l->text().contains("Old, old.php, save")
                   && l->text().contains("<u style=\"color:#070\">files</u>");
        }));

        test::TMainControls(m_w->TabSheet3)->cxGridClassMembersParams->setFocus();
        QTest::keyClick(m_w.get(), Qt::Key_1, Qt::ControlModifier);
        // Text and state are joined so that one comparison covers both. Taking a suggestion here
        // stores it at once, with state 1 rather than the 2 of a finished translation.
        QTRY_COMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Save the files'"),
                     QStringLiteral("Datei speichern|1"));

        // A phrase the memory knows nothing of offers nothing, and Ctrl+1 changes nothing.
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("open")));
        QTRY_COMPARE(panel->Suggestions().size(), 0);
        // With an empty list index 0 names no suggestion, so Take() returns false.
        QVERIFY(!panel->Take(0));
        QCOMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Open'"), QStringLiteral("|0"));
    }

    void phraseEditorTakesIntoTheEdit()
    {
        Projects();
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        // The editor works on the current row of WordsList, so the phrase has to be located before
        // it is built.
        TfrmEdit editor(DM(), m_w.get());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE(editor.Suggestions->Suggestions().size(), 1);
        QVERIFY(editor.Suggestions->Take(0));
        // In the editor the suggestion waits in the edit, to be reviewed; "Ok" is the person's
        // acceptance and stores it as translated.
        QCOMPARE(Scalar("select DstWord from WordsList where SrcWord = 'Save the files'"), QString());
        // The taken text is so far only in the edit buffer, which is why the database still
        // answers with an empty translation.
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
        // Gives the export one translated and one untranslated entry.
        Sql("update WordsList set DstWord = 'Öffnen', State = 2 where SrcWord = 'Open'");
        const QString po = m_dir->filePath("demo.po");
        // The answer has to be queued before the action is triggered, because the file dialog asks
        // for it during the trigger.
        TOpenDialogEx::QueueAnswer(po);
        Action("Export to PO...")->trigger();
        QTRY_VERIFY(QFile::exists(po));
        QVERIFY(test::ReadFile(po).contains("#: en.php\nmsgctxt \"open\"\nmsgid \"Open\"\nmsgstr \"Öffnen\""));

        // Fills the one empty msgstr as a translator would; the entry for "Open" goes back as it
        // was exported.
        test::WriteFile(po, test::ReadFile(po).replace("msgid \"Save the files\"\nmsgstr \"\"",
                                                       "msgid \"Save the files\"\nmsgstr \"Dateien speichern\""));
        TOpenDialogEx::QueueAnswer(po);
        Action("Import from PO...")->trigger();
        QTRY_COMPARE(Scalar("select DstWord || '|' || State from WordsList where SrcWord = 'Save the files'"),
                     QStringLiteral("Dateien speichern|2"));
        // The grid shows what was stored.
        QVERIFY(DM().WordsList.Locate(QStringLiteral("Token"), QStringLiteral("save")));
        QCOMPARE(DM().WordsList.FieldAsString("DstWord"), QStringLiteral("Dateien speichern"));
        // "Save the files" is the one changed, "Open" the one unchanged.
        QVERIFY(m_w->MessageLine()->FullText().contains("Import: 1 translations changed, 1 unchanged, 0 not applied"));
    }
};

QTEST_MAIN(tst_GuiMemory)
#include "tst_gui_memory.moc"
