/*
 * Runs the program's translation checks on pairs of source and translation and compares the
 * wording of what they report. A data table pins down each check by itself, going through one
 * helper that turns "no problem" into an empty string. The last test then writes a set of phrases
 * to a PO file, runs the external pofilter on it, reads the flags back from its output and
 * compares them, row by row, with what the checks say about the same phrases. That test needs
 * pofilter installed and works in a temporary directory; the others need nothing outside the
 * program.
 */
#include "checks/Check.h"
#include "exchange/PoFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;

namespace {

// The problem one check finds with a source and a translation; "" when it finds none.
QString Problem(const char *check, const QString &source, const QString &translation, std::optional<bool> fits = {},
                bool meantAsIs = false)
{
    // A misspelt check name ends the whole run here, because a helper that returns a value cannot
    // use QVERIFY, and a quiet empty result would pass for "no problem".
    const TCheck *found = FindCheck(QLatin1String(check));
    if (!found)
        qFatal("no check %s", check);
    // The fields are filled by position, so their order has to follow the phrase type the checks
    // take. An unset fits means the fit was not tried.
    const QString detail = found->Problem({QStringLiteral("t"), source, translation, fits, meantAsIs});
    // A check reports "no problem" with a null string, which agreesWithPofilter tests with
    // isNull(). Here it becomes the empty text that the detail columns hold for a clean row.
    return detail.isNull() ? QStringLiteral("") : detail;
}

// The checks whose problems pofilter's tests also look for, by the name of the pofilter test.
const QHash<QString, QString> kPofilterTests{{"printf", "placeholders"},        {"xmltags", "tags"},
                                             {"startwhitespace", "whitespace"}, {"endwhitespace", "whitespace"},
                                             {"newlines", "whitespace"},        {"endpunc", "end punctuation"},
                                             {"untranslated", "untranslated"}};

} // namespace

// Qt Test runs the private slots as tests and calls the slot named like a test plus "_data" first
// to fill its table. Renaming one slot of such a pair without the other leaves the test without
// its rows. AddColumns stays outside the slots so that it isn't run as a test.
class tst_Checks : public QObject {
    Q_OBJECT

    void AddColumns()
    {
        // Columns have to exist before the first newRow, and the values streamed into a row follow
        // this order. The names and types must match the QFETCH calls in the test slots, which
        // look columns up by name at run time.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("detail");
    }

private slots:
    void table()
    {
        // The lists are compared in order, so adding, renaming or moving a check means changing
        // the expected list too.
        QStringList names;
        for (const auto &check : Checks())
            names << check->Name();
        QCOMPARE(names, QStringList({"does not fit", "placeholders", "tags", "whitespace", "end punctuation",
                                     "untranslated", "length"}));
        // An unknown name has to give null, since the guard in Problem relies on it.
        QVERIFY(!FindCheck("spelling"));
    }

    void doesNotFit_data()
    {
        // clang-format off
        QTest::addColumn<int>("fits"); // -1: could not be tried
        // This table has its own two columns instead of AddColumns, because the phrase is the same
        // in each row and only the outcome of the fit varies.
        QTest::addColumn<QString>("detail");
        QTest::newRow("fits") << 1 << "";
        QTest::newRow("does not") << 0 << "the file would not read back the translation as its phrase";
        QTest::newRow("not tried") << -1 << "";
        // clang-format on
    }
    void doesNotFit()
    {
        // The number becomes an optional bool: -1 gives no value, 0 gives false and 1 gives true.
        // Only false is expected to be a problem; a fit that was not tried must stay silent.
        QFETCH(int, fits);
        QFETCH(QString, detail);
        QCOMPARE(Problem("does not fit", "User", "L'utilisateur",
                         fits < 0 ? std::nullopt : std::optional<bool>(fits == 1)),
                 detail);
    }

