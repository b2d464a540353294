/*
 * Checks the interface language from the choice on the command line to the texts a user reads, in
 * this process and in lexifold-cli. The tests inside the process install a language and then look
 * at a menu text, at messages of the core or at the captions of a whole window. The installed
 * language is shared by the whole process, so cleanup() puts English back after each test and
 * tests that compare both languages read the English first. The command line tests start a
 * separate process and steer it by environment variables and --lang instead.
 */
#include "InterfaceLanguage.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "commands/ScanCommand.h"
#include "lexifoldcode.h"
#include "regex/ExprTranslator.h"
#include "scan/FileMask.h"
#include "text/ScriptFile.h"
#include "translate/LanguageTag.h"
#include "workbench/SubExprMap.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace lexifold;

// The interface language: chosen by --lang or the system's languages, German shipped.
class tst_Language : public QObject {
    Q_OBJECT

    static QString FileMenu() { return QCoreApplication::translate("lexifold::TfrmMain", "File"); }

private slots:
    // Qt Test calls this after every data row too, and also after a failed one, so German never
    // leaks into the next row.
    void cleanup() { InstallInterfaceLanguage(QStringLiteral("en")); }

    void languageOption_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("arguments");
        // Holds the language found or, for a faulty command line, the text of the error.
        QTest::addColumn<QString>("expected");
        // Without the option the result is an empty string and no error.
        QTest::newRow("absent") << QStringList{"lexifold", "--database", "x.db"} << QString();
        QTest::newRow("separate") << QStringList{"lexifold", "--lang", "de"} << "de";
        QTest::newRow("joined") << QStringList{"lexifold", "--database", "x.db", "--lang=de_AT"} << "de_AT";
        QTest::newRow("no value") << QStringList{"lexifold", "--lang"} << "--lang needs a language, e.g. --lang de";
        QTest::newRow("empty joined") << QStringList{"lexifold", "--lang="} << "--lang needs a language, e.g. --lang de";
        // The first argument is the program's name and is skipped. The same word in second place,
        // as in "no value", is the option and raises an error.
        QTest::newRow("program name is no option") << QStringList{"--lang"} << QString();
        // clang-format on
    }
    void languageOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QString got;
        const QString error = test::ErrorOf([&] { got = LanguageFromArguments(arguments); });
        // Compares the result if nothing was raised, otherwise the error. For --lang de that is
        // "de"; for a lone --lang it is the message, as got stays empty.
        QCOMPARE(error == QLatin1String("<no error>") ? got : error, expected);
    }

    void installsTheLanguage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("German") << "de" << "Datei";
        // A country without a translation of its own falls back to its language, here de_AT to de.
        QTest::newRow("German of a country") << "de_AT" << "Datei";
        QTest::newRow("BCP 47 spelling") << "de-CH" << "Datei";
        QTest::newRow("English") << "en" << "File";
        QTest::newRow("English of a country") << "en_GB" << "File";
        // clang-format on
    }
    void installsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, fileMenu);
        // Starting from German gives the English rows their meaning: "File" can only come back if
        // the German translation is really taken out.
        InstallInterfaceLanguage(QStringLiteral("de"));
        InstallInterfaceLanguage(language); // replaces German, or keeps it
        QCOMPARE(FileMenu(), fileMenu);
    }

    void refusesAnUntranslatedLanguage()
    {
        InstallInterfaceLanguage(QStringLiteral("de"));
        // The message itself is expected in German, since the refusal leaves the installed
        // language in force.
        QCOMPARE(test::ErrorOf([] { InstallInterfaceLanguage(QStringLiteral("xx")); }),
                 "--lang xx: keine Übersetzung in diese Sprache (übersetzt: de; Englisch braucht keine)");
        QCOMPARE(FileMenu(), "Datei"); // the language before stays
    }

    // What the core raises or reports reaches the user in the interface language.
    void coreMessagesInGerman_data()
    {
        // clang-format off
        QTest::addColumn<QString>("english");
        // The name of each row is also the key of its message in coreMessagesInGerman(), so a new
        // row needs an entry there under the same name.
        QTest::addColumn<QString>("german");
        QTest::newRow("language tag") << "\"!!\" is not a language tag: use a BCP 47 tag such as de, pt-BR or zh-Hant-TW" << "„!!“ ist kein Sprachkennzeichen: verwenden Sie ein BCP-47-Kennzeichen wie de, pt-BR oder zh-Hant-TW";
        QTest::newRow("code page") << "Unknown code page \"nope\"." << "Unbekannte Codepage „nope“.";
        QTest::newRow("missing file") << "Cannot open file /nonexistent/a.php" << "Datei /nonexistent/a.php kann nicht geöffnet werden";
        // One file and two folders cover the singular and the plural form in a single message.
        QTest::newRow("scan") << "Scan: 1 file and 2 folders added" << "Suche: 1 Datei und 2 Ordner hinzugefügt";
        QTest::newRow("file mask") << "'[a' is an invalid mask at (3)" << "'[a' ist eine ungültige Maske an (3)";
        QTest::newRow("expression editor") << "No \"]\" found for \"[\". Doubleclick here!" << "Kein „]“ zu „[“ gefunden. Hier doppelklicken!";
        QTest::newRow("expression engine") << "TRegExpr(comp): ParseReg Unmatched () (pos 2)" << "TRegExpr(comp): ParseReg () nicht gepaart (Pos. 2)";
        // clang-format on
    }
    void coreMessagesInGerman()
    {
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Holds functions, not finished texts, because a text is translated when it is made: each
        // function is called once per language. Errors are caught by ErrorOf(), reports come back
        // as plain return values.
        const std::map<QString, std::function<QString()>> messages{
            {"language tag", [] { return test::ErrorOf([] { CanonicalLanguageTag(QStringLiteral("!!")); }); }},
            {"code page", [] { return test::ErrorOf([] { ReadScriptFile(QStringLiteral("/a.php"), "nope"); }); }},
            {"missing file", [] { return test::ErrorOf([] { ReadScriptFile("/nonexistent/a.php", QString()); }); }},
            {"scan",
             [] {
                 return ScanMessage(TScanResult{1, 2, {}, {}});
             }},
            {"expression editor", [] { return SubExprDiagnostic(-2, false); }},
            {"file mask", [] { return test::ErrorOf([] { TFileMask("[a"); }); }},
            {"expression engine",
             [] { return test::ErrorOf([] { TExprTranslator::Translate(QStringLiteral("(a")); }); }},
        };
        // at() throws if a row has no entry of its name.
        const auto &message = messages.at(QString::fromLatin1(QTest::currentDataTag()));
        // Needs English in force at this point, which cleanup() restores between the rows.
        QCOMPARE(message(), english);
        InstallInterfaceLanguage(QStringLiteral("de"));
        QCOMPARE(message(), german);
    }

    void windowStartsInGerman()
    {
        // Installed before the window is built, so that the captions set during construction are
        // already German.
        InstallInterfaceLanguage(QStringLiteral("de"));
        // Declared before the window and therefore destroyed after it: the directory with the
        // database goes only once the window is gone.
        QTemporaryDir dir;
        TWindowState state;
        TfrmMain window(state, dir.filePath("language.db"));
        // No timeout should act on the window while its texts are read.
        window.Timer->stop();
        QStringList menus;
        for (const QAction *menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList{"Datei", "Aktionen", "Hilfe"}));
        QStringList pages;
        for (int i = 0; i < window.PageControl->count(); ++i)
            pages.append(window.PageControl->tabText(i));
        QCOMPARE(pages, (QStringList{"Projekte", "Phrasenextraktion", "Hauptseite"}));
        QVERIFY2(window.windowTitle().startsWith(QStringLiteral("Lexifold Version ")), qPrintable(window.windowTitle()));
    }

    // Every caption of the window differs between English and German, but for the few that
    // are the same in both languages: a caption without tr() or without a translation shows.
    void windowHasNoEnglishLeftInGerman()
    {
        QTemporaryDir dir;
        // Has to be read before German is installed. Each window gets a database file of its own,
        // so the second does not start with what the first left behind.
        const QStringList english = WindowTexts(dir.filePath("english.db"));
        InstallInterfaceLanguage(QStringLiteral("de"));
        const QStringList german = WindowTexts(dir.filePath("german.db"));
        // The lists are compared by position, which only works if both windows yield the same
        // number of captions. A failure ends the test here, before german[i] could run past the
        // end.
        QCOMPARE(german.size(), english.size());
        // Captions that are rightly equal in both languages; a new one of that kind has to be
        // added here.
        const QStringList sameInBoth{"ID", "Token", "Token:", "..."};
        // Gathers all findings so that one run names every missing translation.
        QStringList untranslated;
        for (qsizetype i = 0; i < english.size(); ++i)
            if (german[i] == english[i] && !sameInBoth.contains(english[i]))
                untranslated.append(english[i]);
        // A new caption needs tr() and its German in translations/lexifold_de.ts (cmake --build
        // build --target update_translations adds it there for Qt Linguist or a text editor).
        QVERIFY2(untranslated.isEmpty(), qPrintable(QStringLiteral("untranslated: ") + untranslated.join(u'|')));
    }

    // lexifold-cli speaks the system's language unless --lang says otherwise.
    void commandLineFollowsTheSystemLanguage_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // --database without a value is a quick way to a translated message: the program stops
        // with a usage error and needs no database.
        const QString german = "lexifold-cli: --database braucht einen Dateinamen\n";
        const QString english = "lexifold-cli: --database needs a file name\n";
        QTest::newRow("LANGUAGE") << QStringList{"LANGUAGE=de"} << QStringList{"--database"} << german;
        QTest::newRow("LANG") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"--database"} << german;
        // There is no French translation, so the search goes on to the next language in the list,
        // German.
        QTest::newRow("first translated of several") << QStringList{"LANGUAGE=fr:de"} << QStringList{"--database"} << german;
        // English needs no translation but still counts as a match, so the German after it is not
        // reached.
        QTest::newRow("English before German") << QStringList{"LANGUAGE=en:de"} << QStringList{"--database"} << english;
        QTest::newRow("C locale") << QStringList{"LANG=C"} << QStringList{"--database"} << english;
        QTest::newRow("--lang over the system") << QStringList{"LANGUAGE=de"} << QStringList{"--lang", "en", "--database"} << english;
        QTest::newRow("--lang= over the system") << QStringList{"LANG=C"} << QStringList{"--lang=de", "--database"} << german;
        // clang-format on
    }
    void commandLineFollowsTheSystemLanguage()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Clears the language settings of the machine that runs the test. An inherited LC_ALL, for
        // instance, would otherwise outrank the LANG of a row.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            env.remove(QString::fromLatin1(name));
        // Splits at the first equals sign only: "LANG=de_DE.UTF-8" becomes the name LANG and the
        // value de_DE.UTF-8.
        for (const QString &variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess cli;
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(LEXIFOLD_CLI), arguments);
        // Also false if the program cannot be started, not only after 30 seconds.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        // The whole of standard error is compared, so any further output there fails the row.
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), message);
    }

    // Every line of a command's help reads differently in German, but for names and the
    // command line itself: a help text without tr(), or without its German, shows.
    void commandHelpHasNoEnglishLeftInGerman()
    {
        QStringList commands;
        const QStringList programHelp = Cli({"--lang", "en", "--help"}).split(u'\n');
        // The command list starts below "Commands:" and ends at the first empty line. Reading it
        // from the program's help brings new commands into the test by themselves.
        for (const QString &line : programHelp.mid(programHelp.indexOf("Commands:") + 1)) {
            if (line.isEmpty())
                break;
            // Two spaces part the command from its description, while the single space inside
            // "project add" is kept.
            commands.append(line.trimmed().section(QStringLiteral("  "), 0, 0));
        }
        // Guards against a list that was not recognised: with no commands the loop below would
        // check nothing and pass.
        QVERIFY(commands.contains("project add"));
        QStringList untranslated;
        for (const QString &command : std::as_const(commands)) {
            // "project add" has to reach the program as two arguments.
            const QStringList words = command.split(u' ');
            const QStringList german = Cli(QStringList{"--lang", "de"} + words + QStringList{"--help"}).split(u'\n');
            for (const QString &line : Cli(QStringList{"--lang", "en"} + words + QStringList{"--help"}).split(u'\n')) {
                // An option or argument name alone on its line, or with a description that
                // goes on below it, is a name.
                const bool name = QRegularExpression(QStringLiteral("^\\s*(-[-\\w]+( <[-A-Z]+>)?|[-A-Z.]+)\\s*$"))
                                      .match(line)
                                      .hasMatch();
                // Prose has a space between its words and two small letters in a row. "--database
                // <FILE>" meets both conditions as well, which is why names are recognised
                // separately above.
                const bool prose = line.trimmed().contains(u' ')
                                   && line.contains(QRegularExpression(QStringLiteral("[a-z]{2}")));
                // The English line is looked for anywhere in the German help, since translated
                // text may wrap differently and shift the lines. Only an exact match, indentation
                // included, counts as untranslated.
                if (prose && !name && german.contains(line))
                    untranslated.append(command + ": " + line.trimmed());
            }
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(QStringLiteral("untranslated: ") + untranslated.join(u'|')));
    }

