#include "commands/Extraction.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/BulkPhraseRows.h"
#include "data/Transaction.h"
#include "text/ScriptFile.h"
#include "workbench/ExtractionPlan.h"

#include <QSqlQuery>

#include <functional>
#include <optional>

namespace lexifold {

namespace {

// The file's rows as the store holds them, in id order.
QList<TStoredPhrase> StoredPhrases(TDM &dm, const QString &fileId)
{
    QList<TStoredPhrase> stored;
    QSqlQuery query
        = dm.Select(QStringLiteral(
                        "select id, Token, SrcWord, DstWord, Obsolete from WordsList where FileNameID=? order by id"),
                    {fileId});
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
    words.PostOrCancel();
}

// Marks rows obsolete or live again; true when any row changed.
bool MarkObsolete(TDM &dm, const QList<qint64> &ids, bool obsolete)
{
    for (const qint64 id : ids)
        dm.RunCommand(QStringLiteral("update WordsList set Obsolete=? where id=?"), {obsolete ? 1 : 0, id});
    return !ids.isEmpty();
}

// The files an extraction left out, named when it ends: those that are no regular file in the
// message line, those that could not be read or searched in the error it raises.
class TLeftOutFiles {
public:
    // Runs a move through the file list; the cascade reads the file it arrives at.
    bool Move(const std::function<void()> &move)
    {
        try {
            move();
            return true;
        } catch (const ENotRegularFile &e) {
            Add(m_skipped, QStringLiteral("%1 (%2)").arg(e.Path(), e.Kind()));
        } catch (const EUnreadableFile &e) {
            Add(m_failed, e.message());
        }
        return false;
    }
    void Failed(const QString &message) { Add(m_failed, message); }

    void Report(TMainView &view) const
    {
        if (!m_skipped.isEmpty())
            view.SetMessage(TCoreText::tr("Extract Phrases skipped what is no regular file: %1")
                                .arg(m_skipped.join(QStringLiteral(", "))));
        if (m_failed.size() == 1)
            throw Error(m_failed.first());
        if (!m_failed.isEmpty())
            throw Error(
                TCoreText::tr("Extract Phrases could not take %1 files; the phrases of the others are stored:\n")
                    .arg(m_failed.size())
                + Listed(m_failed));
    }

private:
    // The walk's last move stays on the last file and loads it again: it is named once.
    static void Add(QStringList &list, const QString &item)
    {
        if (list.isEmpty() || list.last() != item)
            list << item;
    }
    static QString Listed(const QStringList &messages)
    {
        constexpr int shown = 10;
        QString text = messages.mid(0, shown).join(u'\n');
        if (messages.size() > shown)
            text += QStringLiteral("\n... and %1 more").arg(messages.size() - shown);
        return text;
    }

