#include "Error.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/BulkPhraseRows.h"
#include "commands/Extraction.h"
#include "data/BulkInsert.h"
#include "data/CommitGroups.h"
#include "data/SqliteHandle.h"
#include "data/Transaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace lexifold;
using lexifold::test::ErrorOf;

namespace {

QString SamplePath(const QString &name)
{
    return QStringLiteral(LEXIFOLD_SOURCE_DIR "/tests/extract/samples/") + name;
}

// A view that, at every message the extraction shows (one or more a file), reads each file's
// row count through a second connection, as another client of the store would see it, and tries
// a write there without waiting.
class TWatchingView : public TPlainView {
public:
    TWatchingView(const QString &store, int rowsPerFile) : m_rowsPerFile(rowsPerFile)
    {
        m_reader.Connect(store);
        QVERIFY(QSqlQuery(m_reader.Conn).exec("pragma busy_timeout = 0"));
    }
    void SetMessage(const QString &text) override
    {
        TPlainView::SetMessage(text);
        if (QSqlQuery(m_reader.Conn).exec("update FileName set FileName = FileName where 0"))
            ++Writable;
        QSqlQuery q(m_reader.Conn);
        QVERIFY(q.exec("select FileNameID, count(*) from WordsList group by FileNameID"));
        int whole = 0;
        while (q.next()) {
            if (q.value(1).toInt() == m_rowsPerFile)
                ++whole;
            else
                HalfFiles << QString("file %1: %2 rows").arg(q.value(0).toString(), q.value(1).toString());
        }
        WholeSeen << whole;
    }

    QStringList HalfFiles;
    QList<int> WholeSeen; // whole files seen, look by look
    int Writable = 0;     // looks at which the second connection could write

private:
    TDM m_reader;
    const int m_rowsPerFile;
};

QStringList Select(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    QStringList rows;
    if (!q.exec())
        return {"error " + q.lastError().text()};
    while (q.next()) {
        QStringList row;
        for (int column = 0; column < q.record().count(); ++column)
            row << (q.value(column).isNull() ? "NULL" : q.value(column).toString());
        rows << row.join('|');
    }
    return rows;
}

// What the translation memory's index tables hold on a file store (the triggers on the phrase
// rows keep them): the trigram index's rows, the rows by each word of the phrases, the lengths.
QStringList MemoryTables(const QSqlDatabase &db)
{
    QStringList tables = Select(db, "select 'index', rowid, SrcWord from MemoryIndex order by rowid")
                         + Select(db, "select 'lengths', * from MemoryLengths order by id");
    QStringList words;
    for (const QString &text : Select(db, "select SrcWord from WordsList"))
        for (const QRegularExpressionMatch &word : QRegularExpression("\\w+").globalMatch(text))
            words << word.captured();
    words.removeDuplicates();
    for (const QString &word : std::as_const(words))
        tables << "word " + word + ": "
                      + Select(db, "select rowid from MemoryWords where MemoryWords match ? order by rowid",
                               {'"' + word + '"'})
                            .join(',');
    return tables;
}

// The connection's trigger and foreign-key settings.
QString CheckSettings(const QSqlDatabase &db)
{
    int triggers = -1;
    int keys = -1;
    sqlite3_db_config(SqliteHandle(db), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
    sqlite3_db_config(SqliteHandle(db), SQLITE_DBCONFIG_ENABLE_FKEY, -1, &keys);
    return QStringLiteral("triggers %1, keys %2").arg(triggers).arg(keys);
}

} // namespace

// Extraction against a real database file, with the data module's plain view as the window.
class tst_Extract : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TWindowState> m_state;
    qint64 m_project = 0;

