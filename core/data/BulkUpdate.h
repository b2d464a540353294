#pragma once

#include "data/SqliteHandle.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace lexifold {

/// Sets the same columns of many rows of one table, found by id, for the commands that change
/// rows by the thousand (the dictionary commands, the import of exchange files): one UPDATE
/// prepared on the connection's own SQLite handle, values bound by position (texts as UTF-8),
/// without Qt SQL's per-value placeholder names and variants. Each row is its own statement,
/// run at once inside the caller's transaction, so an error stops at the row the store refused
/// with the rows before it written. Used from the connection's thread only; the caller checks
/// TBulkInsert::Available first.
///
/// With a `counter` column (the phrases' change counter) each write raises it and happens only
/// where the row still holds the count the caller read, as a post does.
class TBulkUpdate {
public:
    TBulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &counter = {});
    ~TBulkUpdate();
    TBulkUpdate(const TBulkUpdate &) = delete;
    TBulkUpdate &operator=(const TBulkUpdate &) = delete;

    /// A count for Write that every row matches: the counter is raised, not checked (an import
    /// writes over what is stored by design).
    static constexpr qint64 kAnyCount = -1;
    /// Gives the row with this id the values, in column order; false when a counted row no
    /// longer holds `count` (nothing written). Raises the store's text.
    bool Write(qint64 id, const QList<TBoundValue> &values, qint64 count = 0);

private:
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    qsizetype m_columns = 0;
    bool m_counted = false;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace lexifold