    void placeholders_data()
    {
        // clang-format off
        AddColumns();
        QTest::newRow("same") << "Hello %s, %d new"
                              << "Hallo %s, %d neu"
                              << "";
        // Just the lost placeholder is named; %d, which is still there, is not mentioned.
        QTest::newRow("printf missing") << "Hello %s, %d new"
                                        << "Hallo, %d neu"
                                        << "missing %s";
        QTest::newRow("printf added") << "Hello"
                                      << "Hallo %s"
                                      << "added %s";
        // A changed conversion counts as one lost and one added, with the missing part first and
        // "; " between the two.
        QTest::newRow("printf changed") << "%d files"
                                        << "%s Dateien"
                                        << "missing %d; added %s";
        // Plain printf conversions take their arguments by position, so swapping them would feed
        // the number to %s. The message lists the placeholders in the order of the source.
        QTest::newRow("printf order") << "%s of %d"
                                      << "%d von %s"
                                      << "%s %d in another order";
        // Numbered conversions name their argument themselves, so they may move freely; the braces
        // row below expects the same for {0} and {1}.
        QTest::newRow("positional order free") << "%1$s of %2$s"
                                               << "%2$s von %1$s"
                                               << "";
        QTest::newRow("width and precision") << "%5.2f EUR"
                                             << "%5.2f €"
                                             << "";
        // In "100 % sicher" the "% s" could be read as a conversion with a blank flag. The
        // expected text has only the missing %%, so it must not be reported as an added
        // placeholder as well.
        QTest::newRow("percent sign") << "100%% sure"
                                      << "100 % sicher"
                                      << "missing %%";
        QTest::newRow("braces numbered") << "{0} of {1}"
                                         << "{1} von {0}"
                                         << "";
        QTest::newRow("braces named missing") << "Hello {name}"
                                              << "Hallo"
                                              << "missing {name}";
        QTest::newRow("colon name") << "The :attribute is required"
                                    << "Das Feld ist Pflicht"
                                    << "missing :attribute";
        // A colon followed by a blank or a slash is prose or part of an address, not a name like
        // :attribute.
        QTest::newRow("colon in prose") << "Note: see http://x"
                                        << "Hinweis: siehe http://x"
                                        << "";
        // "%u" at the start of %user% would be a printf conversion by itself. The detail has to
        // show the whole name between the percent signs, for the lost one and for the added one.
        QTest::newRow("percent name") << "Welcome %user%"
                                      << "Willkommen %usr%"
                                      << "missing %user%; added %usr%";
        QTest::newRow("dollar number") << "$1 deleted"
                                       << "gelöscht"
                                       << "missing $1";
        // An empty translation is left to the "untranslated" check, so that one empty phrase isn't
        // reported several times over.
        QTest::newRow("blank translation") << "%s"
                                           << ""
                                           << "";
        // clang-format on
    }
    void placeholders()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QCOMPARE(Problem("placeholders", source, translation), detail);
    }

    void tags_data()
    {
        // clang-format off
        AddColumns();
        QTest::newRow("same") << "Click <b>here</b>"
                              << "Klicken Sie <b>hier</b>"
                              << "";
        // Opening and closing tags are counted apart: <b> is still there, so only </b> is missing.
        QTest::newRow("closing lost") << "Click <b>here</b>"
                                      << "Klicken Sie <b>hier"
                                      << "missing </b>";
        // Attribute values such as a title may be translated, so a tag with a different title
        // still counts as the same one.
        QTest::newRow("attributes translated") << "<a href=\"x\" title=\"Home\">Home</a>"
                                               << "<a href=\"x\" title=\"Start\">Start</a>"
                                               << "";
        // Unlike plain printf conversions, tags may change places, because word order differs
        // between languages.
        QTest::newRow("order may change") << "<b>bold</b> and <i>it</i>"
                                          << "<i>it</i> und <b>fett</b>"
                                          << "";
        QTest::newRow("empty tag spelt two ways") << "x<br/>y"
                                                  << "x<br />y"
                                                  << "";
        QTest::newRow("letter case") << "<B>x</B>"
                                     << "<b>x</b>"
                                     << "";
        // A bare "&" is no entity, so it doesn't stand in for the lost &amp;.
        QTest::newRow("entity lost") << "R &amp; D"
                                     << "R & D"
                                     << "missing &amp;";
        QTest::newRow("entity added") << "a - b"
                                      << "a &ndash; b"
                                      << "added &ndash;";
        // The "<" has a blank after it, so "< b, c >" must not be taken for a tag that the
        // translation added.
        QTest::newRow("less than in prose") << "a < b"
                                            << "a < b, c > d"
                                            << "";
        // clang-format on
    }
    void tags()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QCOMPARE(Problem("tags", source, translation), detail);
    }

    void whitespace_data()
    {
        // clang-format off
        AddColumns();
        QTest::newRow("same") << " a b "
                              << " x y "
                              << "";
        QTest::newRow("leading") << " leading"
                                 << "leading"
                                 << "leading blanks differ";
        QTest::newRow("trailing") << "trailing "
                                  << "trailing"
                                  << "trailing blanks differ";
        // Both ends have one blank character, but a tab is not a space: the characters are
        // compared, not just their number.
        QTest::newRow("trailing tab for blank") << "a "
                                                << "a\t"
                                                << "trailing blanks differ";
        // The count in the translation comes first, then the one in the source: 0 for 1.
        QTest::newRow("line break lost") << "line\none"
                                         << "line one"
                                         << "0 line breaks for 1";
        // The source has two control characters and the translation one, yet both are a single
        // line break, so the counts are 1 and 1.
        QTest::newRow("CR LF counts once") << "a\r\nb"
                                           << "x\ny"
                                           << "";
        // The C++ literal holds a backslash and the letter n, not a real line break. Such escapes
        // are counted apart from real breaks and have their own message.
        QTest::newRow("escaped line break lost") << "a\\nb"
                                                 << "a b"
                                                 << "0 escaped line breaks (\\n) for 1";
        // The text here is a, two backslashes, n, b. The first backslash escapes the second, which
        // leaves a plain n, so the source has no line break to lose.
        QTest::newRow("escaped backslash is no break") << "a\\\\nb"
                                                       << "a b"
                                                       << "";
        // The leading blank is missing, but an empty translation isn't reported here either.
        QTest::newRow("blank translation") << " a"
                                           << ""
                                           << "";
        // clang-format on
    }
    void whitespace()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QCOMPARE(Problem("whitespace", source, translation), detail);
    }

    void endPunctuation_data()
    {
        // clang-format off
        AddColumns();
        QTest::newRow("both") << "Done."
                              << "Fertig."
                              << "";
        QTest::newRow("lost") << "Done."
                              << "Fertig"
                              << "the source ends in \".\", the translation does not";
        QTest::newRow("added") << "Done"
                               << "Fertig!"
                               << "the translation ends in \"!\", the source does not";
        // What counts is whether both texts end in a mark, not which mark it is. The pofilter
        // comparison has this same pair as a row where the two tools differ.
        QTest::newRow("another mark") << "Done."
                                      << "Fertig!"
                                      << "";
        QTest::newRow("colon lost") << "Name:"
                                    << "Name"
                                    << "the source ends in \":\", the translation does not";
        QTest::newRow("ellipsis for dots") << "Save as..."
                                           << "Speichern unter…"
                                           << "";
        // French puts a blank before the question mark; the mark is still the last character, so
        // nothing is missing.
        QTest::newRow("blank before the mark") << "Really?"
                                               << "Vraiment ?"
                                               << "";
        // The full stop of Chinese and Japanese counts as an end mark, so the pair is not reported
        // as a lost ".".
        QTest::newRow("ideographic full stop") << "Done."
                                               << "完了。"
                                               << "";
        QTest::newRow("neither") << "Open"
                                 << "Öffnen"
                                 << "";
        // clang-format on
    }
    void endPunctuation()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QCOMPARE(Problem("end punctuation", source, translation), detail);
    }

    void untranslated_data()
    {
        // clang-format off
        AddColumns();
        // A fourth column after the shared three, so each row below streams one more value.
        QTest::addColumn<bool>("meantAsIs");
        QTest::newRow("translated") << "Open"
                                    << "Öffnen"
                                    << "" << false;
        QTest::newRow("empty") << "Open"
                               << ""
                               << "no translation" << false;
        // A translation of blanks and tabs alone counts as none at all, with the same message as
        // an empty one.
        QTest::newRow("blanks only") << "Open"
                                     << " \t"
                                     << "no translation" << false;
        QTest::newRow("same as source") << "Open"
                                        << "Open"
                                        << "the translation is the source text" << false;
        // The "d" of %d is a letter, but it belongs to a placeholder. With the placeholders set
        // aside nothing is left to translate, so the copy is fine.
        QTest::newRow("same, no letters") << "%d / %d"
                                          << "%d / %d"
                                          << "" << false;
        QTest::newRow("same, meant so") << "Lexifold"
                                        << "Lexifold"
                                        << "" << true;
        // With the flag set, a blank kept as a blank is accepted, although a translation of blanks
        // alone is otherwise "no translation".
        QTest::newRow("blank, meant so") << " "
                                         << " "
                                         << "" << true;
        // clang-format on
    }
    void untranslated()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QFETCH(bool, meantAsIs);
        // The unset fits is passed only to reach the last argument.
        QCOMPARE(Problem("untranslated", source, translation, std::nullopt, meantAsIs), detail);
    }

    void length_data()
    {
        // clang-format off
        AddColumns();
        QTest::newRow("close") << "Save the file"
                               << "Datei speichern"
                               << "";
        // The limit is three times the source: 10 characters allow up to 30, and 38 is over it.
        QTest::newRow("much longer") << "Save files"
                                     << "Speichern Sie bitte alle Dateien jetzt"
                                     << "38 characters for a source of 10";
        // The limit works the other way too: a third of 22 is a little over 7, and 2 is below it.
        QTest::newRow("much shorter") << "Save all the files now"
                                      << "Ok"
                                      << "2 characters for a source of 22";
        // 23 characters for 4 is nearly six times as long but not reported, as short words often
        // grow a lot in translation. The row above with a source of 10 is already measured.
        QTest::newRow("short source") << "Save"
                                      << "Speichern Sie die Datei"
                                      << "";
        // Exactly 30 for 10 sits on the limit and passes; only more than three times is too long.
        QTest::newRow("three times is allowed") << "0123456789" << QString(30, u'x') << "";
        // clang-format on
    }
    void length()
    {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, detail);
        QCOMPARE(Problem("length", source, translation), detail);
    }

    // The same phrases, exported to PO and given to pofilter's tests, are flagged by the checks
    // that look for the same problems; where the two disagree, the row says why.
    void agreesWithPofilter()
    {
        // One phrase with the expected result of both tools. The sets in ours and pofilter are
        // written down separately, so a change in either tool shows up as a failure of its own.
        struct TRow {
            QString source, translation;
            QStringList ours;     // the checks that flag the row (of those pofilter also has)
            QStringList pofilter; // the pofilter tests that flag it
            QString why;          // empty: pofilter's tests map onto exactly our checks
        };
        // A row's place in this list becomes its msgctxt and the key for finding its flags again,
        // so rows can be added anywhere without numbering them by hand.
        const QList<TRow> rows = {
            {"Hello %s, you have %d messages", "Hallo %s, Sie haben %d Nachrichten", {}, {}, {}},
            {"Hello %s, you have %d messages", "Hallo, Sie haben %d Nachrichten", {"placeholders"}, {"printf"}, {}},
            {"%1$s of %2$s", "%2$s von %1$s", {}, {}, {}},
            {"%s of %d", "%d von %s", {"placeholders"}, {"printf"}, {}},
            {"100%% sure", "100 % sicher", {"placeholders"}, {}, "pofilter does not count %% as a placeholder"},
            {"Hello {name}", "Hallo", {"placeholders"}, {}, "{name} is no printf conversion"},
            {"Click <b>here</b>", "Klicken Sie <b>hier", {"tags"}, {"xmltags"}, {}},
            {"<a href=\"x\" title=\"Home\">Home</a>", "<a href=\"x\" title=\"Start\">Start</a>", {}, {}, {}},
            {"<b>bold</b> and <i>it</i>",
             "<i>it</i> und <b>fett</b>",
             {},
             {"xmltags"},
             "tags may change places in a translation"},
            {"x<br/>y", "x<br />y", {}, {}, {}},
            {"R &amp; D", "R & D", {"tags"}, {}, "entities are markup too; xmltags looks at tags only"},
            {" leading", "leading", {"whitespace"}, {"startwhitespace"}, {}},
            {"trailing ", "trailing", {"whitespace"}, {"endwhitespace"}, {}},
            {"line\none", "line one", {"whitespace"}, {"newlines"}, {}},
            {"a\\nb", "a b", {"whitespace"}, {}, "an escaped \\n in a script is a line break too"},
            {"Done.", "Fertig", {"end punctuation"}, {"endpunc"}, {}},
            {"Done", "Fertig!", {"end punctuation"}, {"endpunc"}, {}},
            {"Name:", "Name", {"end punctuation"}, {"endpunc"}, {}},
            {"Done.", "Fertig!", {}, {"endpunc"}, "another end mark is no missing one"},
            {"Save as...", "Speichern unter…", {}, {"endpunc"}, "an ellipsis for three dots"},
            {"Really?", "Vraiment ?", {}, {"endpunc"}, "a blank before the mark, as French writes it"},
            {"Open", "", {"untranslated"}, {"untranslated"}, {}},
            {"Open",
             "Open",
             {"untranslated"},
             {},
             "a copy of the source is untranslated here; pofilter calls it unchanged"},
            {"Open the file", "Datei öffnen", {}, {}, {}},
        };
        // A missing pofilter is a failure and not a skip, so the comparison can't drop out
        // unnoticed.
        const QString pofilter = QStandardPaths::findExecutable("pofilter");
        if (pofilter.isEmpty())
            QFAIL("pofilter not found: install translate-toolkit (it is in setup.sh's packages)");
        QTemporaryDir dir;
        // Exported as lexifold-cli export-po writes them; the token, the row's number, is msgctxt.
        TExchangeUnits units;
        // Each row is exported as translated, even the one whose translation is empty.
        for (int i = 0; i < rows.size(); ++i)
            units.append({0,
                          "f.php",
                          QString::number(i),
                          rows[i].source,
                          rows[i].translation,
                          TPhraseState::Translated,
                          false,
                          {}});
        // The file has to be closed before pofilter starts, or part of the text could still sit in
        // the write buffer.
        QFile in(dir.filePath("in.po"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(WritePo(units, {"checks", "de"}));
        in.close();
        QStringList args;
        // Only the tests in the map are switched on, so other findings, such as "unchanged" for a
        // copied source, don't turn up in the output. The order in which the hash yields them
        // doesn't matter.
        for (auto it = kPofilterTests.cbegin(); it != kPofilterTests.cend(); ++it)
            args << "-t" << it.key();
        QProcess process;
        process.start(pofilter, args << dir.filePath("in.po") << dir.filePath("out.po"));
        // Waits up to two minutes, as the limit is in milliseconds. It also returns false when the
        // process could not be started.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QFile out(dir.filePath("out.po"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // "# (pofilter) printf: ..." lines stand above the msgctxt of the flagged entry.
        QHash<int, QSet<QString>> flagged;
        // Test names wait here until the msgctxt line tells which row they belong to, since the
        // comments come first in an entry.
        QSet<QString> pending;
        static const QRegularExpression comment(R"re(^# \(pofilter\) (\w+):)re"), context(R"re(^msgctxt "(\d+)")re");
        for (const QString &line : QString::fromUtf8(out.readAll()).split(u'\n')) {
            // For row 1, "# (pofilter) printf: ..." puts "printf" into pending, then msgctxt "1"
            // moves it to flagged[1]. The exchange leaves pending empty; without that, the name
            // would also stick to the entries that follow.
            if (const auto m = comment.match(line); m.hasMatch())
                pending.insert(m.captured(1));
            else if (const auto c = context.match(line); c.hasMatch())
                flagged[c.captured(1).toInt()] = std::exchange(pending, {});
        }
        // Iterating a QHash this way yields its values, so this is the set of our check names. The
        // seven tests give five names, as three of them map to "whitespace". "does not fit" and
        // "length" have no counterpart and are left out of the comparison.
        const QSet<QString> compared(kPofilterTests.cbegin(), kPofilterTests.cend());
        for (int i = 0; i < rows.size(); ++i) {
            const TRow &row = rows[i];
            QSet<QString> ours;
            // The checks are called directly with a fit that succeeded and without the "meant as
            // is" mark, so a copied source such as "Open" is reported.
            for (const auto &check : Checks()) {
                if (compared.contains(check->Name())
                    && !check->Problem({"t", row.source, row.translation, true, false}).isNull())
                    ours.insert(check->Name());
            }
            // The two texts go into one arg call on purpose: it fills both places in a single
            // pass, so a "%2$s" inside a source is not taken for a marker. The bytes are kept in a
            // variable because the macros below use a pointer into them.
            const QByteArray where
                = QStringLiteral("row %1 (%2 -> %3)").arg(i).arg(row.source, row.translation).toUtf8();
            QVERIFY2(ours == QSet<QString>(row.ours.cbegin(), row.ours.cend()), where.constData());
            // value() gives an empty set for a row that pofilter didn't flag, and adds nothing to
            // the hash.
            QVERIFY2(flagged.value(i) == QSet<QString>(row.pofilter.cbegin(), row.pofilter.cend()), where.constData());
            // Translates pofilter's test names into ours. In the row with <b> and <i> swapped,
            // "xmltags" becomes "tags" while our set is empty; they differ, so the row needs a
            // reason. It works both ways: a reason left on a row where the tools agree fails as
            // well.
            QSet<QString> mapped;
            for (const QString &test : flagged.value(i))
                mapped.insert(kPofilterTests.value(test));
            // A difference is allowed only where the row explains it.
            QVERIFY2((mapped == ours) == row.why.isEmpty(), where.constData());
        }
    }
};

// Starts the tests with a QCoreApplication, which is enough for QProcess and needs no display. The
// moc include after it is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_Checks)
#include "tst_checks.moc"