    TPlainView &View() { return m_state->DM.OwnView; }
    TDM &DM() { return m_state->DM; }
    qint64 Add(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        return test::WriteFile(m_dir->filePath(name), bytes);
    }
    qint64 AddFile(const QString &name, const QByteArray &content)
    {
        WriteFile(name, content);
        return Add("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                   {m_project, name, m_dir->path() + "/"});
    }
    void AddPhrase(qint64 file, const QString &token, const QString &src, const QString &dst = {})
    {
        Add("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord) values (?, ?, ?, ?, ?)",
            {m_project, file, token, src, dst});
    }
    // The stored rows of a file as "token|phrase", in id order.
    QStringList Rows(qint64 file)
    {
        QSqlQuery q(DM().Conn);
        q.prepare("select Token, SrcWord, ProductID, DstWord from WordsList where FileNameID=? order by id");
        q.addBindValue(file);
        q.exec();
        QStringList rows;
        while (q.next()) {
            QString row = q.value(0).toString() + "|" + q.value(1).toString();
            if (q.value(2).toLongLong() != m_project)
                row += "|wrong project";
            if (!q.value(3).toString().isEmpty())
                row += "|" + q.value(3).toString();
            rows << row;
        }
        return rows;
    }
    // Files of kLongFileRows "kN=..." pairs, enough for three groups of rows committed together;
    // the rows of 50-row statements run across the files.
    static constexpr int kLongFileRows = 1001;
    QList<qint64> AddLongFiles()
    {
        QList<qint64> files;
        for (int i = 0; i < 3 * TCommitGroups::kRowsPerGroup / kLongFileRows; ++i) {
            QByteArray text;
            for (int j = 0; j < kLongFileRows; ++j)
                text += QString("k%1=phrase %1 of file %2;").arg(j).arg(i).toUtf8();
            files << AddFile(QString("f%1.php").arg(i, 3, 10, QChar('0')), text);
        }
        return files;
    }
    // Adds the rows (a values list of ProductID, FileNameID, Token, SrcWord) to WordsList once the
    // row of token "t0" is written, as another writer might add them.
    void AddRowsOnInsert(const QString &rows)
    {
        QStringList statements;
        const QString insert = "insert into WordsList (ProductID, FileNameID, Token, SrcWord) values " + rows;
        if (lexifold::test::OnPostgres())
            statements << "create function AddRows() returns trigger language plpgsql as $$ begin if new.Token = 't0' "
                          "then "
                              + insert + "; end if; return new; end $$"
                       << "create trigger AddRows after insert on WordsList for each row execute function AddRows()";
        else
            statements << "create trigger AddRows after insert on WordsList when new.Token = 't0' begin " + insert
                              + "; end";
        for (const QString &sql : statements) {
            QSqlQuery query(DM().Conn);
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        }
    }
    void OpenProject(const QString &expression)
    {
        View().Expression = expression;
        DM().ProductsList.Open();
    }
    // The pairs as "token=phrase" (for reading only: either may hold "=").
    static QStringList Shown(const TPhrasePairList &pairs)
    {
        QStringList shown;
        for (const TPhrasePair &pair : pairs)
            shown << pair.Token + "=" + pair.Phrase;
        return shown;
    }
    QStringList Collect(const QString &expression, const QString &text)
    {
        TPhrasePairList pairs;
        m_state->AssignExpression(expression);
        CollectPhrasePairs(*m_state, text, pairs);
        return Shown(pairs);
    }

private slots:
    void initTestCase() { LEXIFOLD_REQUIRE_STORE(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_state = std::make_unique<TWindowState>();
        DM().Connect(lexifold::test::StoreLocation(m_dir->filePath("extract.db")));
        m_project = Add("insert into ProductsList (ProductName) values ('p')");
    }
    void cleanup()
    {
        m_state.reset();
        m_dir.reset();
    }

    void collectPairs_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("message");
        const QString kv = "(\\w+)=([^;]*);";
        QTest::newRow("matches in order") << kv << "a=x;b=y;a=z;" << QStringList{"a=x", "b=y", "a=z"} << "Reg.expr found:";
        QTest::newRow("no match") << kv << "nothing here" << QStringList{} << "Regexpr. not found in string.";
        QTest::newRow("phrase holds = and a line break")
            << kv << "k=1=2\n3;" << QStringList{"k=1=2\n3"} << "Reg.expr found:";
        QTest::newRow("group 2 not taking part")
            << "(\\w+)(=\\w+)?;" << "a;b=c;" << QStringList{"a=", "b==c"} << "Reg.expr found:";
        QTest::newRow("one group") << "(\\w+);" << "a;b;" << QStringList{"a=", "b="} << "Reg.expr found:";
        QTest::newRow("empty matches end") << "x*" << "ab" << QStringList{"=", "="} << "Reg.expr found:";
        QTest::newRow("text ends at NUL") << kv << QString("a=1;") + QChar(0) + "b=2;" << QStringList{"a=1"}
                                          << "Reg.expr found:";
        QTest::newRow("empty expression") << "" << "a=1;" << QStringList{}
                                          << "Error: \"TRegExpr(exec): Not Assigned Expression Property\"";
        QTest::newRow("syntax error") << "(\\w+" << "a=1;" << QStringList{}
                                      << "Error: \"TRegExpr(comp): ParseReg Unmatched () (pos 4)\"";
        // clang-format on
    }
    void collectPairs()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        QFETCH(QString, message);
        QCOMPARE(Collect(expression, text), pairs);
        QCOMPARE(View().Message, message);
    }

    void collectAppendsToTheList()
    {
        TPhrasePairList pairs{{"old", "item"}};
        m_state->AssignExpression("(\\w+)=(\\w+)");
        CollectPhrasePairs(*m_state, "a=b", pairs);
        QCOMPARE(Shown(pairs), QStringList({"old=item", "a=b"}));
    }

    void fromFileUsesTheEditorsExpressionAndTheProjectCodePage()
    {
        Add("update ProductsList set Encoding='windows-1251'");
        DM().ProductsList.Open();
        View().Expression = "(\\w+)=([^;]*);";
        m_state->AssignExpression("something else");
        // "Привет" in windows-1251: not valid UTF-8, so the project's code page decodes it.
        const QString path = WriteFile("ru.txt", QByteArray("hi=\xCF\xF0\xE8\xE2\xE5\xF2;"));
        TPhrasePairList pairs;
        CollectPhrasePairsFromFile(*m_state, path, pairs);
        QCOMPARE(Shown(pairs), QStringList({QString("hi=") + QString::fromUtf8("Привет")}));
    }

    void fromFileMissing()
    {
        const QString path = m_dir->filePath("gone.php");
        TPhrasePairList pairs;
        QCOMPARE(ErrorOf([&] { CollectPhrasePairsFromFile(*m_state, path, pairs); }), "Cannot open file " + path);
        QVERIFY(pairs.isEmpty());
    }

