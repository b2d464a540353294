#include "CliRunner.h"
#include "DebianPackage.h"
#include "TestSupport.h"
#include "commands/Progress.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// lexifold-cli on a real application's language files: Roundcube's, as Debian's roundcube-core
// package ships them (PHP arrays $labels['key'] = 'text';), several languages at once.
class tst_RealData : public QObject {
    Q_OBJECT

    using Result = lexifold::test::TCliResult;

    QTemporaryDir m_dir;
    QString m_localization; // the unpacked package's localization folder

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    Result Run(const QStringList &args) { return lexifold::test::RunCli(m_dir.path(), Path("real.db"), args); }
    QString Ok(const QStringList &args)
    {
        return lexifold::test::CliOutputOrFailed(m_dir.path(), Path("real.db"), args);
    }
    QString FileId(const QString &files, const QString &language, const QString &name)
    {
        for (const QString &line : files.split('\n'))
            if (line.contains("/" + language + "/\t" + name))
                return line.section('\t', 0, 0);
        return QStringLiteral("<no file>");
    }

private slots:
    void initTestCase()
    {
        m_localization = lexifold::test::FetchedPackage("roundcube-core") + "/usr/share/roundcube/program/localization";
        QVERIFY2(QFileInfo::exists(m_localization + "/en_US/labels.inc"), qPrintable(m_localization));
    }

    // stats against the store: each file's counts and the total, on 5,000 phrases and more in
    // every state.
    void statsMatchTheStore()
    {
        const QStringList languages{"en_US", "de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "nl_NL"};
        for (const QString &language : languages) {
            QVERIFY(QDir().mkpath(Path("src/" + language)));
            for (const char *name : {"labels.inc", "messages.inc"})
                QVERIFY(QFile::copy(m_localization + "/" + language + "/" + name, Path("src/" + language + "/" + name)));
        }
        // The library's first expression, PHP arrays with single quotes.
        QCOMPARE(Ok({"project", "add", "Roundcube", "--src", Path("src"), "--mask", "*.inc", "--expression", "1",
                     "--language", "de"}),
                 QString("1\n"));
        Ok({"scan", "Roundcube"});
        const int extracted = Ok({"extract", "Roundcube"}).trimmed().toInt();
        QVERIFY2(extracted >= 5000, qPrintable(QString::number(extracted)));

        // Every state: the German files as translated copies of the English ones, the French
        // labels copied from their source, a few by hand, to review.
        const QString files = Ok({"files", "Roundcube"});
        const QString enLabels = FileId(files, "en_US", "labels.inc");
        const QString enMessages = FileId(files, "en_US", "messages.inc");
        QVERIFY(
            Ok({"import-translations", "Roundcube", "--file", enLabels, m_localization + "/de_DE/labels.inc"}).toInt()
            > 500);
        QVERIFY(Ok({"import-translations", "Roundcube", "--file", enMessages, m_localization + "/de_DE/messages.inc"})
                    .toInt()
                > 100);
        QVERIFY(Ok({"fill-gaps", "Roundcube", "--file", FileId(files, "fr_FR", "labels.inc")}).toInt() > 500);
        QCOMPARE(Ok({"set-state", "needs-review", "1", "2", "3"}), QString("3\n"));

        const QJsonArray stats = QJsonDocument::fromJson(Ok({"stats", "Roundcube", "--json"}).toUtf8()).array();
        QCOMPARE(stats.size(), languages.size() * 2 + 1);

        // The same counts straight from the store, words counted by a pattern of their own.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "store");
        db.setDatabaseName(Path("real.db"));
        QVERIFY(db.open());
        QHash<QString, QList<qint64>> byFile; // file -> total, translated, review, untranslated, words
        QList<qint64> total(5, 0);
        QSqlQuery q(db);
        QVERIFY(q.exec("select FileNameID, State, SrcWord from WordsList where Obsolete = 0"));
        // Blanks beyond ASCII (a no-break space) part words too.
        const QRegularExpression word(QStringLiteral("\\S*[\\p{L}\\p{N}]\\S*"),
                                      QRegularExpression::UseUnicodePropertiesOption);
        while (q.next()) {
            QList<qint64> &counts = byFile[q.value(0).toString()];
            counts.resize(5);
            const int state = q.value(1).toInt();
            qint64 words = 0;
            if (state != 2)
                for (auto it = word.globalMatch(q.value(2).toString()); it.hasNext(); it.next())
                    ++words;
            const qint64 add[5] = {1, state == 2, state == 1, state == 0, words};
            for (int i = 0; i < 5; ++i) {
                counts[i] += add[i];
                total[i] += add[i];
            }
        }
        QVERIFY(total[0] >= 5000 && total[1] > 600 && total[2] > 500 && total[3] > 3000);
        const char *const keys[5] = {"phrases", "translated", "needs-review", "untranslated", "words-left"};
        for (const QJsonValue &value : stats) {
            const QJsonObject row = value.toObject();
            const QString file = row["file"].toString();
            const QList<qint64> expected = file == "total" ? total : byFile.value(file, QList<qint64>(5, 0));
            for (int i = 0; i < 5; ++i)
                QCOMPARE(row[keys[i]].toString().toLongLong(), expected[i]);
        }
        // One file on its own gives its own row and the same total.
        const QStringList one = Ok({"stats", "Roundcube", "--file", enLabels}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(one.size(), 3);
        QCOMPARE(one[1].section('\t', 2), one[2].section('\t', 2));
        QCOMPARE(one[1].section('\t', 2, 2).toLongLong(), byFile.value(enLabels).value(0));
        q.finish();
        db.close();
    }
};

QTEST_GUILESS_MAIN(tst_RealData)
#include "tst_realdata.moc"
