#pragma once

#include "data/PhraseState.h"
#include "workbench/PhrasePairList.h"

#include <QList>
#include <QString>

namespace lexifold {

/// A phrase row of a file as the store holds it before an extraction.
struct TStoredPhrase {
    qint64 Id = 0;
    QString Token;
    QString SrcWord;
    QString DstWord;
    bool Obsolete = false;
};

/// A row an extraction adds. A token whose source text changed brings its old translation as a
/// suggestion to review, with the source it had before.
struct TNewPhrase {
    QString Token;
    QString SrcWord;
    QString DstWord;
    QString PrevSrcWord;
    TPhraseState State = TPhraseState::Untranslated;
};

/// What an extraction changes in one file's rows.
struct TExtractionPlan {
    QList<TNewPhrase> Added; // in the order of the pairs
    QList<qint64> Obsoleted; // rows no longer in the file, or replaced by a changed source
    QList<qint64> Revived;   // obsolete rows whose token and text are back
};

/// Matches a file's pairs to its stored rows: a pair whose token and text a row holds keeps
/// that row (an obsolete one comes back); a pair whose token a row holds with another text
/// replaces it (the row becomes obsolete, the new one needs review with its translation); any
/// other pair is a new untranslated row. Rows left over no longer occur in the file and become
/// obsolete, but only when `complete` says the pairs are all the file holds.
TExtractionPlan PlanExtraction(const QList<TStoredPhrase> &stored, const TPhrasePairList &pairs, bool complete);

} // namespace lexifold