    QStringList m_skipped;
    QStringList m_failed;
};

} // namespace

bool CollectPhrasePairs(TWindowState &state, const QString &text, TPhrasePairList &pairs, QString *error)
{
    TRegExpr &engine = state.FRegExpr;
    TMainView &view = state.View();
    try {
        if (!engine.Exec(text)) {
            view.SetMessage(TCoreText::tr("Regexpr. not found in string."));
            return true;
        }
        // Every match would write the same text; once is enough for a file of many matches.
        view.SetMessage(TCoreText::tr("Reg.expr found:"));
        do
            pairs.append({engine.Match(1), engine.Match(2)});
        while (engine.ExecNext());
        return true;
    } catch (const Error &e) {
        view.SetMessage(TCoreText::tr("Error: \"%1\"").arg(e.message()));
        if (error)
            *error = e.message();
        return false;
    }
}

bool CollectPhrasePairsFromFile(TWindowState &state, const QString &path, TPhrasePairList &pairs, QString *error)
{
    // Decoded exactly as the source view shows the file, so positions agree with it.
    const TScriptFile script = ReadScriptFile(path, state.DM.ProjectEncoding());
    state.AssignExpression(state.View().ExpressionText());
    return CollectPhrasePairs(state, script.FText, pairs, error);
}

namespace {

// Stores the phrases of the current file, in bulk when `bulk` is given and else through the
// phrase list; returns the number of rows added.
int ExtractCurrentFile(TWindowState &state, TLeftOutFiles &leftOut, TBulkPhraseRows *bulk)
{
    TDM &dm = state.DM;
    TPhrasePairList pairs;
    const QString path = dm.FileName.FieldAsString(QStringLiteral("FilePath"))
                         + dm.FileName.FieldAsString(QStringLiteral("FileName"));
    QString error;
    bool searched = false;
    // The text the cascade has just loaded is searched, so a large file is held once.
    if (dm.SourceFileId == dm.FileName.FieldAsString(QStringLiteral("id"))) {
        state.AssignExpression(state.View().ExpressionText());
        searched = CollectPhrasePairs(state, state.View().SourceText(), pairs, &error);
    } else if (!leftOut.Move([&] { searched = CollectPhrasePairsFromFile(state, path, pairs, &error); })) {
        return 0;
    }
    // The engine lets go of the text, so that it is gone when the cascade reads the next file.
    state.FRegExpr.SetInputString(QString());
    if (!searched)
        leftOut.Failed(TCoreText::tr("The expression failed on %1: %2").arg(path, error));
    if (pairs.isEmpty())
        return 0;
    // A search that failed, or found nothing (perhaps the wrong expression), is no proof
    // that the file's other phrases are gone.
    const TExtractionPlan plan = PlanExtraction(StoredPhrases(dm, dm.FileName.FieldAsString(QStringLiteral("id"))),
                                                pairs, searched);
    const qint64 project = dm.ProductsList.FieldAsInteger(QStringLiteral("id"));
    const qint64 file = dm.FileName.FieldAsInteger(QStringLiteral("id"));
    for (const TNewPhrase &phrase : plan.Added) {
        if (bulk)
            bulk->Add(project, file, phrase);
        else
            PostPhrase(dm, phrase);
    }
    // The phrase list shows the file's live rows; it learns of rows that came or went (in bulk
    // it is opened on the last file when the walk ends).
    const bool obsoleted = MarkObsolete(dm, plan.Obsoleted, true);
    const bool revived = MarkObsolete(dm, plan.Revived, false);
    if ((obsoleted || revived) && dm.WordsList.IsOpen() && !bulk) {
        dm.WordsList.Close();
        dm.WordsList.Open();
    }
    return int(plan.Added.size());
}

// In bulk the walk holds the cascade, so each file is read once, by the walk, and its rows go
// straight to the store; the cascade then runs once for the file the walk ends on (also when an
// error ends it), as the walk's last move would have run it. A row the user is inserting in the
// phrase grid takes the first pair, as a post through the list would do; only then do the rows
// go one by one through the phrase list, with the cascade loading each file.
class TBulkWalk {
public:
    explicit TBulkWalk(TDM &dm) : m_dm(dm)
    {
        if (!dm.WritesInBulk() || dm.WordsList.IsEditing())
            return;
        m_hold.emplace(dm);
        m_rows.emplace(dm);
    }
    TBulkPhraseRows *Rows() { return m_rows ? &*m_rows : nullptr; }
    /// Stores what is queued and shows the file the walk stands on.
    void End()
    {
        if (!m_rows)
            return;
        m_rows->Flush();
        m_rows.reset();
        m_hold->Release();
        try {
            m_dm.FileNameAfterScroll();
        } catch (const EUnreadableFile &) {
            // The walk named this file among those it left out.
        }
    }

private:
    TDM &m_dm;
    std::optional<TBusyGuard> m_hold;
    std::optional<TBulkPhraseRows> m_rows;
};

} // namespace

int ExtractPhrases(TWindowState &state)
{
    TDM &dm = state.DM;
    state.View().SetSourceText(QString());
    dm.SourceFileId.clear();
    TLeftOutFiles leftOut;
    int added = 0;
    {
        Transaction transaction(dm, Transaction::OnError::Keep);
        TControlsGuard controls{&dm.FileName, &dm.WordsList};
        TBulkWalk walk(dm);
        try {
            bool loaded = leftOut.Move([&] { dm.FileName.First(); });
            const int n = dm.FileName.RecordCount();
            TCommandProgress progress(state.View(), n);
            for (int i = 0; i < n; ++i, loaded = leftOut.Move([&] { dm.FileName.Next(); })) {
                progress.Step(i);
                if (loaded)
                    added += ExtractCurrentFile(state, leftOut, walk.Rows());
            }
        } catch (const Error &) {
            // The rows found before the error stay, and the lists show where it stopped.
            try {
                walk.End();
            } catch (const Error &) {
                // The error that stopped the walk is the one to report.
            }
            throw;
        }
        walk.End();
        transaction.Commit();
    }
    // Reported once the others are stored, so one bad file loses none of them.
    leftOut.Report(state.View());
    return added;
}

QString ExtractionMessage(TWindowState &state, int added)
{
    TDM &dm = state.DM;
    const int files = dm.FileName.IsOpen() ? dm.FileName.RecordCount() : 0;
    const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    QSqlQuery stored = dm.Select(QStringLiteral("select count(*) from WordsList where ProductID=?"), {project});
    const int phrases = stored.next() ? stored.value(0).toInt() : 0;
    return TCoreText::tr("Extract: %1 phrases from %2 files, %3 new").arg(phrases).arg(files).arg(added);
}

} // namespace lexifold
