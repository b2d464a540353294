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
class TBulkUpdate {
public:
    TBulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns);
    ~TBulkUpdate();
    TBulkUpdate(const TBulkUpdate &) = delete;
    TBulkUpdate &operator=(const TBulkUpdate &) = delete;

    /// Gives the row with this id the values, in column order. Raises the store's text.
    void Write(qint64 id, const QList<TBoundValue> &values);

private:
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    qsizetype m_columns = 0;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace lexifold
