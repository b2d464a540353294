#include "commands/Dictionary.h"

#include "CommandProgress.h"
#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/Extraction.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"
#include "translate/StoredTranslations.h"
#include "translate/TokenMatcher.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace lexifold {

namespace {

const QString kSrcWord = QStringLiteral("SrcWord");
const QString kDstWord = QStringLiteral("DstWord");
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

// Sets the current phrase's translation and state and posts it; true when the translation
// changed.
bool PostTranslation(Dataset &words, const QString &translation, TPhraseState state)
{
    const bool changed = words.FieldAsString(kDstWord) != translation;
    words.SetFieldAsString(kDstWord, translation);
    SetPhraseState(words, state);
    words.Post();
    return changed;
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
    TCommandProgress progress(state.View(), int(pairs.size()));
    const int changed = walk(words, pairs, progress);
    EndWalk(dm, transaction, hold);
    return changed;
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
    return AutoTranslate(state, dictionary, TFuzzyLookup()).exact;
}

TAutoTranslated AutoTranslate(TWindowState &state, const TStoredTranslations &dictionary, const TFuzzyLookup &fuzzy)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    RequirePhraseList(dm);
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&words};
    TBusyGuard hold(dm);

    TAutoTranslated changed;
    words.First();
    const int count = words.RecordCount();
    TCommandProgress progress(state.View(), count);
    for (int i = 0; i < count; ++i) {
        progress.Step(i);
        const QString source = words.FieldAsString(kSrcWord);
        const TPhraseState phraseState = CurrentPhraseState(words);
        // A person's translation is never replaced by a guess.
        if (!IsBlankText(source) && phraseState != TPhraseState::Translated) {
            if (const QString *translation = dictionary.Find(source)) {
                if (!words.IsEditing())
                    words.Edit();
                changed.exact += PostTranslation(words, *translation, TPhraseState::NeedsReview);
            } else if (fuzzy && phraseState == TPhraseState::Untranslated) {
                if (const std::optional<QString> suggestion
                    = fuzzy(source, words.FieldAsString(QStringLiteral("id")).toLongLong())) {
                    if (!words.IsEditing())
                        words.Edit();
                    changed.fuzzy += PostTranslation(words, *suggestion, TPhraseState::NeedsReview);
                }
            }
        }
        words.Next();
    }
    EndWalk(dm, transaction, hold);
    return changed;
}

int FillGaps(TWindowState &state)
{
    TDM &dm = state.DM;
    Dataset &words = dm.WordsList;
    RequirePhraseList(dm);
    Transaction transaction(dm, Transaction::OnError::Keep);
    TControlsGuard controls{&words};
    TBusyGuard hold(dm);

    int changed = 0;
    words.First();
    const int count = words.RecordCount();
    TCommandProgress progress(state.View(), count);
    for (int i = 0; i < count; ++i) {
        progress.Step(i);
        if (!words.IsEditing())
            words.Edit();
        // Only an exactly empty translation is a gap; one of blanks was put there on purpose, and
        // so was an empty one marked translated.
        if (words.IsEditing() && words.FieldAsString(kDstWord).isEmpty()
            && CurrentPhraseState(words) != TPhraseState::Translated)
            changed += PostTranslation(words, words.FieldAsString(kSrcWord), TPhraseState::NeedsReview);
        // An edit entered without a change ends at the move without a write.
        words.Next();
    }
    EndWalk(dm, transaction, hold);
    return changed;
}

int ImportTranslations(TWindowState &state, const std::optional<QString> &path)
{
    return WalkFilePairs(state, path, [](Dataset &words, const TPhrasePairList &pairs, TCommandProgress &progress) {
        const TTokenMatcher rows = RowsByToken(words, pairs);
        // Every line of a token brings the phrase of its first line.
        QHash<QString, QString> phrases;
        for (const TPhrasePair &pair : pairs) {
            if (!phrases.contains(pair.Token))
                phrases.insert(pair.Token, pair.Phrase);
        }
        int changed = 0;
        int done = 0;
        for (const TPhrasePair &pair : pairs) {
            progress.Step(done++);
            const int *row = rows.Find(pair.Token);
            if (!row)
                continue;
            words.MoveTo(*row);
            if (!words.IsEditing())
                words.Edit();
            if (words.GetState() == Dataset::State::Editing)
                changed += PostTranslation(words, phrases.value(pair.Token), TPhraseState::Translated);
        }
        return changed;
    });
}

int AddNewPhrases(TWindowState &state, const std::optional<QString> &path)
{
    return WalkFilePairs(state, path, [](Dataset &words, const TPhrasePairList &pairs, TCommandProgress &progress) {
        // Rows added here join the index, so a token's later lines find the row of its first.
        TTokenMatcher rows = RowsByToken(words, pairs);
        int added = 0;
        int done = 0;
        for (const TPhrasePair &pair : pairs) {
            progress.Step(done++);
            if (const int *row = rows.Find(pair.Token)) {
                words.MoveTo(*row);
                continue;
            }
            if (!words.IsEditing())
                words.Append();
            if (words.GetState() != Dataset::State::Inserting)
                continue;
            words.SetFieldAsString(kToken, pair.Token);
            words.SetFieldAsString(kSrcWord, pair.Phrase);
            SetPhraseState(words, TPhraseState::Untranslated);
            words.Post();
            rows.Insert(pair.Token, words.CurrentRow());
            ++added;
        }
        return added;
    });
}

} // namespace lexifold
