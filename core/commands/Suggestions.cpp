#include "commands/Suggestions.h"

#include "data/SqlDialect.h"
#include "data/datamodule.h"
#include "memory/FuzzyScore.h"
#include "memory/SuggestionAdapter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace lexifold {

namespace {

// Candidates are the rows that hold all of the source's longest words but at most one, found
// as substrings through the trigram index: one query per word left out, each an intersection
// of short trigram lists, so a common word costs nothing and no ranking of all matches is
// needed. A text that scores 75 or more against the source rarely lacks two of its words.
constexpr int kWords = 8;
constexpr int kRowsPerQuery = 100;
constexpr int kCandidates = 200;

QStringList SearchWords(const QString &source)
{
    QStringList words;
    for (const QString &word : SplitIntoWords(source.toLower())) {
        if (word.size() >= 3 && word[0].isLetterOrNumber() && !words.contains(word))
            words << word;
    }
    std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return words.mid(0, kWords);
}

// The rowids of the candidates, those found by more of the queries first.
QList<qint64> Candidates(TDM &dm, const QString &source)
{
    QList<qint64> rowids;
    const QStringList words = SearchWords(source);
    if (words.isEmpty()) {
        // Too short for the trigram index: only texts equal but for letter case.
        QSqlQuery exact = dm.Select(QStringLiteral(
                                        "select rowid from MemoryIndex where lower(SrcWord) = lower(?) limit ?"),
                                    {source, kCandidates});
        while (exact.next())
            rowids << exact.value(0).toLongLong();
        return rowids;
    }
    QHash<qint64, int> found;
    QList<qint64> order;
    const qsizetype queries = words.size() == 1 ? 1 : words.size();
    for (qsizetype left = 0; left < queries; ++left) {
        QStringList terms;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i != left || words.size() == 1)
                terms << words[i];
        }
        const TBoundSql candidates = DialectOf(dm.Conn).MemoryMatch(terms, kRowsPerQuery);
        QSqlQuery match = dm.Select(candidates.sql, candidates.values);
        while (match.next()) {
            const qint64 rowid = match.value(0).toLongLong();
            if (!found.contains(rowid))
                order << rowid;
            ++found[rowid];
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) { return found[a] > found[b]; });
    return order.mid(0, kCandidates);
}

QString InList(const QList<qint64> &ids)
{
    QStringList text;
    for (const qint64 id : ids)
        text << QString::number(id); // numbers from the index, never user text
    return text.join(u',');
}

} // namespace

QList<TSuggestion> Suggest(TDM &dm, const TSuggestionQuery &query)
{
    QList<qint64> phraseIds;
    QList<qint64> unitIds;
    for (const qint64 rowid : Candidates(dm, query.source)) {
        if (rowid > 0 && rowid != query.phraseId)
            phraseIds << rowid;
        else if (rowid < 0)
            unitIds << -rowid;
    }
    QList<TSuggestion> found;
    const QStringList words = ScoredWords(query.source);
    const auto consider = [&](TSuggestion s) {
        s.score = FuzzyScore(ScoredWords(s.source), words, s.source == query.source);
        if (s.score < query.minScore)
            return;
        if (s.score < 100) {
            if (const std::optional<QString> adapted = AdaptTranslation(s.source, s.translation, query.source)) {
                s.translation = *adapted;
                s.adapted = true;
            }
        }
        s.differences = DiffWords(s.source, query.source);
        found << s;
    };
    if (!phraseIds.isEmpty()) {
        QString sql = QStringLiteral(
                          "select w.id, w.SrcWord, w.DstWord, p.ProductName, f.FileName, w.Token from WordsList w"
                          " join ProductsList p on p.id = w.ProductID left join FileName f on f.id = w.FileNameID"
                          " where w.State = 2 and w.Obsolete = 0 and w.id in (")
                      + InList(phraseIds) + u')';
        QVariantList values;
        if (!query.language.isEmpty()) {
            sql += QStringLiteral(" and lower(p.Language) = lower(?)");
            values << query.language;
        }
        QSqlQuery rows = dm.Select(sql, values);
        while (rows.next()) {
            TSuggestion s;
            s.phraseId = rows.value(0).toLongLong();
            s.source = rows.value(1).toString();
            s.translation = rows.value(2).toString();
            s.project = rows.value(3).toString();
            s.file = rows.value(4).toString();
            s.token = rows.value(5).toString();
            consider(s);
        }
    }
    if (!unitIds.isEmpty()) {
        QString sql = QStringLiteral("select id, SrcWord, DstWord, Origin from TranslationMemory where id in (")
                      + InList(unitIds) + u')';
        QVariantList values;
        if (!query.language.isEmpty()) {
            sql += QStringLiteral(" and lower(DstLang) = lower(?)");
            values << query.language;
        }
        QSqlQuery rows = dm.Select(sql, values);
        while (rows.next()) {
            TSuggestion s;
            s.source = rows.value(1).toString();
            s.translation = rows.value(2).toString();
            s.project = QStringLiteral("TMX");
            s.token = rows.value(3).toString();
            consider(s);
        }
    }
    // Best first; of equal scores the phrases before the imported units, older rows first.
    std::stable_sort(found.begin(), found.end(), [](const TSuggestion &a, const TSuggestion &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if ((a.phraseId == 0) != (b.phraseId == 0))
            return a.phraseId != 0;
        return a.phraseId < b.phraseId;
    });
    QList<TSuggestion> best;
    QSet<QString> seen;
    for (const TSuggestion &s : std::as_const(found)) {
        const QString key = s.source + QChar(0) + s.translation;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        best << s;
        if (best.size() >= query.limit)
            break;
    }
    return best;
}

} // namespace lexifold
