#pragma once

#include <QSqlDatabase>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace lexifold {

/// Copies the pages a long command commits into the database file while the command goes on:
/// a connection of its own, on a thread of its own, runs a passive checkpoint after each
/// Committed(), so the command's last commit finds little left to copy and sync. Meanwhile the
/// writer's own checkpoint at commit is off. Nothing (Active() false) without a SQLite handle on
/// a file in WAL mode, or when the second connection cannot be opened: the writer then
/// checkpoints at commit as before.
class TWalCheckpointer {
public:
    explicit TWalCheckpointer(const QSqlDatabase &db);
    /// Stops the thread; the writer checkpoints at commit again.
    ~TWalCheckpointer();
    TWalCheckpointer(const TWalCheckpointer &) = delete;
    TWalCheckpointer &operator=(const TWalCheckpointer &) = delete;

    bool Active() const { return m_own != nullptr; }
    /// The writer committed: the thread checkpoints what is committed so far.
    void Committed();
    /// After the writer's last commit: stops the thread and checkpoints what is left on the
    /// writer's connection, as its commit would have, so the rows are synced to the file when
    /// it returns. Raises the store's text when the checkpoint fails.
    void Finish();

private:
    void Run();
    void Stop();

    QSqlDatabase m_db;
    sqlite3 *m_writer = nullptr;
    sqlite3 *m_own = nullptr;
    int m_autoCheckpoint = 0; // the writer's setting, given back when the thread stops
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_committed = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace lexifold
