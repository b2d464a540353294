// suggest: what the translation memory offers for one phrase.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "commands/Suggestions.h"
#include "data/IntegerText.h"

#include <QSqlQuery>

namespace lexifold {

namespace {

// Reads an option as a whole number, both bounds included: for 0 to 100, "0" and "100" pass, while
// "101", "7.5" and an empty value are refused. A number too large for int clears ok and is refused
// the same way.
int Number(const TArguments &args, const QString &option, int low, int high)
{
    bool ok = false;
    const int value = args.Value(option).toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(TCliText::tr("--%1 needs a number from %2 to %3, not \"%4\"")
                             .arg(option)
                             .arg(low)
                             .arg(high)
                             .arg(args.Value(option)));
    return value;
}

// The phrase's source text and its project's language, read by themselves: a suggestion needs
// neither its file's phrase list nor its text (a list of a million phrases takes seconds).
TSuggestionQuery PhraseQuery(TCliContext &ctx, const QString &phraseId)
{
    // Text that is no integer is bound as null, and since w.id = null is true for no row, "abc"
    // ends in the same error as an unknown id. Binding the 0 held in id instead would look for a
    // phrase numbered 0.
    const qint64 id = IsIntegerText(phraseId) ? phraseId.trimmed().toLongLong() : 0;
    // The language belongs to the project, hence the join; a phrase without a project row would
    // not be found.
    QSqlQuery phrase = ctx.DM().Select(QStringLiteral("select w.SrcWord, p.Language, w.Obsolete from WordsList w"
                                                      " join ProductsList p on p.id = w.ProductID where w.id=?"),
                                       {IsIntegerText(phraseId) ? QVariant(id) : QVariant()});
    if (!phrase.next())
        throw Error(TCliText::tr("No phrase with the id \"%1\" (see: lexifold-cli phrases PROJECT)").arg(phraseId));
    // An obsolete phrase is in no file's phrase list, as the other phrase commands find.
    if (phrase.value(2).toLongLong() != 0)
        throw Error(TCliText::tr("No phrase with the id \"%1\" in its file's phrase list").arg(phraseId));
    // Only the fields that come from the phrase are filled here; SuggestCommand adds minScore and
    // limit before the query is used. The phrase's own id goes along with its text.
    TSuggestionQuery query;
    query.source = phrase.value(0).toString();
    query.language = phrase.value(1).toString().trimmed();
    query.phraseId = id;
    return query;
}

} // namespace

int SuggestCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(QStringLiteral("suggest PHRASE-ID"),
                          TCliText::tr(
                              "Lists the translation memory's best suggestions for a phrase: translated phrases of the "
                              "projects of its language and imported memory units whose source text is alike, with "
                              "their score (0-100). A suggestion changed to the phrase's numbers or placeholders is "
                              "marked adapted."),
                          argv,
                          {{QStringLiteral("min"), TCliText::tr("The lowest score listed (default 75)."),
                            QStringLiteral("SCORE"), QStringLiteral("75")},
                           {QStringLiteral("limit"), TCliText::tr("How many are listed at most (default 3)."),
                            QStringLiteral("COUNT"), QStringLiteral("3")}},
                          1, 1, {TCliText::tr("The phrase's id (see: phrases PROJECT).")});
    // Both numbers are checked before the store is opened. The defaults "75" and "3" are texts
    // that take the same way through Number, so they must stay within the bounds given here.
    const int minScore = Number(*args, QStringLiteral("min"), 0, 100);
    const int limit = Number(*args, QStringLiteral("limit"), 1, 1000);
    ctx.Open();
    TSuggestionQuery query = PhraseQuery(ctx, args->positional[0]);
    query.minScore = minScore;
    query.limit = limit;
    // The rows are listed in the order Suggest returns them; nothing is sorted or cut afterwards,
    // so minScore and limit must be set by now.
    const QList<TSuggestion> suggestions = Suggest(ctx.DM(), query);
    TTable table({"score", "source", "translation", "project", "file", "token", "adapted"});
    for (const TSuggestion &s : suggestions)
        table.AddRow({QString::number(s.score), s.source, s.translation, s.project, s.file, s.token,
                      s.adapted ? QStringLiteral("yes") : QStringLiteral("no")});
    ctx.Print(table.Text(ctx.Json));
    return 0;
}

} // namespace lexifold
