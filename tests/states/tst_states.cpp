#include "Error.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "data/PhraseState.h"
#include "data/Schema.h"
#include "translate/LanguageTag.h"
#include "translate/Translation.h"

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
    std::unique_ptr<TWindowState> m_state;
    qint64 m_project = 0;
    qint64 m_file = 0;

    TDM &DM() { return m_state->DM; }
    qint64 Add(const QString &sql, const QVariantList &values = {}) { return DM().RunCommand(sql, values).toLongLong(); }
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(DM().Conn);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString StoredState(qint64 id) { return PhraseStateName(PhraseStateOf(Scalar(QString("select State from WordsList where id=%1").arg(id)))); }
    qint64 AddPhrase(const QString &src, const QString &dst, TPhraseState state, const QString &prev = {})
    {
        return Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State, PrevSrcWord)"
                   " values (?, ?, 't', ?, ?, ?, ?)",
                   {m_project, m_file, src, dst, int(state), prev.isEmpty() ? QVariant() : QVariant(prev)});
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<TWindowState>();
        DM().Connect(m_dir->filePath("states.db"));
        m_project = Add("insert into ProductsList (ProductName) values ('p')");
        test::WriteFile(m_dir->filePath("a.php"), "<?php\n");
        m_file = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'a.php', ?)", {m_project, m_dir->path() + "/"});
    }
    void cleanup()
    {
        m_state.reset();
        m_dir.reset();
    }

    // An older file's rows get their state by one rule: translated where the translation is
    // not blank and differs from the source, untranslated otherwise.
    void olderDatabaseGetsStates_data()
    {
        QTest::addColumn<QVariant>("src");
        QTest::addColumn<QVariant>("dst");
        QTest::addColumn<QString>("state");
        QTest::newRow("translated") << QVariant("Save") << QVariant("Speichern") << "translated";
        QTest::newRow("empty") << QVariant("Save") << QVariant("") << "untranslated";
        QTest::newRow("null translation") << QVariant("Save") << QVariant() << "untranslated";
        QTest::newRow("blanks and control characters") << QVariant("Save") << QVariant(" \t\r\n") << "untranslated";
        QTest::newRow("equal to the source") << QVariant("OK") << QVariant("OK") << "untranslated";
        QTest::newRow("differs only in case") << QVariant("ok") << QVariant("OK") << "translated";
        QTest::newRow("padded source text") << QVariant("OK") << QVariant(" OK") << "translated";
        QTest::newRow("null source") << QVariant() << QVariant("Etwas") << "translated";
    }
    void olderDatabaseGetsStates()
    {
        QFETCH(QVariant, src);
        QFETCH(QVariant, dst);
        QFETCH(QString, state);
        const QString path = m_dir->filePath("old.db");
        {
            // A file as the release before states wrote it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            EnsureSchema(db, 3);
            QSqlQuery q(db);
            QVERIFY(q.exec("insert into ProductsList (ProductName) values ('kept')"));
            QVERIFY(q.exec("insert into FileName (ProductID, FileName, FilePath) values (1, 'a.php', '')"));
            QVERIFY(q.prepare("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (1, 1, 't', ?, ?)"));
            q.addBindValue(src);
            q.addBindValue(dst);
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase("old");
        TDM dm;
        dm.Connect(path);
        dm.ProductsList.Open();
        QCOMPARE(dm.WordsList.RecordCount(), 1);
        QCOMPARE(PhraseStateName(CurrentPhraseState(dm.WordsList)), state);
        QCOMPARE(dm.WordsList.FieldAsString("DstWord"), dst.toString()); // the rows themselves are kept
        QCOMPARE(dm.WordsList.FieldAsString("Obsolete"), QString("0"));
        QVERIFY(dm.ProductsList.HasField("Language"));
        QCOMPARE(dm.ProjectLanguage(), QString()); // no language: Auto translate takes every project
    }

    // A post of the phrase list from the grid, the phrase editor or a command: what it sets and
    // the state it was in decide the stored state.
    void postsSetTheState_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dst");         // the translation typed; "<none>" for no change
        QTest::addColumn<QString>("setState");    // the state set explicitly, "" for none
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("prevAfter");   // the previous source kept
        QTest::newRow("typing translates") << "untranslated" << "Sichern" << "" << "translated" << "";
        QTest::newRow("typing over a guess translates") << "needs-review" << "Sichern" << "" << "translated" << "";
        QTest::newRow("typing a blank translates") << "untranslated" << " " << "" << "translated" << "";
        QTest::newRow("emptying untranslates") << "translated" << "" << "" << "untranslated" << "";
        QTest::newRow("a guess posted as such") << "untranslated" << "Sichern" << "needs-review" << "needs-review" << "old";
        QTest::newRow("marked for review") << "translated" << "<none>" << "needs-review" << "needs-review" << "old";
        QTest::newRow("review accepted, source of before dropped") << "needs-review" << "<none>" << "translated" << "translated" << "";
        QTest::newRow("an empty one accepted") << "untranslated" << "<none>" << "translated" << "translated" << "";
        QTest::newRow("marked untranslated") << "translated" << "<none>" << "untranslated" << "untranslated" << "";
        QTest::newRow("other fields leave it") << "needs-review" << "<none>" << "" << "needs-review" << "old";
    }
    void postsSetTheState()
    {
        QFETCH(QString, before);
        QFETCH(QString, dst);
        QFETCH(QString, setState);
        QFETCH(QString, after);
        QFETCH(QString, prevAfter);
        const qint64 id = AddPhrase("Save", before == "untranslated" ? "" : "Speichern", *PhraseStateFromName(before), "old");
        DM().ProductsList.Open();
        Dataset &w = DM().WordsList;
        QCOMPARE(w.FieldAsString("id").toLongLong(), id);
        w.Edit();
        w.SetFieldAsString("Token", "t2");
        if (dst != "<none>")
            w.SetFieldAsString("DstWord", dst);
        if (!setState.isEmpty())
            SetPhraseState(w, *PhraseStateFromName(setState));
        w.Post();
        QCOMPARE(StoredState(id), after);
        QCOMPARE(PhraseStateName(CurrentPhraseState(w)), after); // the grid shows what was stored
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
        QCOMPARE(StoredState(w.FieldAsInteger("id")), QString("untranslated"));
        w.Insert();
        w.SetFieldAsString("Token", "typed");
        w.SetFieldAsString("DstWord", "Neu");
        w.Post();
        QCOMPARE(StoredState(w.FieldAsInteger("id")), QString("translated"));
        QCOMPARE(w.FieldAsString("State"), QString("2"));
    }

    // A blank or source-equal translation marked translated is written as it stands; unmarked,
    // a blank one still counts as missing.
    void translatedBlankIsWrittenAsItStands_data()
    {
        QTest::addColumn<QString>("dst");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank separator, translated") << " " << int(TPhraseState::Translated) << "$l['sep'] = ' ';";
        QTest::newRow("blank, untranslated") << " " << int(TPhraseState::Untranslated) << "$l['sep'] = ',';";
        QTest::newRow("blank, needs review") << " " << int(TPhraseState::NeedsReview) << "$l['sep'] = ',';";
        QTest::newRow("empty, translated") << "" << int(TPhraseState::Translated) << "$l['sep'] = '';";
    }
    void translatedBlankIsWrittenAsItStands()
    {
        QFETCH(QString, dst);
        QFETCH(int, state);
        QFETCH(QString, expected);
        test::WriteFile(m_dir->filePath("a.php"), "$l['sep'] = ',';");
        const qint64 expression = Add("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)", {R"(\$l\['([^']*)'\] = '([^']*)';)"});
        Add("update ProductsList set RegExprID=?", {expression});
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) values (?, ?, 'sep', ',', ?, ?)",
            {m_project, m_file, dst, state});
        DM().ProductsList.Open();
        m_state->View().SetSourceText(QStringLiteral("$l['sep'] = ',';"));
        TranslateCurrentFile(*m_state);
        QCOMPARE(m_state->View().TranslationText(), expected);
    }

    void stateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state"); // -1: no state
        QTest::newRow("untranslated") << "untranslated" << 0;
        QTest::newRow("needs-review") << "needs-review" << 1;
        QTest::newRow("translated, other case, padded") << " Translated " << 2;
        QTest::newRow("fuzzy is no name of ours") << "fuzzy" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void stateNames()
    {
        QFETCH(QString, name);
        QFETCH(int, state);
        const std::optional<TPhraseState> found = PhraseStateFromName(name);
        QCOMPARE(found ? int(*found) : -1, state);
        if (found)
            QCOMPARE(PhraseStateName(*found), name.trimmed().toLower());
    }

    void languageTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "!" for an error
        QTest::newRow("language") << "de" << "de";
        QTest::newRow("region in capitals") << "pt-br" << "pt-BR";
        QTest::newRow("underscore read as hyphen") << "pt_BR" << "pt-BR";
        QTest::newRow("script in title case") << "ZH-HANT-tw" << "zh-Hant-TW";
        QTest::newRow("numeric region") << "es-419" << "es-419";
        QTest::newRow("variant") << "de-CH-1996" << "de-CH-1996";
        QTest::newRow("extended language") << "zh-yue-HK" << "zh-yue-HK";
        QTest::newRow("extension and private use") << "en-US-u-ca-gregory-x-twain" << "en-US-u-ca-gregory-x-twain";
        QTest::newRow("private use only") << "x-klingon" << "x-klingon";
        QTest::newRow("blank is no language") << "  " << "";
        QTest::newRow("a name") << "German" << "german"; // five to eight letters are a registered-length language
        QTest::newRow("one letter") << "d" << "!";
        QTest::newRow("digits") << "12" << "!";
        QTest::newRow("trailing hyphen") << "de-" << "!";
        QTest::newRow("blank inside") << "de DE" << "!";
        QTest::newRow("region twice") << "de-DE-AT" << "!";
        QTest::newRow("empty extension") << "de-u" << "!";
    }
    void languageTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QString result;
        const QString error = ErrorOf([&] { result = CanonicalLanguageTag(text); });
        if (expected == "!") {
            QCOMPARE(error, QString("\"%1\" is not a language tag: use a BCP 47 tag such as de, pt-BR or zh-Hant-TW").arg(text));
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
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
        QCOMPARE(DM().ProjectLanguage(), QString("pt-BR"));
        p.Edit();
        p.SetFieldAsString("Language", "Portuguese (Brazil)");
        QVERIFY(ErrorOf([&] { p.Post(); }).contains("\"Portuguese (Brazil)\" is not a language tag"));
        QCOMPARE(Scalar("select Language from ProductsList"), QString("pt-BR"));
    }
};

QTEST_GUILESS_MAIN(tst_States)
#include "tst_states.moc"
