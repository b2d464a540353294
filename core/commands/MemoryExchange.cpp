/*
 * Carries translations between a project's phrases and the translation memory's table, with
 * TMemoryUnits as the form between them. One function reads units out of WordsList; the other
 * writes units into TranslationMemory. The writer first loads the keys of the whole table, then
 * decides in memory which units are new, so no unit needs a query of its own.
 */
#include "commands/MemoryExchange.h"

#include "data/BulkInsert.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"
#include "data/datamodule.h"

#include <QSet>

#include <optional>

namespace lexifold {

TMemoryUnits TranslatedUnits(TDM &dm, const QString &projectId, const QString &sourceLanguage,
                             const QString &targetLanguage)
{
    QSqlQuery query = dm.Select(QStringLiteral(
                                    "select SrcWord, DstWord, Token from WordsList where ProductID=? and State=?"
                                    " and Obsolete=0 order by id"),
                                {projectId, int(TPhraseState::Translated)});
    TMemoryUnits units;
    while (query.next())
        units.append({sourceLanguage, targetLanguage, query.value(0).toString(), query.value(1).toString(),
                      query.value(2).toString()});
    return units;
}

int AddMemoryUnits(TDM &dm, const TMemoryUnits &units)
{
    // Languages compare without regard to case, the texts exactly: "EN" equals "en", but "Open"
    // and "open" are two units. The null character between the parts keeps "ab", "c" apart from
    // "a", "bc". The origin is not compared, so a pair differing only there counts as held.
    const auto key = [](const QString &a, const QString &b, const QString &c, const QString &d) {
        return QStringList{a.toLower(), b.toLower(), c, d}.join(QChar(0));
    };
    QSet<QString> held;
    QSqlQuery query = dm.Select(QStringLiteral("select SrcLang, DstLang, SrcWord, DstWord from TranslationMemory"));
    while (query.next())
        held.insert(key(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString()));
    Transaction transaction(dm, Transaction::OnError::RollBack); // all of a file or nothing
    std::optional<TBulkInsert> bulk;
    if (dm.WritesInBulk())
        bulk.emplace(dm.Conn, QStringLiteral("TranslationMemory"),
                     QStringList{QStringLiteral("SrcLang"), QStringLiteral("DstLang"), QStringLiteral("SrcWord"),
                                 QStringLiteral("DstWord"), QStringLiteral("Origin")});
    int added = 0;
    for (const TMemoryUnit &unit : units) {
        if (unit.source.isEmpty() || unit.translation.isEmpty())
            continue;
        const QString k = key(unit.sourceLanguage, unit.targetLanguage, unit.source, unit.translation);
        if (held.contains(k))
            continue;
        // Also catches repeats within the units given: the same pair twice adds one row and counts
        // once.
        held.insert(k);
        ++added;
        if (bulk) {
            // The order must be that of the columns named for the bulk insert above.
            for (const QString *text :
                 {&unit.sourceLanguage, &unit.targetLanguage, &unit.source, &unit.translation, &unit.origin})
                bulk->Add(TBoundValue::TextOrNull(*text));
            bulk->EndRow();
            continue;
        }
        dm.RunCommand(
            QStringLiteral(
                "insert into TranslationMemory (SrcLang, DstLang, SrcWord, DstWord, Origin) values (?, ?, ?, ?, ?)"),
            {unit.sourceLanguage, unit.targetLanguage, unit.source, unit.translation, unit.origin});
    }
    // Rows still buffered must be written before the commit to belong to this transaction.
    if (bulk)
        bulk->Flush();
    transaction.Commit();
    return added;
}

} // namespace lexifold
