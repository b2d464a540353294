/*
 * Collects a caller's values into batches of whole rows and passes them through a queue to one
 * writer thread, which replays them into m_rows. Whether m_writer is joinable picks the path:
 * without a running writer, calls go straight to m_rows. An error travels back through m_error and
 * is raised on the caller's thread by a later call. Rows short of a full batch reach the store
 * only through Flush or Finish.
 */
#include "data/BackgroundInsert.h"

#include "CoreText.h"
#include "Error.h"

#include <system_error>
#include <utility>

namespace lexifold {

namespace {

// Statements' worth of rows per hand-over, and few enough batches waiting that a caller far
// ahead of the store holds little memory.
constexpr std::size_t kRowsPerBatch = 4 * TBulkInsert::kRowsPerStatement;
constexpr std::size_t kQueuedBatches = 16;

} // namespace

TBackgroundInsert::TBackgroundInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                                     TBulkInsert::Checks checks)
    : m_rows(db, table, columns, checks), m_table(table), m_columns(std::size_t(columns.size())),
      m_queue(kQueuedBatches)
{
    m_batch.reserve(kRowsPerBatch * m_columns);
    try {
        m_writer = std::thread([this] { WriteQueued(); });
    } catch (const std::system_error &) {
        // No thread to be had: EndRow writes as TBulkInsert does.
    }
}

TBackgroundInsert::~TBackgroundInsert()
{
    // Ending the queue lets the writer leave its loop; destroying a std::thread that is still
    // joinable would end the program.
    m_queue.Finish();
    if (m_writer.joinable())
        m_writer.join();
}

void TBackgroundInsert::Add(const TBoundValue &value)
{
    if (m_writer.joinable())
        m_batch.push_back(value);
    else
        m_rows.Add(value);
}

void TBackgroundInsert::EndRow()
{
    if (!m_writer.joinable()) {
        m_rows.EndRow();
        return;
    }
    if (m_batch.size() % m_columns != 0)
        throw Error(TCoreText::tr("%1: a row of %2 values for %3 columns")
                        .arg(m_table)
                        .arg(m_batch.size() % m_columns)
                        .arg(m_columns));
    // Batches are handed over only at a row's end, 200 rows at a time, because WriteQueued steps
    // through them by whole rows.
    if (m_batch.size() == kRowsPerBatch * m_columns)
        Hand();
}

void TBackgroundInsert::Flush()
{
    if (!m_writer.joinable()) {
        m_rows.Flush();
        return;
    }
    if (!m_batch.empty())
        Hand();
    // An empty batch asks the writer to flush: a batch of rows is never empty.
    if (!m_queue.Push({}))
        RaiseError();
    const int asked = ++m_flushesAsked;
    std::unique_lock lock(m_flushMutex);
    // The writer may have counted this flush already, in which case the wait ends at once. Without
    // m_stopped, a writer ended by an error would leave the caller waiting forever.
    m_flushed.wait(lock, [&] { return m_flushesDone >= asked || m_stopped; });
    lock.unlock();
    RaiseError();
}

void TBackgroundInsert::Finish()
{
    if (!m_writer.joinable()) {
        m_rows.Flush();
        return;
    }
    if (!m_batch.empty())
        Hand();
    m_queue.Finish();
    // After the join m_error is the caller's alone, and later calls write directly.
    m_writer.join();
    RaiseError();
}

void TBackgroundInsert::Hand()
{
    const bool taken = m_queue.Push(std::move(m_batch));
    m_batch = {};
    m_batch.reserve(kRowsPerBatch * m_columns);
    if (!taken)
        RaiseError(); // the writer stopped at a refused row
}

void TBackgroundInsert::WriteQueued()
{
    std::vector<TBoundValue> batch;
    try {
        while (m_queue.Pop(batch)) {
            for (std::size_t i = 0; i < batch.size(); i += m_columns) {
                for (std::size_t column = 0; column < m_columns; ++column)
                    m_rows.Add(batch[i + column]);
                m_rows.EndRow();
            }
            if (batch.empty()) {
                m_rows.Flush();
                const std::lock_guard lock(m_flushMutex);
                ++m_flushesDone;
                m_flushed.notify_one();
            }
        }
        // Rows that did not fill a statement are still queued in m_rows when the queue ends.
        m_rows.Flush();
    } catch (...) {
        m_error = std::current_exception();
        m_queue.Close();
    }
    const std::lock_guard lock(m_flushMutex);
    m_stopped = true;
    m_flushed.notify_one();
}

void TBackgroundInsert::RaiseError()
{
    // Taking the error out means it is raised only once.
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

} // namespace lexifold
