/*
 * Moves the copying of committed WAL pages off the writer's connection and onto a thread with a
 * connection of its own. The constructor decides once whether this can work; if not, m_own stays
 * null and the other methods do nothing. Committed() raises a flag under the mutex and wakes
 * Run(), which checkpoints passively and waits again. Finish() stops the thread first and then
 * checkpoints on the writer's connection, so it belongs after the last commit; the destructor
 * covers commands that never get there.
 */
#include "data/WalCheckpointer.h"

#include "data/SqliteHandle.h"

#include <QByteArray>

#include <sqlite3.h>

#include <system_error>

namespace lexifold {

namespace {

// The first column of a pragma's answer as text; empty when it gave none.
QByteArray PragmaValue(sqlite3 *handle, const char *pragma)
{
    sqlite3_stmt *statement = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(handle, pragma, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

} // namespace

TWalCheckpointer::TWalCheckpointer(const QSqlDatabase &db) : m_db(db), m_writer(SqliteHandle(db))
{
    if (!m_writer || PragmaValue(m_writer, "pragma main.journal_mode") != "wal")
        return;
    const char *file = sqlite3_db_filename(m_writer, "main");
    if (!file || !*file)
        return;
    if (sqlite3_open_v2(file, &m_own, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing null does nothing.
        sqlite3_close(m_own);
        m_own = nullptr;
        return;
    }
    // The checkpoints sync the file as the writer's own would.
    const QByteArray synchronous = "pragma synchronous = " + PragmaValue(m_writer, "pragma main.synchronous");
    sqlite3_exec(m_own, synchronous.constData(), nullptr, nullptr, nullptr);
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
        sqlite3_close(m_own);
        m_own = nullptr;
        return;
    }
    // The writer's own checkpoint goes off only once the thread is running, so every early return
    // above leaves its setting untouched.
    m_autoCheckpoint = PragmaValue(m_writer, "pragma main.wal_autocheckpoint").toInt();
    sqlite3_wal_autocheckpoint(m_writer, 0);
}

TWalCheckpointer::~TWalCheckpointer()
{
    Stop();
}

void TWalCheckpointer::Committed()
{
    if (!Active())
        return;
    const std::lock_guard lock(m_mutex);
    m_committed = true;
    m_wake.notify_one();
}

void TWalCheckpointer::Finish()
{
    // Read before Stop(), which sets m_own to null and so makes Active() false.
    const bool active = Active();
    Stop();
    if (!active)
        return;
    // Busy: another connection checkpoints this moment, which copies and syncs the same frames.
    const int result = sqlite3_wal_checkpoint_v2(m_writer, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && result != SQLITE_BUSY)
        throw HandleError(m_db, m_writer);
}

void TWalCheckpointer::Run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_committed || m_stop; });
            if (m_stop)
                return;
            // Cleared before the checkpoint starts, so a commit that comes while it runs sets the
            // flag again and gets another round. Several commits during one checkpoint share the
            // next one.
            m_committed = false;
        }
        // A failure here costs only time: the writer's last checkpoint copies what is left.
        sqlite3_wal_checkpoint_v2(m_own, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

void TWalCheckpointer::Stop()
{
    if (!Active())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_wake.notify_one();
    }
    // The thread uses m_own until it ends, so the join comes before the close. With m_own null
    // afterwards, a second Stop() from the destructor returns at once.
    m_thread.join();
    sqlite3_close(m_own);
    m_own = nullptr;
    sqlite3_wal_autocheckpoint(m_writer, m_autoCheckpoint);
}

} // namespace lexifold
