#pragma once

#include "BatchQueue.h"
#include "data/BulkInsert.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lexifold {

/// A TBulkInsert whose statements run on a thread of its own, so that the caller finds the
/// next rows while the store writes the last ones. Rows are written in the order they are
/// ended, as TBulkInsert writes them, and a refused row stops the writing with the rows before
/// it stored. The caller leaves the connection alone from the first row to Finish (the writer
/// uses it meanwhile). Without a thread to be had, rows are written at once, as TBulkInsert
/// writes them.
class TBackgroundInsert {
public:
    /// `checks` as TBulkInsert takes them.
    TBackgroundInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                      TBulkInsert::Checks checks = TBulkInsert::Checks::Store);
    /// Waits for the writer; an error not raised yet is dropped (Finish raises it).
    ~TBackgroundInsert();
    TBackgroundInsert(const TBackgroundInsert &) = delete;
    TBackgroundInsert &operator=(const TBackgroundInsert &) = delete;

    /// The next value of the row being queued, in column order.
    void Add(const TBoundValue &value);
    /// Ends the row. Raises the store's text for a row refused before.
    void EndRow();
    /// Writes every row ended so far (a statement short of rows too) and waits for it, so that
    /// they are in the transaction when it returns and the caller may commit it; the writer
    /// takes the rows ended later. Raises the store's text for a refused row not raised yet.
    void Flush();
    /// Writes every row queued and waits for it; raises the store's text for a refused row
    /// not raised yet. The connection is the caller's again afterwards.
    void Finish();

    /// The ids and count of the rows written (TBulkInsert's); read them after Finish.
    qint64 FirstId() const { return m_rows.FirstId(); }
    qint64 LastId() const { return m_rows.LastId(); }
    qint64 RowsWritten() const { return m_rows.RowsWritten(); }

private:
    void Hand();
    void WriteQueued();
    void RaiseError();

    TBulkInsert m_rows;
    const QString m_table;
    const std::size_t m_columns;
    TBatchQueue<TBoundValue> m_queue;
    std::vector<TBoundValue> m_batch;
    std::exception_ptr m_error; // set by the writer before it closes the queue
    std::mutex m_flushMutex;
    std::condition_variable m_flushed;
    int m_flushesAsked = 0; // the caller's Flush calls
    int m_flushesDone = 0;  // the writer's, under m_flushMutex
    bool m_stopped = false; // the writer ended, under m_flushMutex
    std::thread m_writer;
};

} // namespace lexifold
