#pragma once

#include "commands/EncodedPairs.h"
#include "data/BulkInsert.h"
#include "data/NewPhraseChecks.h"
#include "workbench/ExtractionPlan.h"

#include <optional>

namespace lexifold {

class TDM;

/// New phrase rows written in bulk (Extract Phrases, Add new phrases), with the values the
/// phrase writers store for a phrase posted through the phrase list. Asked to, and where
/// TNewPhraseChecks can, the rows' parents and triggers are checked here instead of by the
/// store: then each file's parents are required before its first row.
class TBulkPhraseRows {
public:
    explicit TBulkPhraseRows(TDM &dm, TBulkInsert::Checks checks = TBulkInsert::Checks::Store);
    /// Raises an error naming `path` when the rows are checked here and the file's row or its
    /// project's is gone (another client deleted it); nothing of the file is queued then.
    void RequireParents(qint64 project, qint64 file, const QString &path);
    void Add(qint64 project, qint64 file, const TNewPhrase &phrase);
    /// A new untranslated row for each pair, as Add stores it, bound from the pairs' own buffer.
    void AddUntranslated(qint64 project, qint64 file, const TEncodedPairs &pairs);
    void Flush() { m_rows.Flush(); }
    /// The rows written so far, as TBulkInsert gives them.
    const TBulkInsert &Written() const { return m_rows; }

private:
    const bool m_checkedHere;
    TBulkInsert m_rows;
    std::optional<TNewPhraseChecks> m_checks;
};

} // namespace lexifold
