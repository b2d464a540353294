// set-state, purge-obsolete, stats: where translations stand.

#include "CliContext.h"
#include "Commands.h"
#include "Table.h"
#include "commands/ObsoletePhrases.h"
#include "commands/PhraseStates.h"
#include "commands/Progress.h"
#include "data/Transaction.h"

#include <climits>

namespace lexifold {

// Handles the ids one at a time and adds up what SetPhraseStates reports for each, so the printed
// number can be smaller than the number of ids given.
int SetStateCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("set-state STATE PHRASE-ID..."),
                          QStringLiteral(
                              "Sets the state of phrases: untranslated, needs-review or translated (a blank "
                              "translation or one equal to its source can be translated). Prints the number of "
                              "phrases whose state changed."),
                          argv, {}, 2, INT_MAX,
                          {QStringLiteral("The state to set: untranslated, needs-review or translated."),
                           QStringLiteral("The ids of the phrases (see: phrases PROJECT).")});
    // Looked up before Open, so that a misspelled state ends as a usage error without the store
    // being opened.
    const std::optional<TPhraseState> state = PhraseStateFromName(args->positional[0]);
    if (!state)
        throw UsageError(
            QStringLiteral("\"%1\" is no state: untranslated, needs-review or translated").arg(args->positional[0]));
    ctx.Open();
    Transaction transaction(ctx.DM(), Transaction::OnError::Keep);
    int changed = 0;
    // The first argument is the state, so the ids start at 1: for "translated 4 9" the loop sees 4
    // and 9. Parse asks for at least two arguments, which leaves at least one id.
    for (const QString &id : args->positional.mid(1)) {
        // SelectPhrase has to come first: the next line takes the phrase from the current row of
        // WordsList, not from the id.
        ctx.SelectPhrase(id);
        changed += SetPhraseStates(ctx.State, {ctx.DM().WordsList.CurrentRow()}, *state);
    }
    transaction.Commit();
    // Printed after Commit, so a commit that throws leaves no count in the output.
    ctx.Print(QString::number(changed) + u'\n');
    return 0;
}

int PurgeObsoleteCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("purge-obsolete PROJECT"),
                          QStringLiteral(
                              "Removes the project's obsolete phrases (see: phrases PROJECT --obsolete); prints how "
                              "many were removed."),
                          argv,
                          {{QStringLiteral("file"), QStringLiteral("Only this file of the project."),
                            QStringLiteral("FILE-ID")}},
                          1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // Stays empty without --file, which hands PurgeObsoletePhrases no single file to keep to. The
    // project must already be selected when SelectFile checks the file against it.
    QString file;
    if (args->Has(QStringLiteral("file"))) {
        ctx.SelectFile(args->Value(QStringLiteral("file"))); // a file of another project is refused
        file = args->Value(QStringLiteral("file"));
    }
    // The id is taken from the selected project and not from the argument, which may be the
    // project's name.
    ctx.Print(
        QString::number(PurgeObsoletePhrases(ctx.DM(), ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")), file))
        + u'\n');
    return 0;
}

int StatsCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("stats PROJECT"),
                          QStringLiteral(
                              "How far the project's translation stands: per file and in total, its phrases, how "
                              "many are translated, need review or are untranslated, and the words of source text "
                              "left (untranslated or to review). Obsolete phrases are not counted."),
                          argv,
                          {{QStringLiteral("file"), QStringLiteral("Only this file of the project."),
                            QStringLiteral("FILE-ID")}},
                          1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    // An empty optional stands for the whole project, so no file id has to be set aside to mean
    // "all".
    std::optional<qint64> file;
    if (args->Has(QStringLiteral("file"))) {
        ctx.SelectFile(args->Value(QStringLiteral("file"))); // a file of another project is refused
        // Converted only after SelectFile has accepted the text; toLongLong alone would turn a
        // text that is no number into 0 without complaint.
        file = args->Value(QStringLiteral("file")).trimmed().toLongLong();
    }
    const QList<TFileProgress> files = ProjectProgress(ctx.DM(),
                                                       ctx.DM().ProductsList.FieldAsInteger(QStringLiteral("id")),
                                                       file);
    TTable table({"file", "path", "phrases", "translated", "needs-review", "untranslated", "words-left"});
    // Used for the files and for the total, so that both kinds of line keep the order of the
    // headings above.
    auto row = [&](const QString &id, const QString &path, const TProgress &p) {
        table.AddRow({id, path, QString::number(p.Total), QString::number(p.Translated), QString::number(p.NeedsReview),
                      QString::number(p.Untranslated), QString::number(p.WordsLeft)});
    };
    // Summed from the rows being listed, not queried again: files of 10 and 5 phrases give a total
    // of 15, and with --file the total covers just that file.
    TProgress total;
    for (const TFileProgress &f : files) {
        row(QString::number(f.FileId), f.Path, f.Counts);
        total += f.Counts;
    }
    // Added even when no file was listed. It is an ordinary last row, in JSON too, so a reader of
    // the output has to tell it by "total" in the file column.
    row(QStringLiteral("total"), QString(), total);
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

} // namespace lexifold
