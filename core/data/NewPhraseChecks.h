#pragma once

#include "data/PhraseState.h"
#include "data/SqliteHandle.h"

#include <QSqlDatabase>
#include <QString>

namespace lexifold {

/// The checks that let new phrase rows be written without the store's own
/// (TBulkInsert::Checks::Caller): the rows' parents (the file's row of the project, the
/// project's row) are looked up once per file, after the transaction holds the write lock, so
/// no other client can delete them before the commit; and the table's insert triggers are the
/// translation memory's, which act only on a translated live row, what the caller tests each
/// row for.
class TNewPhraseChecks {
public:
    /// Whether the rows can be checked here: a SQLite connection inside a transaction, and no
    /// insert trigger on the phrase table but the memory's (another one, say a user's, may act on
    /// any row).
    static bool Possible(const QSqlDatabase &db);
    /// Whether the memory's insert triggers act on a new row of this state.
    static bool FiresInsertTriggers(TPhraseState state, bool obsolete);

    /// Takes the transaction's write lock; raises the store's text.
    explicit TNewPhraseChecks(const QSqlDatabase &db);

    /// Raises an error naming `path` when the file's row is gone from the project, or the
    /// project's row is gone; checks a file once.
    void RequireParents(qint64 project, qint64 file, const QString &path);

private:
    QSqlDatabase m_db;
    sqlite3 *m_handle;
    THandleSelect m_file;
    qint64 m_checked = 0; // the file checked last
};

} // namespace lexifold
