#include "commands/Dictionary.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/BulkPhraseRows.h"
#include "commands/Extraction.h"
#include "commands/PhraseTranslations.h"
#include "data/IntegerText.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"
#include "translate/StoredTranslations.h"
#include "translate/TokenMatcher.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace lexifold {

namespace {

const QString kSrcWord = QStringLiteral("SrcWord");
const QString kToken = QStringLiteral("Token");

void RequirePhraseList(const TDM &dm)
{
    if (!dm.WordsList.IsOpen())
        throw Error(TCoreText::tr("There are no phrases to work on: choose a project and one of its files first."));
}

// The cascade is held for the whole walk (the phrase writers leave FBusy as they find it), so
// no move of the walk marks a phrase. Once the walk is stored, the hold ends and the phrase
// handler runs once for the row the walk left current, as the user's own move there would.
void EndWalk(TDM &dm, Transaction &transaction, TBusyGuard &hold)
{
    transaction.Commit();
    hold.Release();
    if (dm.WordsList.IsOpen() && dm.WordsList.RecordCount() > 0)
        dm.WordsListAfterScroll();
}

// Ends an edit or insert the grid left open, as the walk's first move would, so that the rows
// indexed before the walk stay where they are.
void LeavePendingEdit(Dataset &words)
{
    if (!words.IsEditing())
        return;
    if (words.IsModified())
        words.Post();
    else
        words.Cancel();
}

// The phrase list's rows by token, for pairs of the other version of the file; of a token held
// twice, the row with the lower id (a row not stored yet has none and comes last).
TTokenMatcher RowsByToken(const Dataset &words, const TPhrasePairList &otherVersion)
{
    const int idColumn = int(words.FieldNames().indexOf(QStringLiteral("id")));
    const int tokenColumn = int(words.FieldNames().indexOf(kToken));
    QList<int> rows(words.RecordCount());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const QVariant idA = words.Value(a, idColumn);
        const QVariant idB = words.Value(b, idColumn);
        if (idA.isNull() || idB.isNull())
            return !idA.isNull() && idB.isNull();
        return idA.toLongLong() < idB.toLongLong();
    });
    TTokenMatcher index(otherVersion);
    for (const int row : std::as_const(rows))
        index.Insert(words.Value(row, tokenColumn).toString(), row);
    return index;
}

// The rows "Add new phrases from file..." adds. In bulk they are queued for the store
// (TBulkPhraseRows) and the list learns them at the end, standing on the row the walk reached
// last, as appending and posting each would have left it; otherwise each is appended and
// posted through the list.
class TAddedPhrases {
public:
    explicit TAddedPhrases(TDM &dm) : m_dm(dm), m_before(dm.WordsList.RecordCount())
    {
        const QString project = dm.ProductsList.FieldAsString(QStringLiteral("id"));
        const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
        // Without both ids the phrase writers refuse the row, and say why.
        if (!dm.WritesInBulk() || !IsIntegerText(project) || !IsIntegerText(file))
            return;
        m_project = project.toLongLong();
        m_file = file.toLongLong();
        m_rows.emplace(dm);
    }
    int Count() const { return m_added; }
    void Visit(int row)
    {
        m_row = row;
        if (!m_rows)
            m_dm.WordsList.MoveTo(row);
    }
    /// Adds the pair as an untranslated phrase; its row, or nothing when the list took no row.
    std::optional<int> Add(const TPhrasePair &pair)
    {
        if (m_rows) {
            m_rows->Add(m_project, m_file, {pair.Token, pair.Phrase, QString(), QString(), TPhraseState::Untranslated});
            m_row = m_before + m_added++;
            return m_row;
        }
        Dataset &words = m_dm.WordsList;
        if (!words.IsEditing())
            words.Append();
        if (words.GetState() != Dataset::State::Inserting)
            return std::nullopt;
        words.SetFieldAsString(kToken, pair.Token);
        words.SetFieldAsString(kSrcWord, pair.Phrase);
        SetPhraseState(words, TPhraseState::Untranslated);
        words.PostOrCancel();
        ++m_added;
        return words.CurrentRow();
    }
    /// Writes what is queued and shows it.
    void End()
    {
        if (!m_rows)
            return;
        m_rows->Flush();
        ShowWritten();
    }
    /// The list learns the rows written (also those before an error) and stands on the row the
    /// walk reached last.
    void ShowWritten()
    {
        if (!m_rows || m_rows->Written().RowsWritten() == 0)
            return;
        Dataset &words = m_dm.WordsList;
        QSqlQuery stored = m_dm.Select(QStringLiteral("select * from vwWordsList where id between ? and ? order by id"),
                                       {m_rows->Written().FirstId(), m_rows->Written().LastId()});
        m_rows.reset();
        words.AppendStoredRows(stored);
        words.MoveTo(m_row);
    }

private:
    TDM &m_dm;
    const int m_before;
    std::optional<TBulkPhraseRows> m_rows;
    qint64 m_project = 0;
    qint64 m_file = 0;
    int m_added = 0;
    int m_row = -1;
};

// The frame of the two file commands: nothing at all when the dialog was cancelled; else the
// file's pairs, read while FBusy is set and the grids are held, walked by the command.
template<typename Walk>
int WalkFilePairs(TWindowState &state, const std::optional<QString> &path, Walk walk)
{
    if (!path)
        return 0;
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    RequirePhraseList(dm);
    Transaction transaction(dm, Transaction::OnError::Keep);
    TBusyGuard hold(dm);
    TControlsGuard controls{&words};

    TPhrasePairList pairs;
    CollectPhrasePairsFromFile(state, *path, pairs);
    if (pairs.isEmpty())
        return 0;
    LeavePendingEdit(words);
    TCommandProgress progress(state.View(), int(pairs.size()), TProgressUnit::Phrases);
    const int changed = walk(words, pairs, progress);
    EndWalk(dm, transaction, hold);
    return changed;
}

