#pragma once

#include "regex/RegExpr.h"
#include "translate/ChunkStarts.h"
#include "translate/PhrasePattern.h"

#include <QString>

#include <memory>
#include <vector>

namespace lexifold {

/// Where a phrase's search goes on after group 2 (start, length) of a match beginning at
/// matchStart became `inserted` characters: right after them; one character further when group 2
/// was empty at the very start of the match, since the search from there would find the same
/// match at the same place again, for ever. `following` is the text from right after the
/// inserted characters (its first two code units are enough).
inline int NextResume(int matchStart, int start, int length, int inserted, QStringView following)
{
    const int next = start + inserted;
    return length == 0 && matchStart == start ? next + NextCharIndex(following, 0) : next;
}

/// The working text of a translation run, replaced phrase by phrase with the results of the
/// sequential search (ReplacePhrase), but without searching the whole text for every phrase:
/// a phrase pattern matches only where its pinned literal occurs, so only the places near the
/// literal's occurrences are tried. The text is held in chunks and one index tells, for each
/// three-character run, which chunks may hold it, so a replacement rewrites one chunk and the
/// occurrences of a literal are looked for only in the chunks that hold all of its runs.
class TPhraseReplacer {
public:
    explicit TPhraseReplacer(QString text);
    ~TPhraseReplacer();
    TPhraseReplacer(const TPhraseReplacer &) = delete;
    TPhraseReplacer &operator=(const TPhraseReplacer &) = delete;

    /// Whether Replace can take the phrase: a non-empty literal, a translation without NUL and
    /// a pattern whose context before the pinned group is bounded.
    static bool Accepts(const QString &pattern, int pinnedStart, const QString &literal, const QString &translation);

    /// Replaces group 2 of every match of the pattern, whose group at the 1-based position
    /// pinnedStart holds exactly the literal, as ReplacePhrase would, searching with the engine
    /// it assigns the pattern to. Returns false, changing nothing, when it does not accept the
    /// phrase or the text holds a NUL: then only the sequential search gives the result. Raises
    /// the engine's errors. With slotForm (the run's BuildSlotPattern and the phrase's literals in
    /// it) the engine searches that one compiled form wherever it matches as the pattern does, so
    /// a run compiles once instead of once per phrase.
    bool Replace(TRegExpr &engine, const QString &pattern, int pinnedStart, const QString &literal,
                 const QString &translation, const TSlotPattern *slotForm = nullptr,
                 const QStringList &slotLiterals = {});

    /// The working text as it stands.
    QString Text() const;
    /// Whether a replacement changed the text since the replacer took it (it may since have come
    /// back to what it was).
    bool Changed() const { return m_changed; }
    /// The working text, ending the replacer (Replace then takes nothing): its index is let go
    /// before the whole text is put together, and the chunks after. Where the replacer holds
    /// the only reference to the text it was given, the working text is put together in that
    /// text's own memory, so a large file is not held twice.
    QString TakeText();
    /// Takes a new working text (after a sequential replacement).
    void SetText(QString text);

private:
    struct TChunk;
    struct TRunIndex;

    void Build(QString text);
    QString FinishInBase();
    int ChunkAt(int pos) const;
    QString Slice(int from, int to) const;
    void Edit(int pos, int length, const QString &replacement);
    void AddRuns(int chunk, int from, int to);
    void Rebalance(int chunk);
    void MergeWithNext(int chunk);
    void Renumber();
    int Start(int chunk) const;
    std::vector<int> Occurrences(const QString &literal) const;
    bool RunsOn(int chunk, int at, QStringView literal) const;
    int ContextStart(int occurrence, int floor, const struct TPinnedContext &context) const;

    QString m_base; // the text the unedited chunks are pieces of
    std::vector<TChunk> m_chunks;
    TChunkStarts m_starts;
    std::vector<int> m_chunkOfSlot; // index slot -> chunk
    std::unique_ptr<TRunIndex> m_index;
    int m_length = 0;
    bool m_hasNul = false;
    bool m_changed = false;
};

} // namespace lexifold
