#include "commands/Extraction.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/BulkPhraseRows.h"
#include "commands/PairSearch.h"
#include "data/CommitGroups.h"
#include "data/SqliteHandle.h"
#include "data/Transaction.h"
#include "text/ScriptFile.h"
#include "workbench/ExtractionPlan.h"

#include <QSqlQuery>

#include <exception>
#include <functional>
#include <optional>

namespace lexifold {

namespace {

// The file's rows as the store holds them, in id order: read through Qt SQL, or in bulk by one
// select prepared for the whole walk.
class TStoredPhrases {
public:
    explicit TStoredPhrases(TDM &dm, bool bulk) : m_dm(dm)
    {
        if (bulk)
            m_select.emplace(dm.Conn, SqliteHandle(dm.Conn), QString::fromLatin1(kSelect));
    }
    /// The rows of the file list's current file.
    QList<TStoredPhrase> Of(const Dataset &files)
    {
        QList<TStoredPhrase> stored;
        if (m_select) {
            m_select->Run(files.FieldAsInteger(QStringLiteral("id")));
            while (m_select->Next())
                stored.append({m_select->Integer(0), m_select->Text(1), m_select->Text(2), m_select->Text(3),
                               m_select->Integer(4) != 0});
            return stored;
        }
        QSqlQuery query = m_dm.Select(QString::fromLatin1(kSelect), {files.FieldAsString(QStringLiteral("id"))});
        while (query.next())
            stored.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString(), query.value(4).toInt() != 0});
        return stored;
    }

    enum class TMatch { NoRows, Same, Other };
    /// How the current file's rows stand to its pairs, in bulk: none at all, the live ones the
    /// pairs in id order (as when a file is extracted again unchanged: nothing to do), or other.
    /// Compared as the store holds the texts, so that a file unchanged is not decoded.
    TMatch Match(const Dataset &files, const TEncodedPairs &pairs)
    {
        m_select->Run(files.FieldAsInteger(QStringLiteral("id")));
        bool any = false;
        qsizetype pair = 0;
        while (m_select->Next()) {
            any = true;
            if (m_select->Integer(4) != 0)
                continue;
            if (pair == pairs.Size() || m_select->Utf8(1) != pairs.Token(pair)
                || m_select->Utf8(2) != pairs.Phrase(pair))
                return TMatch::Other;
            ++pair;
        }
        return !any ? TMatch::NoRows : pair == pairs.Size() ? TMatch::Same : TMatch::Other;
    }

private:
    static constexpr const char *kSelect
        = "select id, Token, SrcWord, DstWord, Obsolete from WordsList where FileNameID=? order by id";
    TDM &m_dm;
    std::optional<THandleSelect> m_select;
};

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
        dm.RunCommand(QStringLiteral("update WordsList set Obsolete=?, Changes=Changes+1 where id=?"),
                      {obsolete ? 1 : 0, id});
    return !ids.isEmpty();
}

// Says in the message line how a search went, as the window shows it while it searches; false,
// with the engine's message in *error when given, when an error ended the search.
bool ShowSearch(TMainView &view, const TPairSearch &search, QString *error)
{
    // Every match would write the same text; once is enough for a file of many matches.
    if (search.Found)
        view.SetMessage(TCoreText::tr("Reg.expr found:"));
    else if (!search.Error)
        view.SetMessage(TCoreText::tr("Regexpr. not found in string."));
    if (!search.Error)
        return true;
    view.SetMessage(TCoreText::tr("Error: \"%1\"").arg(*search.Error));
    if (error)
        *error = *search.Error;
    return false;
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
    return ShowSearch(state.View(), SearchPairs(state.FRegExpr, text, pairs), error);
}

bool CollectPhrasePairsFromFile(TWindowState &state, const QString &path, TPhrasePairList &pairs, QString *error)
{
    // Decoded exactly as the source view shows the file, so positions agree with it.
    const TScriptFile script = ReadScriptFile(path, state.DM.ProjectEncoding());
    state.AssignExpression(state.View().ExpressionText());
    return CollectPhrasePairs(state, script.FText, pairs, error);
}

