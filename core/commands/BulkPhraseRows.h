#pragma once

#include "data/BulkInsert.h"
#include "workbench/ExtractionPlan.h"

namespace lexifold {

class TDM;

/// New phrase rows written in bulk (Extract Phrases, Add new phrases), with the values the
/// phrase writers store for a phrase posted through the phrase list.
class TBulkPhraseRows {
public:
    explicit TBulkPhraseRows(TDM &dm);
    void Add(qint64 project, qint64 file, const TNewPhrase &phrase);
    /// A new untranslated row of a pair encoded already, as Add stores it.
    void AddUntranslated(qint64 project, qint64 file, QByteArrayView token, QByteArrayView phrase);
    void Flush() { m_rows.Flush(); }
    /// The rows written so far, as TBulkInsert gives them.
    const TBulkInsert &Written() const { return m_rows; }

private:
    TBulkInsert m_rows;
};

} // namespace lexifold
