#include "CliRunner.h"
#include "DebianPackage.h"
#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Translations with quotes, backslashes and line breaks on real files: Roundcube's PHP language
// files (Debian's roundcube-core) and MediaWiki's JSON messages (Debian's mediawiki). Every file
// lexifold-cli writes is read by PHP's own linter or a JSON parser; a file that would not read
// is refused; escaped for the file, everything is written; the identity run stays byte-exact.
class tst_ReadBackReal : public QObject {
    Q_OBJECT

    using Result = lexifold::test::TCliResult;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_roundcube;
    QString m_mediawiki;

    QString Path(const QString &name) const { return m_dir->filePath(name); }
    Result Run(const QStringList &args) { return lexifold::test::RunCli(m_dir->path(), Path("real.db"), args); }
    QString Ok(const QStringList &args)
    {
        return lexifold::test::CliOutputOrFailed(m_dir->path(), Path("real.db"), args);
    }
    // Gives every seventh phrase of a project a translation with a character its strings must
    // escape ("{source}" stands for the source text), the others a plain one; all translated.
    void Translate(const QStringList &tricky)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "store");
        db.setDatabaseName(Path("real.db"));
        QVERIFY(db.open());
        QSqlQuery select(db);
        QVERIFY(select.exec("select id, SrcWord from WordsList order by id"));
        QList<std::pair<qint64, QString>> rows;
        while (select.next())
            rows.append({select.value(0).toLongLong(), select.value(1).toString()});
        QVERIFY(db.transaction());
        QSqlQuery update(db);
        QVERIFY(update.prepare("update WordsList set DstWord=?, State=2 where id=?"));
        for (const auto &[id, source] : rows) {
            update.addBindValue(id % 7 == 0 ? QString(tricky[(id / 7) % tricky.size()]).replace("{source}", source)
                                            : "Ü " + source);
            update.addBindValue(id);
            QVERIFY(update.exec());
        }
        QVERIFY(db.commit());
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("store");
    }
    // Escape for the file, through set-translation --escape, wherever a translation does not fit.
    int EscapeWhatDoesNotFit(const QString &project)
    {
        const QJsonArray phrases = QJsonDocument::fromJson(Ok({"phrases", project, "--json"}).toUtf8()).array();
        int escaped = 0;
        for (const QJsonValue &value : phrases) {
            const QJsonObject phrase = value.toObject();
            if (phrase["fits"].toString() != "no")
                continue;
            const Result r = Run(
                {"set-translation", phrase["id"].toString(), phrase["translation"].toString(), "--escape"});
            if (r.status != 0 || !r.err.isEmpty())
                qWarning("escaping phrase %s: %s", qPrintable(phrase["id"].toString()), qPrintable(r.err));
            escaped += r.status == 0 && r.err.isEmpty() ? 1 : 0;
        }
        return escaped;
    }
    static QString PhpLint(const QString &path)
    {
        QProcess php;
        php.start(QStandardPaths::findExecutable("php"), {"-l", path});
        if (!php.waitForFinished(60000))
            return QStringLiteral("php -l timed out");
        return php.exitCode() == 0 ? QString()
                                   : QString::fromUtf8(php.readAllStandardOutput() + php.readAllStandardError());
    }
    static QStringList Files(const QString &folder)
    {
        QStringList files;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            files << info.fileName();
        return files;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("php").isEmpty())
            QFAIL("php not found: install php-cli (it is in setup.sh's packages)");
        m_roundcube = lexifold::test::FetchedPackage("roundcube-core")
                      + "/usr/share/roundcube/program/localization/en_US";
        m_mediawiki = lexifold::test::FetchedPackage("mediawiki") + "/usr/share/mediawiki/languages/i18n/exif/en.json";
        QVERIFY(QFileInfo::exists(m_roundcube + "/labels.inc"));
        QVERIFY(QFileInfo::exists(m_mediawiki));
    }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void phpFilesLintOrAreRefused()
    {
        QVERIFY(QDir().mkpath(Path("src")));
        for (const char *name : {"labels.inc", "messages.inc"})
            QVERIFY(QFile::copy(m_roundcube + "/" + name, Path("src/") + name));
        // The library's first expression: PHP arrays with single quotes, escaped with a backslash.
        Ok({"project", "add", "Roundcube", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.inc",
            "--expression", "1"});
        Ok({"scan", "Roundcube"});
        QVERIFY(Ok({"extract", "Roundcube"}).toInt() > 500);

        // Nothing translated: byte for byte the source.
        QCOMPARE(Run({"translate", "Roundcube", "--save"}).status, 0);
        for (const char *name : {"labels.inc", "messages.inc"})
            QVERIFY2(lexifold::test::ReadFile(Path("dst/") + name) == lexifold::test::ReadFile(Path("src/") + name),
                     name);
        QVERIFY(QDir(Path("dst")).removeRecursively());

        Translate({"L'apostrophe {source}", "C:\\ {source}", "line\nbreak {source}", "it\\'s escaped {source}",
                   "{source} C:\\"});
        const Result first = Run({"translate", "Roundcube", "--save"});
        QCOMPARE(first.status, 2);
        QVERIFY2(first.err.contains("was not written") && first.err.contains("token \""),
                 qPrintable(first.err.left(2000)));
        // Whatever was written reads as PHP.
        for (const QString &name : Files(Path("dst")))
            QCOMPARE(PhpLint(Path("dst/") + name), QString());
        QVERIFY(Files(Path("dst")).size() < 2);

        QVERIFY(EscapeWhatDoesNotFit("Roundcube") > 0);
        const Result second = Run({"translate", "Roundcube", "--save"});
        QVERIFY2(second.status == 0, qPrintable(second.err.left(2000)));
        QCOMPARE(Files(Path("dst")), QStringList({"labels.inc", "messages.inc"}));
        for (const QString &name : Files(Path("dst")))
            QCOMPARE(PhpLint(Path("dst/") + name), QString());
        // PHP reads the escaped translation as it was typed.
        const QString labels = QString::fromUtf8(lexifold::test::ReadFile(Path("dst/labels.inc")));
        QVERIFY(labels.contains("L\\'apostrophe "));
        // Other checks may still find problems (the line breaks); none is "does not fit".
        const Result checked = Run({"check", "Roundcube", "--json"});
        QVERIFY2(checked.status == 0 || checked.status == 1, qPrintable(checked.err));
        QVERIFY(checked.out.startsWith("["));
        QVERIFY(!checked.out.contains("\"does not fit\""));
    }

    void jsonParsesOrIsRefused()
    {
        QVERIFY(QDir().mkpath(Path("src")));
        QVERIFY(QFile::copy(m_mediawiki, Path("src/en.json")));
        // The library's fifth expression: JSON strings, with JSON's escapes.
        Ok({"project", "add", "Wiki", "--src", Path("src"), "--dst", Path("dst"), "--mask", "*.json", "--expression",
            "5"});
        Ok({"scan", "Wiki"});
        QVERIFY(Ok({"extract", "Wiki"}).toInt() > 300);

        QCOMPARE(Run({"translate", "Wiki", "--save"}).status, 0);
        QCOMPARE(lexifold::test::ReadFile(Path("dst/en.json")), lexifold::test::ReadFile(Path("src/en.json")));
        QVERIFY(QFile::remove(Path("dst/en.json")));

        Translate({"Der \"Nutzer\" {source}", "line\nbreak {source}", "tab\there {source}", "back\\slash {source}",
                   "already \\\"escaped\\\" {source}"});
        const Result first = Run({"translate", "Wiki", "--save"});
        QCOMPARE(first.status, 2);
        QVERIFY2(first.err.contains("en.json was not written"), qPrintable(first.err.left(2000)));
        QCOMPARE(Files(Path("dst")), QStringList());

        QVERIFY(EscapeWhatDoesNotFit("Wiki") > 0);
        const Result second = Run({"translate", "Wiki", "--save"});
        QVERIFY2(second.status == 0, qPrintable(second.err.left(2000)));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(lexifold::test::ReadFile(Path("dst/en.json")), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        // The parser reads back what was typed: the quotes, the line break, the tab.
        int typed = 0;
        const QJsonObject messages = document.object();
        for (auto it = messages.begin(); it != messages.end(); ++it) {
            const QString value = it.value().toString();
            typed += value.startsWith("Der \"Nutzer\" ") || value.startsWith("line\nbreak ")
                             || value.startsWith("tab\there ")
                         ? 1
                         : 0;
        }
        QVERIFY(typed > 10);
    }
};

QTEST_GUILESS_MAIN(tst_ReadBackReal)
#include "tst_readbackreal.moc"