private:
    // Runs lexifold-cli and returns its standard output, without looking at the exit code. The
    // callers pass --lang, so the language of the system has no influence. If the program does not
    // start, the result is empty.
    static QString Cli(const QStringList &arguments)
    {
        QProcess cli;
        cli.start(QStringLiteral(LEXIFOLD_CLI), arguments);
        cli.waitForFinished(30000);
        return QString::fromUtf8(cli.readAllStandardOutput());
    }

    // The captions of a new window in the order its widgets were made: labels, buttons, group
    // titles, tool tips, menu entries, page tabs and grid headers. Texts without letters
    // (the navigator's symbols) are left out.
    static QStringList WindowTexts(const QString &database)
    {
        // The window is built in whatever language is installed at the time of the call, so the
        // caller chooses the language beforehand.
        TWindowState state;
        TfrmMain window(state, database);
        window.Timer->stop();
        QStringList texts;
        // \p{L} matches letters of any script, umlauts included. Empty texts are dropped here too,
        // so the code below can pass on every property unchecked.
        const auto add = [&texts](const QString &text) {
            if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                texts.append(text);
        };
        // The checks are independent of each other, as one widget may contribute several texts,
        // such as a button with a caption and a tool tip.
        for (const QWidget *widget : window.findChildren<QWidget *>()) {
            add(widget->toolTip());
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                add(label->text());
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                add(button->text());
            if (const auto *group = qobject_cast<const QGroupBox *>(widget))
                add(group->title());
            // The tab captions belong to the QTabWidget and are not the text of any page widget,
            // so they are asked for by index.
            if (const auto *tabs = qobject_cast<const QTabWidget *>(widget))
                for (int i = 0; i < tabs->count(); ++i)
                    add(tabs->tabText(i));
            // A view without a model has no headers to read. The headers come from the model, so
            // an empty table yields them as well.
            if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model())
                for (int column = 0; column < view->model()->columnCount(); ++column)
                    add(view->model()->headerData(column, Qt::Horizontal).toString());
        }
        // Actions are no widgets, so the loop above does not meet them. Separators have no text
        // and fall out in add().
        for (const QAction *action : window.findChildren<QAction *>())
            add(action->text());
        return texts;
    }
};

// Supplies main() with the QApplication that the window tests need. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(tst_Language)
#include "tst_language.moc"
