#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace lexifold {

class Dataset;

/// Where a phrase's translation stands; stored as its number in WordsList.State.
enum class TPhraseState { Untranslated = 0, NeedsReview = 1, Translated = 2 };

namespace phrase_fields {
inline const QString State = QStringLiteral("State");
/// 1 when the phrase no longer occurs in its file: kept, but neither translated nor offered.
inline const QString Obsolete = QStringLiteral("Obsolete");
/// The source text a changed phrase had before, shown while its translation needs review.
inline const QString PrevSrcWord = QStringLiteral("PrevSrcWord");
/// How many times the row was written; a post checks it is still the count it read.
inline const QString Changes = QStringLiteral("Changes");
} // namespace phrase_fields

/// "untranslated", "needs-review", "translated": the names listings and set-state use.
QString PhraseStateName(TPhraseState state);
/// The state a name stands for; nothing for any other text.
std::optional<TPhraseState> PhraseStateFromName(const QString &name);
/// The state a stored value stands for (null and unknown numbers read as untranslated).
TPhraseState PhraseStateOf(const QVariant &stored);

/// The current phrase's state, read from the phrase list.
TPhraseState CurrentPhraseState(const Dataset &phrases);
/// Sets the state of the phrase being edited or inserted; it is stored at the post.
void SetPhraseState(Dataset &phrases, TPhraseState state);

/// Run before a phrase is posted: a translation typed (or set) without a state of its own
/// makes the phrase translated, or untranslated when it was emptied; a phrase that leaves
/// "needs review" forgets the source it had before.
void ApplyTypedState(Dataset &phrases);

} // namespace lexifold
