// auto-translate, fill-gaps: the dictionary commands for one file or every file of a project.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "commands/Dictionary.h"
#include "commands/Extraction.h"
#include "commands/Suggestions.h"
#include "data/Transaction.h"
#include "translate/StoredTranslations.h"

#include <QScopeGuard>
#include <functional>
#include <memory>

namespace lexifold {

namespace {

// A command for one file; it gives its counts (one, or one per column of its listing).
using TFileCommand = std::function<QList<int>(TWindowState &)>;

// Runs a command for the given file, or for each file of the project in turn; prints the sum
// (with `columns`: a listing of the sums). The whole run is one transaction, committed once at
// its end; `begin` prepares what every file's run shares (the dictionary) and returns the
// command for one file. When an error ends the run, what was written before it is kept and the
// message says which files are done.
int ForFiles(TCliContext &ctx, const QString &usage, const QString &description, const QStringList &argv,
             const std::function<TFileCommand(TWindowState &, const TArguments &)> &begin,
             const QList<QCommandLineOption> &options = {},
             const std::function<QStringList(const TArguments &)> &columns = {})
{
    QList<QCommandLineOption> all{
        {QStringLiteral("file"), TCliText::tr("Only this file of the project."), QStringLiteral("FILE-ID")}};
    all << options;
    auto args = ctx.Parse(usage, description, argv, all, 1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // With --file the run has one entry, the id as it was typed; otherwise it has the project's
    // ids. Everything below works on this list alone, and an empty project simply skips the loop.
    const QStringList files = args->Has(QStringLiteral("file")) ? QStringList{args->Value(QStringLiteral("file"))}
                                                                : ctx.FileIds();
    // Opened before begin() is called, so the preparation and the changes to every file lie
    // between this line and the one Commit() below.
    Transaction transaction(ctx.DM(), Transaction::OnError::Keep);
    QList<int> changed;
    int done = 0;
    try {
        const TFileCommand command = begin(ctx.State, *args);
        // The counter is declared outside the try because the handler needs it: it holds the
        // number of files finished, and so also the index of the one that failed.
        for (; done < files.size(); ++done) {
            ctx.View.ShowProgress(TCliText::tr("file %1/%2").arg(done + 1).arg(files.size()));
            // The command is given only the window state, so its file has to be selected before
            // the call.
            ctx.SelectFileText(files[done]);
            const QList<int> counts = command(ctx.State);
            // The first file's counts set the number of sums, and new places start at 0. With {3,
            // 1} from one file and {2, 0} from the next, the sums are {5, 1}.
            changed.resize(std::max(changed.size(), counts.size()));
            for (qsizetype i = 0; i < counts.size(); ++i)
                changed[i] += counts[i];
        }
    } catch (const Error &e) {
        // A run over a single file has no earlier files to report on, so the error goes on as it
        // was thrown, with its own type.
        if (files.size() < 2)
            throw;
        // The path is asked for only while the file list is open; otherwise the message names the
        // file by its id alone.
        const QString name = ctx.DM().FileName.IsOpen() ? ctx.DM().CurrentFilePath() : QString();
        // If the third of 20 files fails, done is 2 and the text says file 3 of 20. The id and the
        // path go in through one arg() call with two values, so a percent sign followed by a digit
        // in the path is not taken for a placeholder.
        throw Error(e.message()
                    + TCliText::tr("\n%1 stopped at file %2 of %3 (id %4%5); the files before it are done and stored, "
                                   "and so are the changes made to this file before the error.")
                          .arg(usage.section(u' ', 0, 0))
                          .arg(done + 1)
                          .arg(files.size())
                          .arg(files.value(done), name.isEmpty() ? QString() : QStringLiteral(", ") + name));
    }
    transaction.Commit();
    const QStringList names = columns ? columns(*args) : QStringList();
    QStringList sums;
    // There are at least as many sums as column names, or one without names. A project without
    // files therefore still prints 0, or a row of zeros under its headings, and sums.first() below
    // has something to return.
    for (qsizetype i = 0; i < std::max(changed.size(), qsizetype(names.isEmpty() ? 1 : names.size())); ++i)
        sums << QString::number(changed.value(i));
    if (names.isEmpty()) {
        ctx.Print(sums.first() + u'\n');
    } else {
        TTable table(names);
        table.AddRow(sums);
        ctx.Print(table.Text(ctx.Json));
    }
    return 0;
}

// Runs a file command of the phrase list ("Import to dictionary...", "Add new phrases from
// file...") for one file of the project with the given script.
int WithScript(TCliContext &ctx, const QString &usage, const QString &description, const QString &scriptHelp,
               const QStringList &argv, int (*command)(TWindowState &, const std::optional<QString> &))
{
    auto args = ctx.Parse(usage, description, argv,
                          {{QStringLiteral("file"), TCliText::tr("The file of the project whose phrases change."),
                            QStringLiteral("FILE-ID")}},
                          2, 2, {ProjectArgumentHelp(), scriptHelp});
    // The option parser cannot mark an option as required, so this is checked here, before the
    // store is opened.
    if (!args->Has(QStringLiteral("file")))
        throw UsageError(TCliText::tr("%1 needs --file FILE-ID").arg(usage.section(u' ', 0, 0)));
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // The command receives the state and the script's path but no file id: the file selected here
    // is the one whose phrases change.
    ctx.SelectFile(args->Value(QStringLiteral("file")));
    ctx.Print(QString::number(command(ctx.State, args->positional[1])) + u'\n');
    return 0;
}

} // namespace

int ExtractCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("extract PROJECT"),
                          TCliText::tr("Extracts the phrases of every file of the project with its stored expression "
                                       "(\"Extract Phrases\"); prints the number of phrases added."),
                          argv, {}, 1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // The walk moves through the file list once per file; each move is a step of the progress.
    const int files = int(ctx.FileIds().size());
    int visited = 0;
    Dataset &list = ctx.DM().FileName;
    // This has to be a copy: the handler set next calls it, and a reference to list.AfterScroll
    // would by then lead back to that handler and recurse without end.
    const Dataset::Event cascade = list.AfterScroll;
    list.AfterScroll = [&](Dataset &d) {
        // The walk may move more often than there are files, so the shown number is capped: a
        // sixth move in a project of 5 still shows 5/5.
        ctx.View.ShowProgress(TCliText::tr("file %1/%2").arg(qMin(++visited, files)).arg(files));
        cascade(d);
    };
    // The temporary handler refers to local variables, so it must be gone before they are, also
    // when ExtractPhrases() throws. Being declared after them, the guard runs first.
    const auto restore = qScopeGuard([&] { list.AfterScroll = cascade; });
    const int added = ExtractPhrases(ctx.State);
    ctx.Print(QString::number(added) + u'\n');
    return 0;
}

int ImportTranslationsCommand(TCliContext &ctx, const QStringList &argv)
{
    return WithScript(ctx, QStringLiteral("import-translations PROJECT TRANSLATED-FILE"),
                      TCliText::tr(
                          "Takes the translations of one file's phrases from an already translated copy, matched by "
                          "token (\"Import to dictionary...\"); prints the number of phrases changed."),
                      TCliText::tr("The translated copy of the file, read with the project's expression."), argv,
                      ImportTranslations);
}

int AddNewPhrasesCommand(TCliContext &ctx, const QStringList &argv)
{
    return WithScript(ctx, QStringLiteral("add-new-phrases PROJECT NEWER-FILE"),
                      TCliText::tr(
                          "Adds the phrases of a newer version of one file whose tokens the file does not list yet "
                          "(\"Add new phrases from file...\"); prints the number of phrases added."),
                      TCliText::tr("The newer version of the file, read with the project's expression."), argv,
                      AddNewPhrases);
}

int AutoTranslateCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(
        ctx, QStringLiteral("auto-translate PROJECT"),
        TCliText::tr("Fills translations from every stored phrase with the same source text (\"Auto translate\"); "
                     "prints the number of phrases changed."),
        argv,
        [&ctx](TWindowState &state, const TArguments &args) -> TFileCommand {
            // One dictionary for every file of the run; reading a large store takes seconds.
            ctx.View.ShowProgress(TCliText::tr("reading the stored translations"));
            // Shared ownership, because the returned command outlives this lambda and
            // std::function needs something it can copy.
            const auto dictionary = std::make_shared<const TStoredTranslations>(state.DM.AllWords,
                                                                                state.DM.ProjectLanguage());
            // One count per file here and two with --fuzzy: the number has to agree with the
            // column names that the last argument of ForFiles() gives for the same option.
            if (!args.Has(QStringLiteral("fuzzy")))
                return [dictionary](TWindowState &s) { return QList<int>{AutoTranslate(s, *dictionary)}; };
            bool ok = false;
            // toInt() clears ok for text such as "80%", while 0 and 101 are numbers but out of
            // range. This runs before the loop over the files, so a bad score changes no phrase.
            const int minScore = args.Value(QStringLiteral("fuzzy")).toInt(&ok);
            if (!ok || minScore < 1 || minScore > 100)
                throw UsageError(TCliText::tr("--fuzzy needs a score from 1 to 100, not \"%1\"")
                                     .arg(args.Value(QStringLiteral("fuzzy"))));
            const QString language = state.DM.ProjectLanguage();
            // One memory for every file of the run: the command makes no row translated.
            const auto memory = std::make_shared<TBatchSuggestions>(state.DM);
            // The first file's ask loads the memory and searches it for every phrase of the file.
            memory->Loaded = [&ctx](qint64 rows) {
                ctx.View.ShowProgress(TCliText::tr("loading the translation memory: %1 rows").arg(rows));
            };
            memory->Searching = [&ctx](qint64 phrases) {
                ctx.View.ShowProgress(TCliText::tr("searching the translation memory for %1 phrases").arg(phrases));
            };
            return [dictionary, memory, minScore, language](TWindowState &s) {
                // The lookup has two parts: the first takes a list of asks and hands them to the
                // memory in one go, the second answers a single ask. Both build the query from the
                // same five values; change them together, so that what was prepared is what is
                // asked for later.
                const TFuzzyLookup lookup{[memory, minScore, language](const QList<TFuzzyAsk> &asks) {
                                              QList<TSuggestionQuery> queries;
                                              for (const TFuzzyAsk &ask : asks)
                                                  queries.append({ask.source, language, ask.phraseId, minScore, 1});
                                              memory->Prepare(queries);
                                          },
                                          [memory, minScore, language](const TFuzzyAsk &ask) -> std::optional<QString> {
                                              const QList<TSuggestion> best = memory->Suggest(
                                                  {ask.source, language, ask.phraseId, minScore, 1});
                                              // No suggestion becomes an empty optional rather
                                              // than an empty translation, so the caller can tell
                                              // the two apart.
                                              return best.isEmpty() ? std::nullopt
                                                                    : std::make_optional(best.first().translation);
                                          }};
                const TAutoTranslated counts = AutoTranslate(s, *dictionary, lookup);
                // The order is that of the headings, exact before fuzzy; ForFiles() adds up by
                // position only.
                return QList<int>{counts.exact, counts.fuzzy};
            };
        },
        {{QStringLiteral("fuzzy"),
          TCliText::tr(
              "Then fills each phrase still untranslated from the best suggestion of the translation memory "
              "scoring at least SCORE (1-100), to be reviewed; prints how many were exact and how many fuzzy."),
          QStringLiteral("SCORE")}},
        [](const TArguments &args) {
            return args.Has(QStringLiteral("fuzzy")) ? QStringList{QStringLiteral("exact"), QStringLiteral("fuzzy")}
                                                     : QStringList();
        });
}

int FillGapsCommand(TCliContext &ctx, const QStringList &argv)
{
    return ForFiles(ctx, QStringLiteral("fill-gaps PROJECT"),
                    TCliText::tr("Gives each untranslated phrase its own source text (\"Fill the gaps\"); "
                                 "prints the number of phrases changed."),
                    argv, [](TWindowState &, const TArguments &) -> TFileCommand {
                        // Nothing is shared between the files here, so the preparing step ignores
                        // its arguments and just returns the command.
                        return [](TWindowState &s) { return QList<int>{FillGaps(s)}; };
                    });
}

} // namespace lexifold
