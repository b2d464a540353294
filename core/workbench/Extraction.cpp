#include "workbench/Extraction.h"

#include "Error.h"
#include "Progress.h"
#include "WindowState.h"
#include "data/Transaction.h"
#include "text/ScriptFile.h"
#include "workbench/ExtractionPlan.h"

#include <QSqlQuery>

namespace lexifold {

namespace {

// The file's rows as the store holds them, in id order.
QList<TStoredPhrase> StoredPhrases(TDM &dm, const QString &fileId)
{
    QList<TStoredPhrase> stored;
    QSqlQuery query = dm.Select(
        QStringLiteral("select id, Token, SrcWord, DstWord, Obsolete from WordsList where FileNameID=? order by id"), {fileId});
    while (query.next())
        stored.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString(), query.value(4).toInt() != 0});
    return stored;
}

// Posts one phrase row for the current file through the phrase list, so the phrase writers
// store it.
void PostPhrase(TDM &dm, const TNewPhrase &phrase)
{
    Dataset &words = dm.WordsList;
    if (words.GetState() != Dataset::State::Inserting)
        words.Append();
    words.SetFieldAsString(QStringLiteral("FileNameID"), dm.FileName.FieldAsString(QStringLiteral("id")));
    words.SetFieldAsString(QStringLiteral("Token"), phrase.Token);
    words.SetFieldAsString(QStringLiteral("SrcWord"), phrase.SrcWord);
    words.SetFieldAsString(QStringLiteral("ProductID"),
                           QString::number(dm.ProductsList.FieldAsInteger(QStringLiteral("id"))));
    if (!phrase.DstWord.isEmpty())
        words.SetFieldAsString(QStringLiteral("DstWord"), phrase.DstWord);
    if (!phrase.PrevSrcWord.isEmpty())
        words.SetFieldAsString(phrase_fields::PrevSrcWord, phrase.PrevSrcWord);
    SetPhraseState(words, phrase.State);
    words.Post();
}

// Marks rows obsolete or live again; true when any row changed.
bool MarkObsolete(TDM &dm, const QList<qint64> &ids, bool obsolete)
{
    for (const qint64 id : ids)
        dm.RunCommand(QStringLiteral("update WordsList set Obsolete=? where id=?"), {obsolete ? 1 : 0, id});
    return !ids.isEmpty();
}

} // namespace

bool CollectPhrasePairs(TWindowState &state, const QString &text, TPhrasePairList &pairs)
{
    TRegExpr &engine = state.FRegExpr;
    TMainView &view = state.View();
    try {
        if (!engine.Exec(text)) {
            view.SetMessage(QStringLiteral("Regexpr. not found in string."));
            return true;
        }
        // Every match would write the same text; once is enough for a file of many matches.
        view.SetMessage(QStringLiteral("Reg.expr found:"));
        do
            pairs.append({engine.Match(1), engine.Match(2)});
        while (engine.ExecNext());
        return true;
    } catch (const Error &e) {
        view.SetMessage(QStringLiteral("Error: \"") + e.message() + QLatin1Char('"'));
        return false;
    }
}

bool CollectPhrasePairsFromFile(TWindowState &state, const QString &path, TPhrasePairList &pairs)
{
    // Decoded exactly as the source view shows the file, so positions agree with it.
    const TScriptFile script = ReadScriptFile(path, state.DM.ProjectEncoding());
    state.AssignExpression(state.View().ExpressionText());
    return CollectPhrasePairs(state, script.FText, pairs);
}

int Button5Click(TWindowState &state)
{
    TDM &dm = state.DM;
    state.View().SetSourceText(QString());
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&dm.FileName, &dm.WordsList};
    int added = 0;
    dm.FileName.First();
    const int n = dm.FileName.RecordCount();
    TProgress progress(state.View(), n);
    for (int i = 0; i < n; ++i) {
        progress.Step(i);
        TPhrasePairList pairs;
        const QString path = dm.FileName.FieldAsString(QStringLiteral("FilePath"))
                             + dm.FileName.FieldAsString(QStringLiteral("FileName"));
        // A search that failed, or found nothing (perhaps the wrong expression), is no proof
        // that the file's other phrases are gone.
        const bool complete = CollectPhrasePairsFromFile(state, path, pairs) && !pairs.isEmpty();
        if (!pairs.isEmpty()) {
            const TExtractionPlan plan =
                PlanExtraction(StoredPhrases(dm, dm.FileName.FieldAsString(QStringLiteral("id"))), pairs, complete);
            for (const TNewPhrase &phrase : plan.Added)
                PostPhrase(dm, phrase);
            added += int(plan.Added.size());
            // The phrase list shows the file's live rows; it learns of rows that came or went.
            const bool obsoleted = MarkObsolete(dm, plan.Obsoleted, true);
            const bool revived = MarkObsolete(dm, plan.Revived, false);
            if ((obsoleted || revived) && dm.WordsList.IsOpen()) {
                dm.WordsList.Close();
                dm.WordsList.Open();
            }
        }
        dm.FileName.Next();
    }
    transaction.Commit();
    return added;
}

} // namespace lexifold
