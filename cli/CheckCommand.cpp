// check: the quality checks over a project's (or one file's) phrases.

#include "CliContext.h"
#include "Commands.h"
#include "Table.h"
#include "checks/Check.h"
#include "commands/PhraseChecks.h"

namespace lexifold {

// Checks one project, or one of its files, prints a row for each problem and turns the outcome
// into the exit status. Parsing comes before Open, so a wrong call or a request for help leaves by
// exception with the database still unopened. The project is selected before the file, because a
// file id is looked up in the current project's file list.
int CheckCommand(TCliContext &ctx, const QStringList &argv)
{
    QStringList names;
    for (const auto &check : Checks())
        names << check->Name();
    auto args = ctx.Parse(QStringLiteral("check PROJECT"),
                          QStringLiteral(
                              "Lists the problems the checks find in the project's phrases (%1). Exit status: 0 "
                              "nothing to report, 1 problems found, 2 an error (a file that cannot be read included).")
                              .arg(names.join(QStringLiteral(", "))),
                          argv,
                          {{QStringLiteral("file"), QStringLiteral("Only this file of the project."),
                            QStringLiteral("FILE-ID")}},
                          1, 1, {ProjectArgumentHelp()});
    ctx.Open();
    ctx.SelectProject(args->positional[0]);
    std::optional<qint64> file;
    if (args->Has(QStringLiteral("file"))) {
        ctx.SelectFile(args->Value(QStringLiteral("file"))); // refuses a file of another project
        // The conversion cannot meet non-numeric text here, as SelectFile has already thrown for
        // it.
        file = args->Value(QStringLiteral("file")).trimmed().toLongLong();
    }
    const TCheckResult result = CheckPhrases(ctx.State, file);
    TTable table({"id", "file", "token", "check", "detail"});
    for (const TPhraseProblem &p : result.Problems)
        table.AddRow({QString::number(p.Id), QString::number(p.File), p.Token, p.Check, p.Detail});
    ctx.Print(table.Text(ctx.Json));
    for (const QString &error : result.FileErrors)
        ctx.PrintError(error);
    // Unreadable files outrank problems: three problems and one such file give 2, with the three
    // rows still printed.
    if (!result.FileErrors.isEmpty())
        return 2;
    return result.Problems.isEmpty() ? 0 : 1;
}

} // namespace lexifold
