// set-state, purge-obsolete: where translations stand.

#include "CliContext.h"
#include "Commands.h"
#include "commands/ObsoletePhrases.h"
#include "commands/PhraseStates.h"
#include "data/Transaction.h"

#include <climits>

namespace lexifold {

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
    const std::optional<TPhraseState> state = PhraseStateFromName(args->positional[0]);
    if (!state)
        throw UsageError(
            QStringLiteral("\"%1\" is no state: untranslated, needs-review or translated").arg(args->positional[0]));
    ctx.Open();
    Transaction transaction(ctx.DM(), Transaction::OnError::Keep);
    int changed = 0;
    for (const QString &id : args->positional.mid(1)) {
        ctx.SelectPhrase(id);
        changed += SetPhraseStates(ctx.State, {ctx.DM().WordsList.CurrentRow()}, *state);
    }
    transaction.Commit();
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
    QString file;
    if (args->Has(QStringLiteral("file"))) {
        ctx.SelectFile(args->Value(QStringLiteral("file"))); // a file of another project is refused
        file = args->Value(QStringLiteral("file"));
    }
    ctx.Print(
        QString::number(PurgeObsoletePhrases(ctx.DM(), ctx.DM().ProductsList.FieldAsString(QStringLiteral("id")), file))
        + u'\n');
    return 0;
}

} // namespace lexifold
