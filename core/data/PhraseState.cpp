/*
 * Converts a phrase's state between enum, stored number and name, and reads or sets it on the
 * current row of the phrase list. ApplyTypedState brings state and former source into line before
 * a post, using the same read and set functions.
 */
#include "data/PhraseState.h"

#include "data/Dataset.h"

namespace lexifold {

namespace {

const QString kDstWord = QStringLiteral("DstWord");

} // namespace

QString PhraseStateName(TPhraseState state)
{
    switch (state) {
    case TPhraseState::NeedsReview:
        return QStringLiteral("needs-review");
    case TPhraseState::Translated:
        return QStringLiteral("translated");
    case TPhraseState::Untranslated:
        break;
    }
    return QStringLiteral("untranslated");
}

std::optional<TPhraseState> PhraseStateFromName(const QString &name)
{
    for (const TPhraseState state : {TPhraseState::Untranslated, TPhraseState::NeedsReview, TPhraseState::Translated}) {
        // Compares with the names PhraseStateName gives, so both directions share one spelling; "
        // Translated " matches too.
        if (name.trimmed().compare(PhraseStateName(state), Qt::CaseInsensitive) == 0)
            return state;
    }
    return std::nullopt;
}

TPhraseState PhraseStateOf(const QVariant &stored)
{
    // toInt gives 0 for null or non-numeric text, which lands in the default just as 7 does.
    switch (stored.toInt()) {
    case int(TPhraseState::NeedsReview):
        return TPhraseState::NeedsReview;
    case int(TPhraseState::Translated):
        return TPhraseState::Translated;
    default:
        return TPhraseState::Untranslated;
    }
}

TPhraseState CurrentPhraseState(const Dataset &phrases)
{
    if (!phrases.HasField(phrase_fields::State))
        return TPhraseState::Untranslated;
    return PhraseStateOf(phrases.FieldAsString(phrase_fields::State));
}

void SetPhraseState(Dataset &phrases, TPhraseState state)
{
    phrases.SetFieldAsString(phrase_fields::State, QString::number(int(state)));
}

void ApplyTypedState(Dataset &phrases)
{
    if (!phrases.HasField(phrase_fields::State))
        return;
    // A state set explicitly wins over one derived from the translation, so a text can be stored
    // together with needs-review.
    if (!phrases.FieldSet(phrase_fields::State) && phrases.FieldSet(kDstWord))
        SetPhraseState(phrases, phrases.FieldAsString(kDstWord).isEmpty() ? TPhraseState::Untranslated
                                                                          : TPhraseState::Translated);
    // Runs after the state is settled: typing a translation over a needs-review phrase first makes
    // it translated, and only then does this test see the new state and clear the former source.
    if (phrases.HasField(phrase_fields::PrevSrcWord) && CurrentPhraseState(phrases) != TPhraseState::NeedsReview
        && !phrases.FieldAsString(phrase_fields::PrevSrcWord).isEmpty())
        phrases.SetFieldAsString(phrase_fields::PrevSrcWord, QString());
}

} // namespace lexifold
