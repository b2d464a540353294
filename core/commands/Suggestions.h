#pragma once

#include "memory/WordIndex.h"
#include "text/TextDiff.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace lexifold {

class TDM;

/// A remembered translation offered for a phrase.
struct TSuggestion {
    /// How alike the remembered source is to the phrase's, 0 to 100 (see FuzzyScore).
    int score = 0;
    /// The remembered source text and its translation (adapted when `adapted`).
    QString source;
    QString translation;
    /// The translation was changed to the phrase's numbers or placeholders.
    bool adapted = false;
    /// Where it comes from: a phrase of a project (its id, project, file and token), or an
    /// imported memory unit (phraseId 0, project "TMX", token its note).
    qint64 phraseId = 0;
    QString project;
    QString file;
    QString token;
    /// What differs from the remembered source to the phrase's source, word by word.
    QList<TDiffPiece> differences;
};

/// What a suggestion is asked for.
struct TSuggestionQuery {
    QString source;
    /// The phrase's project's target language: the memory is the translated rows of the
    /// projects and units of that language, or of all of them when it is "".
    QString language;
    /// The phrase itself, never suggested to itself.
    qint64 phraseId = 0;
    int minScore = 75;
    int limit = 3;
};

/// The best suggestions, best first (ties: the oldest row), at or above the minimum score,
/// one per distinct source and translation. Candidates come from the store's memory index:
/// the rows that hold the source's rarest words, scored by FuzzyScore.
QList<TSuggestion> Suggest(TDM &dm, const TSuggestionQuery &query);

/// Suggestions for a command that asks for many phrases in a row: the memory is loaded into a
/// word index at the first ask (again only for another language) and asked from there. Rows
/// made translated meanwhile are not seen, so it suits a command that writes none.
class TBatchSuggestions {
public:
    explicit TBatchSuggestions(TDM &dm) : m_dm(dm) {}
    /// Searches the index for the candidates of many queries at once, on several threads, for
    /// the Suggest calls with those queries that follow (queries of another language than the
    /// first are searched when they are asked).
    void Prepare(const QList<TSuggestionQuery> &queries);
    QList<TSuggestion> Suggest(const TSuggestionQuery &query);

    /// Told on the calling thread while the memory is loaded (the rows read so far, every
    /// 10,000 and at the end) and when Prepare begins to plan and search (the number of
    /// queries), so that a command can show what its first ask waits for.
    std::function<void(qint64 rows)> Loaded;
    std::function<void(qint64 phrases)> Searching;

private:
    const TWordIndex &Index(const QString &language);

    TDM &m_dm;
    QString m_language;
    std::optional<TWordIndex> m_index;
    QHash<QString, QList<qint64>> m_prepared; // by PreparedKey
};

} // namespace lexifold
