#include "workbench/Extraction.h"

#include "Error.h"
#include "WindowState.h"
#include "data/Transaction.h"
#include "text/ScriptFile.h"

#include <QHash>
#include <QSqlQuery>

namespace lexifold {

namespace {

using TStoredPair = std::pair<QString, QString>; // Token, SrcWord

// How often each pair is stored for the file before the command adds to it: a pair stored
// twice absorbs two matches of a new run.
QHash<TStoredPair, int> StoredPairs(TDM &dm, const QString &fileId)
{
    QHash<TStoredPair, int> stored;
    QSqlQuery query = dm.Select(QStringLiteral("select Token, SrcWord from WordsList where FileNameID=?"), {fileId});
    while (query.next())
        ++stored[{query.value(0).toString(), query.value(1).toString()}];
    return stored;
}

// Posts one phrase row for the current file through the phrase list, so the phrase writers
// store it.
void PostPair(TDM &dm, const TPhrasePair &pair)
{
    Dataset &words = dm.WordsList;
    if (words.GetState() != Dataset::State::Inserting)
        words.Append();
    words.SetFieldAsString(QStringLiteral("FileNameID"), dm.FileName.FieldAsString(QStringLiteral("id")));
    words.SetFieldAsString(QStringLiteral("Token"), pair.Token);
    words.SetFieldAsString(QStringLiteral("SrcWord"), pair.Phrase);
    words.SetFieldAsString(QStringLiteral("ProductID"),
                           QString::number(dm.ProductsList.FieldAsInteger(QStringLiteral("id"))));
    words.Post();
}

} // namespace

void CollectPhrasePairs(TWindowState &state, const QString &text, TPhrasePairList &pairs)
{
    TRegExpr &engine = state.FRegExpr;
    TMainView &view = state.View();
    try {
        if (!engine.Exec(text)) {
            view.SetMessage(QStringLiteral("Regexpr. not found in string."));
            return;
        }
        // Every match would write the same text; once is enough for a file of many matches.
        view.SetMessage(QStringLiteral("Reg.expr found:"));
        do
            pairs.append({engine.Match(1), engine.Match(2)});
        while (engine.ExecNext());
    } catch (const Error &e) {
        view.SetMessage(QStringLiteral("Error: \"") + e.message() + QLatin1Char('"'));
    }
}

void CollectPhrasePairsFromFile(TWindowState &state, const QString &path, TPhrasePairList &pairs)
{
    // Decoded exactly as the source view shows the file, so positions agree with it.
    const TScriptFile script = ReadScriptFile(path, state.DM.ProjectEncoding());
    state.AssignExpression(state.View().ExpressionText());
    CollectPhrasePairs(state, script.FText, pairs);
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
    for (int i = 0; i < n; ++i) {
        TPhrasePairList pairs;
        const QString path = dm.FileName.FieldAsString(QStringLiteral("FilePath"))
                             + dm.FileName.FieldAsString(QStringLiteral("FileName"));
        CollectPhrasePairsFromFile(state, path, pairs);
        if (!pairs.isEmpty()) {
            QHash<TStoredPair, int> stored = StoredPairs(dm, dm.FileName.FieldAsString(QStringLiteral("id")));
            for (const TPhrasePair &pair : std::as_const(pairs)) {
                const auto it = stored.find({pair.Token, pair.Phrase});
                if (it != stored.end() && it.value() > 0) {
                    --it.value();
                    continue;
                }
                PostPair(dm, pair);
                ++added;
            }
        }
        dm.FileName.Next();
    }
    transaction.Commit();
    return added;
}

} // namespace lexifold