namespace {

// Stores the pairs found in the current file at `path` as `plan` says, in bulk when `bulk` is
// given and else through the phrase list. Returns the number of rows added.
int StorePlan(TDM &dm, const QString &path, const TExtractionPlan &plan, TBulkPhraseRows *bulk)
{
    const qint64 project = dm.ProductsList.FieldAsInteger(QStringLiteral("id"));
    const qint64 file = dm.FileName.FieldAsInteger(QStringLiteral("id"));
    if (bulk && !plan.Added.isEmpty())
        bulk->RequireParents(project, file, path);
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

// Names the file when an error ended its search.
void NoteSearchError(TLeftOutFiles &leftOut, const QString &path, const std::optional<QString> &error)
{
    if (error)
        leftOut.Failed(TCoreText::tr("The expression failed on %1: %2").arg(path, *error));
}

// Stores the pairs found in the current file at `path` through the phrase list; `error` is the
// engine's message when an error ended the search. Returns the number of rows added.
int StorePairs(TDM &dm, TLeftOutFiles &leftOut, TStoredPhrases &stored, const QString &path,
               const TPhrasePairList &pairs, const std::optional<QString> &error)
{
    NoteSearchError(leftOut, path, error);
    if (pairs.isEmpty())
        return 0;
    // A search that failed, or found nothing (perhaps the wrong expression), is no proof
    // that the file's other phrases are gone.
    return StorePlan(dm, path, PlanExtraction(stored.Of(dm.FileName), pairs, !error), nullptr);
}

// Stores the pairs found in the current file at `path` in bulk: when it has no stored rows, each
// is a new row as it stands; when its live rows are its pairs, nothing changes; else its pairs are
// matched with its rows as through the phrase list. Returns the number of rows added.
int StoreEncodedPairs(TDM &dm, TLeftOutFiles &leftOut, TStoredPhrases &stored, const QString &path,
                      const TEncodedPairs &pairs, const std::optional<QString> &error, TBulkPhraseRows &bulk)
{
    NoteSearchError(leftOut, path, error);
    if (pairs.IsEmpty())
        return 0;
    switch (stored.Match(dm.FileName, pairs)) {
    case TStoredPhrases::TMatch::Same:
        return 0;
    case TStoredPhrases::TMatch::Other:
        return StorePlan(dm, path, PlanExtraction(stored.Of(dm.FileName), pairs.Decoded(), !error), &bulk);
    case TStoredPhrases::TMatch::NoRows:
        break;
    }
    const qint64 project = dm.ProductsList.FieldAsInteger(QStringLiteral("id"));
    const qint64 file = dm.FileName.FieldAsInteger(QStringLiteral("id"));
    bulk.RequireParents(project, file, path);
    bulk.AddUntranslated(project, file, pairs);
    return int(pairs.Size());
}

QString CurrentFilePath(const Dataset &files)
{
    return files.FieldAsString(QStringLiteral("FilePath")) + files.FieldAsString(QStringLiteral("FileName"));
}

// Searches the current file, as the cascade has loaded it or else read from its file, and posts
// its phrases through the phrase list; returns the number of rows added.
int ExtractCurrentFile(TWindowState &state, TLeftOutFiles &leftOut)
{
    TDM &dm = state.DM;
    TPhrasePairList pairs;
    const QString path = CurrentFilePath(dm.FileName);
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
    TStoredPhrases stored(dm, false);
    return StorePairs(dm, leftOut, stored, path, pairs, searched ? std::nullopt : std::optional<QString>(error));
}

// Takes the current file as the search ahead read and searched it, and stores its phrases in bulk,
// telling the user what its search found as a search on this thread does.
int ExtractSearchedFile(TWindowState &state, TLeftOutFiles &leftOut, TPairSearchAhead &ahead, TStoredPhrases &stored,
                        TBulkPhraseRows &bulk)
{
    TDM &dm = state.DM;
    TSearchedFile file = ahead.Take(dm.FileName.CurrentRow());
    if (!leftOut.Move([&] {
            if (file.ReadError)
                std::rethrow_exception(file.ReadError);
        }))
        return 0;
    // The window's engine is left with the expression, as a search on this thread leaves it.
    state.AssignExpression(state.View().ExpressionText());
    ShowSearch(state.View(), file.Search, nullptr);
    return StoreEncodedPairs(dm, leftOut, stored, CurrentFilePath(dm.FileName), file.Pairs, file.Search.Error, bulk);
}

// The file list's rows, in its order.
QList<TFileToSearch> FilesToSearch(const Dataset &files)
{
    const int path = int(files.FieldNames().indexOf(QStringLiteral("FilePath")));
    const int name = int(files.FieldNames().indexOf(QStringLiteral("FileName")));
    QList<TFileToSearch> list;
    list.reserve(files.RecordCount());
    for (int row = 0; row < files.RecordCount(); ++row)
        list.append({files.Value(row, path).toString(), files.Value(row, name).toString()});
    return list;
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
        // The walk's new rows are all untranslated or to review, and each file's parents are
        // checked once: the store need not check every row.
        m_rows.emplace(dm, TBulkInsert::Checks::Caller);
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
        std::optional<TStatementJournalInMemory> journal;
        if (dm.WritesInBulk())
            journal.emplace(dm.Conn);
        Transaction transaction(dm, Transaction::OnError::Keep);
        TControlsGuard controls{&dm.FileName, &dm.WordsList};
        TBulkWalk walk(dm);
        TCommitGroups groups(dm, transaction);
        try {
            bool loaded = leftOut.Move([&] { dm.FileName.First(); });
            const int n = dm.FileName.RecordCount();
            TCommandProgress progress(state.View(), n, TProgressUnit::Files);
            // In bulk the files are read and searched ahead while this thread stores their rows.
            std::optional<TPairSearchAhead> ahead;
            std::optional<TStoredPhrases> stored;
            if (walk.Rows() && n > 0) {
                ahead.emplace(FilesToSearch(dm.FileName), state.View().ExpressionText(), dm.ProjectEncoding());
                stored.emplace(dm, true);
            }
            for (int i = 0; i < n; ++i, loaded = leftOut.Move([&] { dm.FileName.Next(); })) {
                progress.Step(i);
                if (loaded)
                    added += ahead ? ExtractSearchedFile(state, leftOut, *ahead, *stored, *walk.Rows())
                                   : ExtractCurrentFile(state, leftOut);
                // In bulk the files done are committed in groups, whole files only.
                if (ahead)
                    groups.UnitDone(added, [&] { walk.Rows()->Flush(); });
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
        groups.Finish();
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