// Walks the current file's phrase list in one transaction with the controls held, giving each
// row to visit(walk, i); the list is moved once at the end.
template<typename Visit>
void WalkPhraseList(TWindowState &state, Visit visit)
{
    TDM &dm = state.DM;
    RequirePhraseList(dm);
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&dm.WordsList};
    TBusyGuard hold(dm);

    dm.WordsList.First();
    TPhraseTranslations walk(dm);
    const int count = walk.Count();
    TCommandProgress progress(state.View(), count, TProgressUnit::Phrases);
    for (int i = 0; i < count; ++i) {
        progress.Step(i);
        walk.Visit(i);
        visit(walk, i);
    }
    walk.End(true);
    EndWalk(dm, transaction, hold);
}

} // namespace

int AutoTranslate(TWindowState &state)
{
    RequirePhraseList(state.DM);
    Transaction transaction(state.DM, Transaction::OnError::Keep);
    const TStoredTranslations dictionary(state.DM.AllWords, state.DM.ProjectLanguage());
    const int changed = AutoTranslate(state, dictionary);
    transaction.Commit();
    return changed;
}

int AutoTranslate(TWindowState &state, const TStoredTranslations &dictionary)
{
    return AutoTranslate(state, dictionary, TFuzzyLookup{}).exact;
}

TAutoTranslated AutoTranslate(TWindowState &state, const TStoredTranslations &dictionary, const TFuzzyLookup &fuzzy)
{
    TAutoTranslated changed;
    // The memory is asked for the untranslated phrases that no equal source text translates.
    const auto asksMemory = [&](TPhraseTranslations &walk, int i) {
        return fuzzy.find && walk.State(i) == TPhraseState::Untranslated && !IsBlankText(walk.Source(i))
               && !dictionary.Find(walk.Source(i));
    };
    WalkPhraseList(state, [&](TPhraseTranslations &walk, int i) {
        if (i == 0 && fuzzy.find && fuzzy.prepare) {
            // A row given its translation changes what no later row is asked or answered.
            QList<TFuzzyAsk> asks;
            for (int row = 0; row < walk.Count(); ++row) {
                if (asksMemory(walk, row))
                    asks.append({walk.Source(row), walk.Id(row)});
            }
            fuzzy.prepare(asks);
        }
        const QString source = walk.Source(i);
        const TPhraseState phraseState = walk.State(i);
        // A person's translation is never replaced by a guess.
        if (IsBlankText(source) || phraseState == TPhraseState::Translated)
            return;
        if (const QString *translation = dictionary.Find(source)) {
            changed.exact += walk.Give(*translation, TPhraseState::NeedsReview);
        } else if (asksMemory(walk, i)) {
            if (const std::optional<QString> suggestion = fuzzy.find({source, walk.Id(i)}))
                changed.fuzzy += walk.Give(*suggestion, TPhraseState::NeedsReview);
        }
    });
    return changed;
}

int FillGaps(TWindowState &state)
{
    int changed = 0;
    WalkPhraseList(state, [&](TPhraseTranslations &walk, int i) {
        // Only an exactly empty translation is a gap; one of blanks was put there on purpose, and
        // so was an empty one marked translated.
        if (walk.Translation(i).isEmpty() && walk.State(i) != TPhraseState::Translated)
            changed += walk.Give(walk.Source(i), TPhraseState::NeedsReview);
    });
    return changed;
}

int ImportTranslations(TWindowState &state, const std::optional<QString> &path)
{
    return WalkFilePairs(state, path,
                         [&state](Dataset &words, const TPhrasePairList &pairs, TCommandProgress &progress) {
                             const TTokenMatcher rows = RowsByToken(words, pairs);
                             // Every line of a token brings the phrase of its first line.
                             QHash<QString, QString> phrases;
                             for (const TPhrasePair &pair : pairs) {
                                 if (!phrases.contains(pair.Token))
                                     phrases.insert(pair.Token, pair.Phrase);
                             }
                             TPhraseTranslations walk(state.DM);
                             int changed = 0;
                             int done = 0;
                             for (const TPhrasePair &pair : pairs) {
                                 progress.Step(done++);
                                 const int *row = rows.Find(pair.Token);
                                 if (!row)
                                     continue;
                                 walk.Visit(*row);
                                 changed += walk.Give(phrases.value(pair.Token), TPhraseState::Translated);
                             }
                             walk.End(false);
                             return changed;
                         });
}

int AddNewPhrases(TWindowState &state, const std::optional<QString> &path)
{
    return WalkFilePairs(state, path,
                         [&state](Dataset &words, const TPhrasePairList &pairs, TCommandProgress &progress) {
                             // Rows added here join the index, so a token's later lines find the row of its first.
                             TTokenMatcher rows = RowsByToken(words, pairs);
                             TAddedPhrases added(state.DM);
                             int done = 0;
                             try {
                                 for (const TPhrasePair &pair : pairs) {
                                     progress.Step(done++);
                                     if (const int *row = rows.Find(pair.Token)) {
                                         added.Visit(*row);
                                         continue;
                                     }
                                     if (const std::optional<int> row = added.Add(pair))
                                         rows.Insert(pair.Token, *row);
                                 }
                                 added.End();
                             } catch (const Error &) {
                                 added.ShowWritten();
                                 throw;
                             }
                             return added.Count();
                         });
}

} // namespace lexifold