    void libraryExpressions_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("php single") << "PHP array, single quotes" << "lang_single.php"
                                    << QStringList{"title=Welcome", "quote=It\\'s \"here\"", "path=C:\\\\temp\\\\", "empty="};
        QTest::newRow("php double") << "PHP array, double quotes" << "lang_double.php"
                                    << QStringList{"title=Welcome", "quote=Say \\\"hi\\\" to $name"};
        QTest::newRow("php define") << "PHP define" << "define.php"
                                    << QStringList{"SITE_NAME=My shop", "ESCAPED=Don\\'t stop"};
        QTest::newRow("key=value") << "Key=value lines (.properties, .ini)" << "messages.properties"
                                   << QStringList{"app.title=Hello world", "greeting=Good morning",
                                                  "indented-key=value = with equals", "empty="};
        // A value whose line ends in an odd number of backslashes goes on in the next line.
        QTest::newRow("key=value, continued lines")
            << "Key=value lines (.properties, .ini)" << "continued.properties"
            << QStringList{"welcome=Welcome to the shop, \\\r\n    please sign in.", "path=C:\\\\temp\\\\",
                           "single=One line", "last=ends here \\\r\n"};
        QTest::newRow("php either quotes")
            << "PHP array, either quotes" << "lang_either.php"
            << QStringList{"title=Welcome", "quote=Don't \\\"stop\\\"\\n", "mixed=It's", "esc=It\\'s"};
        QTest::newRow("json") << "JSON or JavaScript strings" << "messages.json"
                              << QStringList{"title=Welcome", "quote=Say \\\"hi\\\"", "inner=Deep"};
        // clang-format on
    }
    void libraryExpressions()
    {
        QFETCH(QString, name);
        QFETCH(QString, sample);
        QFETCH(QStringList, pairs);
        QSqlQuery q(DM().Conn);
        q.prepare("select RegExpr, Description from RegExpr where RegExprName=?");
        q.addBindValue(name);
        QVERIFY(q.exec() && q.next());
        QVERIFY(!q.value(1).toString().isEmpty());
        View().Expression = q.value(0).toString();
        TPhrasePairList found;
        CollectPhrasePairsFromFile(*m_state, SamplePath(sample), found);
        QCOMPARE(Shown(found), pairs);
    }

    void extractStoresOneRowPerMatch()
    {
        const qint64 f1 = AddFile("one.php", "a=x;b=y;a=z;");
        const qint64 f2 = AddFile("two.php", "k=1=2;none;");
        const qint64 f3 = AddFile("three.php", "no pairs at all");
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), 4);
        QCOMPARE(Rows(f1), QStringList({"a|x", "b|y", "a|z"}));
        QCOMPARE(Rows(f2), QStringList({"k|1=2"}));
        QCOMPARE(Rows(f3), QStringList());
        QCOMPARE(View().Message, QString("Regexpr. not found in string."));
        QCOMPARE(View().Source, QString("no pairs at all"));
        QVERIFY(!DM().FBusy);
        QVERIFY(!DM().FileName.ControlsDisabled());
        QVERIFY(!DM().WordsList.ControlsDisabled());
    }

    // In a windows-1251 project \xNN is that code page's byte: the range of Cyrillic bytes.
    void hexIsTheProjectsCodePage()
    {
        Add("update ProductsList set Encoding='windows-1251'");
        const qint64 f = AddFile("ru.txt", "hi=\xCF\xF0\xE8\xE2\xE5\xF2;bye=Bye;");
        OpenProject("(\\w+)=([\\xC0-\\xFF]+);");
        QCOMPARE(ExtractPhrases(*m_state), 1);
        QCOMPARE(Rows(f), QStringList({QString::fromUtf8("hi|Привет")}));
    }

    // Everything two extractions leave that the user or the cascade can see, as lines: the
    // counts or errors, the stored rows, the phrase and file lists with their current rows and
    // the views.
    QStringList ExtractionOutcome(bool bulk, const QString &folder, const QList<QByteArrayList> &runs)
    {
        const QString root = m_dir->filePath(folder) + "/";
        QDir().mkpath(root);
        TWindowState state;
        TDM &dm = state.DM;
        dm.BulkWrites = bulk;
        dm.Connect(lexifold::test::StoreLocation(root + "extract.db"));
        const qint64 project = dm.RunCommand("insert into ProductsList (ProductName) values ('p')").toLongLong();
        for (const QString name : {"a.php", "b.php", "c.php"})
            dm.RunCommand("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                          {project, name, root});
        QStringList outcome;
        for (const QByteArrayList &files : runs) {
            for (int i = 0; i < files.size(); ++i) {
                const QString path = root + QString("%1.php").arg(QChar('a' + i));
                if (files[i].isNull())
                    QFile::remove(path);
                else
                    test::WriteFile(path, files[i]);
            }
            dm.OwnView.Expression = "(\\w+)=([^;]*);";
            if (!dm.ProductsList.IsOpen())
                dm.ProductsList.Open();
            else // a translated phrase whose source then changes needs review
                dm.RunCommand("update WordsList set DstWord = 'T-' || SrcWord, State = 2 where Token = 'b'");
            const QString error = ErrorOf([&] { outcome << QString("added %1").arg(ExtractPhrases(state)); });
            outcome << "error " + error << "message " + dm.OwnView.Message << "source " + dm.OwnView.Source;
            for (Dataset *list : {&dm.FileName, &dm.WordsList}) {
                for (int row = 0; row < list->RecordCount(); ++row) {
                    QStringList values;
                    for (int column = 0; column < list->FieldNames().size(); ++column)
                        values << list->FieldNames()[column] + "=" + list->Value(row, column).toString();
                    outcome << list->Name() + " " + values.join(' ');
                }
                outcome << QString("%1 current %2, state %3")
                               .arg(list->Name())
                               .arg(list->CurrentRow())
                               .arg(int(list->GetState()));
            }
            outcome << QString("busy %1").arg(dm.FBusy);
        }
        outcome.replaceInStrings(root, "ROOT/");
        QSqlQuery q(dm.Conn);
        q.exec("select * from WordsList order by id");
        while (q.next()) {
            QStringList values;
            for (int column = 0; column < q.record().count(); ++column)
                values << (q.value(column).isNull() ? "NULL" : q.value(column).toString());
            outcome << "stored " + values.join('|');
        }
        if (SqliteHandle(dm.Conn))
            outcome += MemoryTables(dm.Conn) << CheckSettings(dm.Conn);
        return outcome;
    }

    void bulkAndDatasetPathsAgree_data()
    {
        // clang-format off
        QTest::addColumn<QList<QByteArrayList>>("runs");
        const QByteArrayList first{"a=x;b=y;a=x;", "k=1=2;", "none"};
        QTest::newRow("a fresh project") << QList<QByteArrayList>{first};
        QTest::newRow("a re-run with changed, gone and new phrases")
            << QList<QByteArrayList>{first, {"a=x;b=changed;n=new;", "", "m=more;"}};
        QTest::newRow("a phrase gone in the second run and back in the third")
            << QList<QByteArrayList>{first, {"a=x;a=x;", "k=1=2;", "none"}, first};
        QTest::newRow("a file gone in the second run")
            << QList<QByteArrayList>{first, {"a=x;n=new;", QByteArray(), "m=more;"}};
        QByteArray many;
        for (int i = 0; i < 130; ++i)
            many += "t" + QByteArray::number(i) + "=phrase " + QByteArray::number(i) + ";";
        QTest::newRow("more rows than one statement holds") << QList<QByteArrayList>{{many, many, "x=y;"}};
        QByteArray more;
        for (int i = 0; i < 360; ++i)
            more += "b" + QByteArray::number(i) + "=text " + QByteArray::number(i) + ";";
        QTest::newRow("more rows than a group of statements holds, then a re-run") << QList<QByteArrayList>{{more, more, more}, {more + "n=new;", "b=y;" + more, more.mid(9)}};
        QTest::newRow("texts of two, three and four bytes a character") << QList<QByteArrayList>{{"k=Grüße;e=5 €;s=😀 and 😀;", "", "z=;"}};
        QTest::newRow("translated rows gone, kept and back") << QList<QByteArrayList>{{"a=x;b=y one;", "b=z two;", ""}, {"a=x;", "b=z two;", ""}, {"a=x;b=y one;", "b=z two;b=new;", ""}};
        // clang-format on
    }
    // Rows written in bulk leave the store, both lists and the views as posting each row
    // through the phrase list does.
    void bulkAndDatasetPathsAgree()
    {
        QFETCH(QList<QByteArrayList>, runs);
        const QStringList posted = ExtractionOutcome(false, "posted", runs);
        const QStringList bulk = ExtractionOutcome(true, "bulk", runs);
        QVERIFY(!posted.filter("stored ").isEmpty());
        if (!lexifold::test::OnPostgres()
            && QTest::currentDataTag() == QLatin1String("translated rows gone, kept and back"))
            QVERIFY(!posted.filter(QRegularExpression("^index\\|.*\\|y one$")).isEmpty());
        for (int i = 0; i < qMin(bulk.size(), posted.size()); ++i)
            QCOMPARE(bulk[i], posted[i]);
        QCOMPARE(bulk.size(), posted.size());
    }

    // A file row another client deleted after the list was read is no parent for new rows: the
    // extraction stops there with an error naming the file, keeps the rows before it and
    // stores no row without its parents; the store checks rows again afterwards.
    void fileDeletedMeanwhileIsNamed()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        const qint64 a = AddFile("a.php", "a=x;");
        const qint64 b = AddFile("b.php", "b=y;");
        const qint64 c = AddFile("c.php", "c=z;");
        OpenProject("(\\w+)=([^;]*);");
        {
            QSqlDatabase other
                = lexifold::test::AddDatabase(lexifold::test::StoreLocation(m_dir->filePath("extract.db")), "other");
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QString("delete from FileName where id = %1").arg(b)));
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.contains("FOREIGN KEY") || error.contains("foreign key"), qPrintable(error));
        // The store's refusal of a posted row names no file.
        if (DM().WritesInBulk())
            QVERIFY2(error.contains(m_dir->filePath("b.php")), qPrintable(error));
        QCOMPARE(Rows(b), QStringList());
        QCOMPARE(Rows(c), QStringList());
        if (lexifold::test::OnPostgres())
            return;
        QCOMPARE(Rows(a), QStringList({"a|x"}));
        QCOMPARE(Select(DM().Conn, "pragma foreign_key_check"), QStringList());
        QCOMPARE(CheckSettings(DM().Conn), QString("triggers 1, keys 1"));
    }
    void fileDeletedMeanwhileIsNamed_data() { refusedRowKeepsTheRowsBeforeIt_data(); }

    // A new row the memory's triggers act on (a translated live one) goes through them in its
    // place among rows written without them.
    void translatedRowInBulkGoesThroughTheTriggers()
    {
        if (!DM().WritesInBulk())
            QSKIP("a server store takes no rows in bulk");
        const qint64 f = AddFile("f.php", "");
        {
            Transaction transaction(DM(), Transaction::OnError::RollBack);
            TBulkPhraseRows rows(DM(), TBulkInsert::Checks::Caller);
            rows.RequireParents(m_project, f, "f.php");
            rows.Add(m_project, f, {"t1", "first", "", "", TPhraseState::Untranslated});
            rows.Add(m_project, f, {"t2", "second words", "zweite", "", TPhraseState::Translated});
            rows.Add(m_project, f, {"t3", "third", "dritte", "old third", TPhraseState::NeedsReview});
            rows.Flush();
            transaction.Commit();
        }
        QCOMPARE(Rows(f), QStringList({"t1|first", "t2|second words|zweite", "t3|third|dritte"}));
        const QString second = QString::number(
            Select(DM().Conn, "select id from WordsList where Token = 't2'").value(0).toLongLong());
        QCOMPARE(MemoryTables(DM().Conn),
                 QStringList({"index|" + second + "|second words", "lengths|" + second + "|12|1",
                              "word first: ", "word second: " + second, "word words: " + second, "word third: "}));
        QCOMPARE(CheckSettings(DM().Conn), QString("triggers 1, keys 1"));
    }

    void refusedRowKeepsTheRowsBeforeIt_data()
    {
        // clang-format off
        QTest::addColumn<bool>("bulk");
        QTest::newRow("posted") << false;
        QTest::newRow("in bulk") << true;
        // clang-format on
    }
    // A row the store refuses stops the extraction there: the rows before it, written in the
    // same statement in bulk, are stored, as posting each row stores them.
    void refusedRowKeepsTheRowsBeforeIt()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        const qint64 f = AddFile("f.php", "a=x;boom=y;c=z;");
        lexifold::test::AddRefusingTrigger(DM().Conn, "Refuse", "insert", "WordsList", "new.Token = 'boom'",
                                           "refused by the test");
        OpenProject("(\\w+)=([^;]*);");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.endsWith(": refused by the test"), qPrintable(error));
        // A server ends the transaction at the refused row: nothing of the command is stored.
        QCOMPARE(Rows(f), lexifold::test::OnPostgres() ? QStringList() : QStringList({"a|x"}));
    }

    // The files after the refused row are read and searched ahead of the store in bulk: the
    // command still stops at the refused row, stores nothing of the files after it and ends.
    void refusedRowStopsTheFilesAfterIt()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        QList<qint64> files;
        for (int i = 0; i < 30; ++i)
            files << AddFile(QString("f%1.php").arg(i), QString("a%1=x;b%1=y;").arg(i).toUtf8());
        lexifold::test::AddRefusingTrigger(DM().Conn, "Refuse", "insert", "WordsList", "new.Token = 'b2'",
                                           "refused by the test");
        OpenProject("(\\w+)=([^;]*);");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.endsWith(": refused by the test"), qPrintable(error));
        const bool kept = !lexifold::test::OnPostgres();
        QCOMPARE(Rows(files[0]), kept ? QStringList({"a0|x", "b0|y"}) : QStringList());
        QCOMPARE(Rows(files[1]), kept ? QStringList({"a1|x", "b1|y"}) : QStringList());
        QCOMPARE(Rows(files[2]), kept ? QStringList({"a2|x"}) : QStringList());
        for (int i = 3; i < files.size(); ++i)
            QCOMPARE(Rows(files[i]), QStringList());
        QVERIFY(!DM().FBusy);
    }
    void refusedRowStopsTheFilesAfterIt_data() { refusedRowKeepsTheRowsBeforeIt_data(); }

    // A file without stored rows has its pairs made ready as new rows before its turn; rows that
    // reach it meanwhile (here a trigger adds them while the file before it is stored) are matched
    // as stored rows are: kept where the file holds them, obsolete where it does not.
    void rowsStoredBeforeTheFilesTurnAreMatched()
    {
        QFETCH(bool, bulk);
        DM().BulkWrites = bulk;
        QByteArray many;
        for (int i = 0; i < TBulkInsert::kRowsPerStatement + 10; ++i)
            many += "t" + QByteArray::number(i) + "=p;";
        AddFile("first.php", many);
        const qint64 later = AddFile("later.php", "a=x;b=y;");
        const QString rows = QString("(%1, %2, 'a', 'x'), (%1, %2, 'gone', 'old')").arg(m_project).arg(later);
        AddRowsOnInsert(rows);
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), TBulkInsert::kRowsPerStatement + 11);
        QCOMPARE(Rows(later), QStringList({"a|x", "gone|old", "b|y"}));
        QSqlQuery obsolete(DM().Conn);
        QVERIFY(obsolete.exec(QString("select Token from WordsList where FileNameID=%1 and Obsolete=1").arg(later)));
        QVERIFY(obsolete.next());
        QCOMPARE(obsolete.value(0).toString(), QString("gone"));
        QVERIFY(!obsolete.next());
    }
    void rowsStoredBeforeTheFilesTurnAreMatched_data() { refusedRowKeepsTheRowsBeforeIt_data(); }

    // Group 1 is the token and group 2 the phrase, whatever either holds.
    void tokenHoldingEqualsIsKeptWhole()
    {
        const qint64 f = AddFile("eq.php", "[a=b]=c;");
        const qint64 templates = AddFile("templates.php",
                                         "<?php return ['<a href=\"x\">go</a>' => 'Xx', 'k' => 'a=b'];");
        OpenProject("(?:\\[|')([^\\]']*)(?:\\]=|' => ')([^;']*)");
        QCOMPARE(ExtractPhrases(*m_state), 3);
        QCOMPARE(Rows(f), QStringList({"a=b|c"}));
        QCOMPARE(Rows(templates), QStringList({"<a href=\"x\">go</a>|Xx", "k|a=b"}));
    }

    void fileWithNulIsSearchedUpToIt()
    {
        const qint64 f = AddFile("nul.php", QByteArray("a=1;\0b=2;", 9));
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), 1);
        QCOMPARE(Rows(f), QStringList({"a|1"}));
    }

    void rerunStoresOnlyNewPairs_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("unchanged file") << QByteArray("a=x;b=y;") << QStringList() << QByteArray("a=x;b=y;") << 0
                                        << QStringList{"a|x", "b|y"};
        QTest::newRow("duplicate pair counted") << QByteArray("a=x;a=x;") << QStringList() << QByteArray("a=x;a=x;a=x;")
                                                << 1 << QStringList{"a|x", "a|x", "a|x"};
        QTest::newRow("changed phrase is new") << QByteArray("a=x;") << QStringList() << QByteArray("a=y;") << 1
                                               << QStringList{"a|x", "a|y"};
        QTest::newRow("letter case matters") << QByteArray("a=x;") << QStringList() << QByteArray("a=X;") << 1
                                             << QStringList{"a|x", "a|X"};
        QTest::newRow("translated rows kept") << QByteArray() << QStringList{"a", "x", "X1"} << QByteArray("a=x;b=y;")
                                              << 1 << QStringList{"a|x|X1", "b|y"};
        // clang-format on
    }
    void rerunStoresOnlyNewPairs()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, stored);
        QFETCH(QByteArray, after);
        QFETCH(int, added);
        QFETCH(QStringList, rows);
        const qint64 f = AddFile("f.php", before);
        if (!stored.isEmpty())
            AddPhrase(f, stored[0], stored[1], stored[2]);
        OpenProject("(\\w+)=([^;]*);");
        ExtractPhrases(*m_state);
        WriteFile("f.php", after);
        QCOMPARE(ExtractPhrases(*m_state), added);
        QCOMPARE(Rows(f), rows);
    }

    // The message line counts the project's stored phrases over all its files, the new ones apart.
    void extractionMessageCountsTheProject()
    {
        const qint64 f = AddFile("one.php", "a=x;b=y;");
        AddFile("two.php", "c=z;");
        AddPhrase(f, "a", "x");
        OpenProject("(\\w+)=([^;]*);");
        const int added = ExtractPhrases(*m_state);
        QCOMPARE(ExtractionMessage(*m_state, added), QString("Extract: 3 phrases from 2 files, 2 new"));
    }

    void sameNamedFilesKeepTheirOwnRows()
    {
        QVERIFY(QDir(m_dir->path()).mkpath("sub"));
        const qint64 f1 = AddFile("f.php", "a=x;");
        WriteFile("sub/f.php", "a=x;b=y;");
        const qint64 f2 = Add("insert into FileName (ProductID, FileName, FilePath) values (?, 'f.php', ?)",
                              {m_project, m_dir->path() + "/sub/"});
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), 3);
        QCOMPARE(ExtractPhrases(*m_state), 0);
        QCOMPARE(Rows(f1), QStringList({"a|x"}));
        QCOMPARE(Rows(f2), QStringList({"a|x", "b|y"}));
    }

    void syntaxErrorRepeatsPerFileAndStoresNothing()
    {
        const qint64 f1 = AddFile("one.php", "a=x;");
        const qint64 f2 = AddFile("two.php", "b=y;");
        OpenProject("(\\w+=");
        // Searched file by file as before, but the command fails, naming the files.
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.startsWith("Extract Phrases could not take 2 files; the phrases of the others are stored:\n"
                                  "The expression failed on "
                                  + m_dir->filePath("one.php") + ": TRegExpr(comp): "),
                 qPrintable(error));
        QVERIFY2(error.contains("\nThe expression failed on " + m_dir->filePath("two.php") + ": TRegExpr(comp): "),
                 qPrintable(error));
        QVERIFY(View().Message.startsWith("Error: \"TRegExpr(comp): "));
        QCOMPARE(Rows(f1), QStringList());
        QCOMPARE(Rows(f2), QStringList());
    }

    // A FIFO would hang the command, a link to a device might never end: both are skipped and
    // named, with folder rows, and the files around them are extracted.
    void onlyRegularFilesAreRead()
    {
        const qint64 a = AddFile("a.php", "a=x;");
        QCOMPARE(mkfifo(QFile::encodeName(m_dir->filePath("fifo.php")).constData(), 0600), 0);
        QVERIFY(QFile::link("/dev/zero", m_dir->filePath("zero.php")));
        QVERIFY(QDir(m_dir->path()).mkdir("sub"));
        for (const char *name : {"fifo.php", "zero.php", "sub"})
            Add("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)",
                {m_project, name, m_dir->path() + "/"});
        const qint64 c = AddFile("c.php", "c=z;");
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ErrorOf([&] { QCOMPARE(ExtractPhrases(*m_state), 2); }), QString("<no error>"));
        QCOMPARE(Rows(a), QStringList({"a|x"}));
        QCOMPARE(Rows(c), QStringList({"c|z"}));
        QCOMPARE(View().Message, QString("Extract Phrases skipped what is no regular file: %1/fifo.php (a FIFO), "
                                         "%1/zero.php (a device), %1/sub (a folder)")
                                     .arg(m_dir->path()));
    }

    // A search that stops at the engine's limit fails the command and names its file; the
    // files after it are still extracted.
    void runawaySearchNamesItsFile()
    {
        const qint64 bad = AddFile("bad.php", "k=" + QByteArray(40, 'a') + "cb");
        const qint64 good = AddFile("good.php", "k=aab");
        OpenProject("(\\w+)=((a+)+b)");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.startsWith("The expression failed on " + m_dir->filePath("bad.php")
                                  + ": TRegExpr(exec): Search stopped at its limit"),
                 qPrintable(error));
        QCOMPARE(Rows(bad), QStringList());
        QCOMPARE(Rows(good), QStringList({"k|aab"}));
    }

    // Extraction finds the phrases of a UTF-16 file as of any other.
    void utf16FileIsSearched_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("little endian") << QByteArrayLiteral("\xFF\xFE" "a\0=\0\x1F\x04;\0");
        QTest::newRow("big endian") << QByteArrayLiteral("\xFE\xFF\0a\0=\x04\x1F\0;");
        // clang-format on
    }
    void utf16FileIsSearched()
    {
        QFETCH(QByteArray, bytes);
        const qint64 file = AddFile("utf16.txt", bytes);
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), 1);
        QCOMPARE(Rows(file), QStringList({QStringLiteral("a|П")}));
    }

    // The missing file is named once the others are stored; it blocks none of them.
    void missingFileIsNamedAndTheOthersGoOn()
    {
        const qint64 f1 = AddFile("one.php", "a=x;");
        const qint64 f2 = AddFile("two.php", "b=y;");
        const qint64 f3 = AddFile("three.php", "c=z;");
        OpenProject("(\\w+)=([^;]*);");
        QVERIFY(QFile::remove(m_dir->filePath("two.php")));
        QCOMPARE(ErrorOf([&] { ExtractPhrases(*m_state); }), "Cannot open file " + m_dir->filePath("two.php"));
        QCOMPARE(Rows(f1), QStringList({"a|x"}));
        QCOMPARE(Rows(f2), QStringList());
        QCOMPARE(Rows(f3), QStringList({"c|z"}));
        QVERIFY(!DM().FileName.ControlsDisabled());
        QVERIFY(!DM().WordsList.ControlsDisabled());
        QVERIFY(!DM().FBusy);
        // The rows stay in the store: a new connection sees them.
        m_state.reset();
        TDM other;
        other.Connect(lexifold::test::StoreLocation(m_dir->filePath("extract.db")));
        QSqlQuery q(other.Conn);
        QVERIFY(q.exec("select count(*) from WordsList") && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    // Files searched side by side are still reported in the list's order, each failure with
    // its own file, and the files between them are stored.
    void failuresAreNamedInTheListsOrder()
    {
        QList<qint64> files;
        QStringList failed;
        for (int i = 0; i < 30; ++i) {
            const QString name = QString("f%1.php").arg(i, 2, 10, QChar('0'));
            // Every third file is gone, every fifth makes the search run away.
            files << AddFile(name, i % 5 == 4 ? "k=" + QByteArray(40, 'a') + "cb" : "k=aab");
            if (i % 3 == 1)
                QVERIFY(QFile::remove(m_dir->filePath(name)));
            if (i % 3 == 1)
                failed << "Cannot open file " + m_dir->filePath(name);
            else if (i % 5 == 4)
                failed << "The expression failed on " + m_dir->filePath(name)
                              + ": TRegExpr(exec): Search stopped at its limit";
        }
        OpenProject("(\\w+)=((a+)+b)");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        const QString head = QString("Extract Phrases could not take %1 files; the phrases of the others are stored:\n")
                                 .arg(failed.size());
        QVERIFY2(error.startsWith(head), qPrintable(error));
        QStringList named = error.mid(head.size()).split('\n');
        QCOMPARE(named.takeLast(), QString("... and %1 more").arg(failed.size() - 10));
        QCOMPARE(named.size(), 10);
        for (int i = 0; i < named.size(); ++i)
            QVERIFY2(named[i].startsWith(failed[i]), qPrintable(named[i] + " / " + failed[i]));
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(Rows(files[i]), i % 3 == 1 || i % 5 == 4 ? QStringList() : QStringList({"k|aab"}));
    }

    // Another client reading while a long extraction stores its rows sees each file's rows all
    // or none; the files done are committed in groups, so it sees them come, and it writes only
    // once the extraction is done (the parents checked stay there).
    void otherClientsSeeWholeFilesOnly()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("a server's client writes its rows one by one, in one transaction");
        const QList<qint64> files = AddLongFiles();
        OpenProject("(\\w+)=([^;]*);");
        TWatchingView watching(lexifold::test::StoreLocation(m_dir->filePath("extract.db")), kLongFileRows);
        watching.Expression = View().Expression;
        {
            const TAttachedView attached(*m_state, watching);
            QCOMPARE(ExtractPhrases(*m_state), files.size() * kLongFileRows);
        }
        QCOMPARE(watching.HalfFiles, QStringList());
        QCOMPARE(watching.Writable, 0);
        QVERIFY(watching.WholeSeen.size() >= files.size()); // a look at every file at least
        const auto some = [&](int whole) { return whole > 0 && whole < files.size(); };
        QVERIFY2(std::any_of(watching.WholeSeen.cbegin(), watching.WholeSeen.cend(), some),
                 "no group of files was committed before the end");
        watching.SetMessage(QString());
        QCOMPARE(watching.WholeSeen.last(), files.size());
        QCOMPARE(watching.Writable, 1);
    }

    void groupsOnlyWithAWriteAheadLog_data()
    {
        // clang-format off
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("groups");
        QTest::newRow("write-ahead log") << "wal" << true;
        QTest::newRow("rollback journal: each commit syncs") << "delete" << false;
        // clang-format on
    }
    // Groups cost a commit each: worth it only where a commit need not sync the file.
    void groupsOnlyWithAWriteAheadLog()
    {
        LEXIFOLD_SQLITE_ONLY("a file's journal");
        QFETCH(QString, journal);
        QFETCH(bool, groups);
        const QList<qint64> files = AddLongFiles();
        QSqlQuery mode(DM().Conn);
        QVERIFY(mode.exec("pragma journal_mode = " + journal) && mode.next());
        QCOMPARE(mode.value(0).toString(), journal);
        mode.finish();
        int commits = 0;
        sqlite3_commit_hook(
            SqliteHandle(DM().Conn), [](void *count) { return ++*static_cast<int *>(count), 0; }, &commits);
        OpenProject("(\\w+)=([^;]*);");
        QCOMPARE(ExtractPhrases(*m_state), files.size() * kLongFileRows);
        sqlite3_commit_hook(SqliteHandle(DM().Conn), nullptr, nullptr);
        QCOMPARE(commits > 1, groups);
        // Done means in the database file itself, as a checkpoint leaves it, not only in the log.
        sqlite3 *file = nullptr;
        const QByteArray uri = "file:" + m_dir->filePath("extract.db").toUtf8() + "?immutable=1";
        QCOMPARE(sqlite3_open_v2(uri.constData(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        sqlite3_stmt *count = nullptr;
        QCOMPARE(sqlite3_prepare_v2(file, "select count(*) from WordsList", -1, &count, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(count), SQLITE_ROW);
        const qint64 inFile = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(file);
        QCOMPARE(inFile, files.size() * kLongFileRows);
    }

    // A row refused after groups of files were committed: the command stops there with the
    // rows before it stored, as a command of one transaction keeps them.
    void refusedRowAfterCommittedGroupsKeepsTheRowsBeforeIt()
    {
        if (lexifold::test::OnPostgres())
            QSKIP("a server's client writes its rows one by one, in one transaction");
        const QList<qint64> files = AddLongFiles();
        const int refused = int(files.size()) - 3;
        lexifold::test::AddRefusingTrigger(DM().Conn, "Refuse", "insert", "WordsList",
                                           QString("new.Token = 'k7' and new.FileNameID = %1").arg(files[refused]),
                                           "refused by the test");
        OpenProject("(\\w+)=([^;]*);");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        QVERIFY2(error.endsWith(": refused by the test"), qPrintable(error));
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(Rows(files[i]).size(), i > refused ? 0 : i == refused ? 7 : kLongFileRows);
        QVERIFY(!DM().FBusy);
    }

    void connectionIsAsBeforeAfterGroups_data()
    {
        // clang-format off
        QTest::addColumn<bool>("refused");
        QTest::newRow("done") << false;
        QTest::newRow("a row refused after committed groups") << true;
        // clang-format on
    }
    // The window goes on with its connection after a command committed in groups, by an error
    // too: no transaction left open (other clients may write), its own checkpoints at commit as
    // it had them, triggers and keys on.
    void connectionIsAsBeforeAfterGroups()
    {
        LEXIFOLD_SQLITE_ONLY("a file's write-ahead log");
        QFETCH(bool, refused);
        const QList<qint64> files = AddLongFiles();
        if (refused)
            lexifold::test::AddRefusingTrigger(DM().Conn, "Refuse", "insert", "WordsList",
                                               QString("new.Token = 'k7' and new.FileNameID = %1").arg(files.last()),
                                               "refused by the test");
        sqlite3 *handle = SqliteHandle(DM().Conn);
        QVERIFY(QSqlQuery(DM().Conn).exec("pragma wal_autocheckpoint = 777"));
        int commits = 0;
        sqlite3_commit_hook(
            handle, [](void *count) { return ++*static_cast<int *>(count), 0; }, &commits);
        OpenProject("(\\w+)=([^;]*);");
        const QString error = ErrorOf([&] { ExtractPhrases(*m_state); });
        sqlite3_commit_hook(handle, nullptr, nullptr);
        QCOMPARE(error.endsWith(": refused by the test"), refused);
        QVERIFY(commits > 1);
        QCOMPARE(sqlite3_get_autocommit(handle), 1);
        QSqlQuery setting(DM().Conn);
        QVERIFY(setting.exec("pragma wal_autocheckpoint") && setting.next());
        QCOMPARE(setting.value(0).toInt(), 777);
        int triggers = -1;
        int keys = -1;
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, -1, &keys);
        QCOMPARE(triggers, 1);
        QCOMPARE(keys, 1);
    }

    void emptyFileListClearsTheSourceView()
    {
        OpenProject("(\\w+)=([^;]*);");
        View().Source = "left over";
        QCOMPARE(ExtractPhrases(*m_state), 0);
        QCOMPARE(View().Source, QString());
    }
};

QTEST_GUILESS_MAIN(tst_Extract)
#include "tst_extract.moc"
