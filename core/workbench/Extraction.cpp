#include "workbench/Extraction.h"

#include "Error.h"
#include "Progress.h"
#include "WindowState.h"
#include "data/BulkInsert.h"
#include "data/Transaction.h"
#include "text/ScriptFile.h"
#include "workbench/ExtractionPlan.h"

#include <QSqlQuery>
#include <optional>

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

// The phrase rows of one extraction written in bulk, with the values the phrase writers would
// store for a posted row.
class TBulkPhraseRows {
public:
    explicit TBulkPhraseRows(TDM &dm)
        : m_rows(dm.Conn, QStringLiteral("WordsList"),
                 {QStringLiteral("ProductID"), QStringLiteral("SrcWord"), QStringLiteral("DstWord"), QStringLiteral("FileNameID"),
                  QStringLiteral("Token"), phrase_fields::State, phrase_fields::PrevSrcWord, phrase_fields::Obsolete})
    {
    }
    void Add(qint64 project, qint64 file, const TNewPhrase &phrase)
    {
        m_rows.AddInteger(project);
        m_rows.AddText(phrase.SrcWord);
        m_rows.AddText(phrase.DstWord);
        m_rows.AddInteger(file);
        m_rows.AddText(phrase.Token);
        m_rows.AddInteger(int(phrase.State));
        // The source a phrase had before is kept only while its translation needs review.
        if (phrase.State == TPhraseState::NeedsReview && !phrase.PrevSrcWord.isEmpty())
            m_rows.AddText(phrase.PrevSrcWord);
        else
            m_rows.AddNull();
        m_rows.AddInteger(0);
        m_rows.EndRow();
    }
    void Flush() { m_rows.Flush(); }

private:
    TBulkInsert m_rows;
};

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
            pairs.append(engine.Match(1) + QLatin1Char('=') + engine.Match(2));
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
    TMainView &view = state.View();
    view.SetSourceText(QString());
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&dm.FileName, &dm.WordsList};
    // In bulk the walk holds the cascade, so each file is read once, here, and its rows go
    // straight to the store; the cascade then runs once for the file the walk ends on, as the
    // walk's last move would have run it. A row the user is inserting in the phrase grid takes
    // the first pair, as a post through the list would do; only then do the rows go one by one.
    const bool inBulk = dm.WritesInBulk() && !dm.WordsList.IsEditing();
    std::optional<TBusyGuard> hold;
    std::optional<TBulkPhraseRows> bulk;
    if (inBulk) {
        hold.emplace(dm);
        bulk.emplace(dm);
    }
    const auto endWalk = [&] {
        if (!inBulk)
            return;
        bulk->Flush();
        hold->Release();
        dm.FileNameAfterScroll();
    };
    int added = 0;
    try {
        dm.FileName.First();
        const int n = dm.FileName.RecordCount();
        TProgress progress(view, n);
        for (int i = 0; i < n; ++i) {
            progress.Step(i);
            TPhrasePairList pairs;
            const QString path = dm.FileName.FieldAsString(QStringLiteral("FilePath"))
                                 + dm.FileName.FieldAsString(QStringLiteral("FileName"));
            // A search that failed, or found nothing (perhaps the wrong expression), is no proof
            // that the file's other phrases are gone.
            const bool complete = CollectPhrasePairsFromFile(state, path, pairs) && !pairs.isEmpty();
            if (!pairs.isEmpty()) {
                const QString file = dm.FileName.FieldAsString(QStringLiteral("id"));
                const TExtractionPlan plan = PlanExtraction(StoredPhrases(dm, file), pairs, complete);
                const qint64 project = dm.ProductsList.FieldAsInteger(QStringLiteral("id"));
                for (const TNewPhrase &phrase : plan.Added) {
                    if (inBulk)
                        bulk->Add(project, file.toLongLong(), phrase);
                    else
                        PostPhrase(dm, phrase);
                }
                added += int(plan.Added.size());
                // The phrase list shows the file's live rows; it learns of rows that came or went.
                const bool obsoleted = MarkObsolete(dm, plan.Obsoleted, true);
                const bool revived = MarkObsolete(dm, plan.Revived, false);
                if ((obsoleted || revived) && dm.WordsList.IsOpen() && !inBulk) {
                    dm.WordsList.Close();
                    dm.WordsList.Open();
                }
            }
            dm.FileName.Next();
        }
    } catch (const Error &) {
        // The rows found before the error are stored, and the file list and the views show
        // the file the error came from, as the cascade leaves them when it fails to load it.
        if (inBulk) {
            bulk->Flush();
            hold->Release();
            try {
                dm.FileNameAfterScroll();
            } catch (const Error &) {
                // The same file fails to load again; the first error is the one to report.
            }
        }
        throw;
    }
    endWalk();
    transaction.Commit();
    return added;
}

} // namespace lexifold
