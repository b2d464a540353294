#include "commands/Suggestions.h"

#include "data/datamodule.h"
#include "memory/FuzzyScore.h"
#include "memory/SuggestionAdapter.h"

#include <QSet>

#include <algorithm>

namespace lexifold {

namespace {

// How many of the source's rarest trigrams pick the candidates, and how many candidates are
// scored: a text that scores 75 or more shares most of its trigrams, the rare ones among them.
constexpr int kTrigrams = 8;
constexpr int kCandidates = 200;

QStringList Trigrams(const QString &text)
{
    const QString folded = text.toLower();
    QStringList trigrams;
    QSet<QString> seen;
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
        const QString t = folded.mid(i, 3);
        if (!seen.contains(t)) {
            seen.insert(t);
            trigrams << t;
        }
    }
    return trigrams;
}

QString Quoted(const QString &trigram)
{
    return u'"' + QString(trigram).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The rowids of the candidates: the index rows that hold the rarest of the source's trigrams,
// most of them first.
QList<qint64> Candidates(TDM &dm, const QString &source)
{
    QList<qint64> rowids;
    const QStringList trigrams = Trigrams(source);
    if (trigrams.isEmpty()) {
        QSqlQuery exact = dm.Select(QStringLiteral("select rowid from MemoryIndex where lower(SrcWord) = lower(?) limit ?"),
                                    {source, kCandidates});
        while (exact.next())
            rowids << exact.value(0).toLongLong();
        return rowids;
    }
    QList<std::pair<qint64, QString>> counted;
    for (const QString &t : trigrams) {
        QSqlQuery vocabulary = dm.Select(QStringLiteral("select doc from MemoryVocabulary where term = ?"), {t});
        if (vocabulary.next())
            counted.append({vocabulary.value(0).toLongLong(), t});
    }
    if (counted.isEmpty())
        return rowids;
    std::sort(counted.begin(), counted.end());
    QStringList terms;
    for (qsizetype i = 0; i < counted.size() && i < kTrigrams; ++i)
        terms << Quoted(counted[i].second);
    QSqlQuery match = dm.Select(QStringLiteral("select rowid from MemoryIndex where MemoryIndex match ? order by rank limit ?"),
                                {terms.join(QStringLiteral(" OR ")), kCandidates});
    while (match.next())
        rowids << match.value(0).toLongLong();
    return rowids;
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
        QString sql = QStringLiteral("select w.id, w.SrcWord, w.DstWord, p.ProductName, f.FileName, w.Token from WordsList w"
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
        QString sql = QStringLiteral("select id, SrcWord, DstWord, Origin from TranslationMemory where id in (") + InList(unitIds) + u')';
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
