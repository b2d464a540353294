#pragma once

#include "data/SqliteHandle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace lexifold {

/// Adds many rows to one table for the commands that add rows by the thousand (Scan, Extract
/// Phrases, Add new phrases, the import of a memory): prepared INSERT statements of up to kRowsPerStatement rows on the connection's
/// own SQLite handle, every value bound by position (texts as UTF-8, without Qt SQL's
/// per-value placeholder names and variants). A row costs a third of a one-row statement.
/// Rows are written as statements fill and at Flush, inside the caller's transaction. A statement
/// the store refuses is written again row by row, so the rows before the refused one are stored
/// as posting each would have stored them, and the refused row's error is raised. Single edits
/// keep the datasets' own path. Used from the connection's thread only.
class TBulkInsert {
public:
    static constexpr int kRowsPerStatement = 50;
    /// The statements a group of rows the caller checked holds: each group is written in one
    /// TUncheckedWrites scope, after which the statements are prepared again (measured: a scope
    /// a statement made an extraction twice as slow; 20, 50 and 100 statements were alike, and 20
    /// holds the fewest rows).
    static constexpr int kStatementsPerGroup = 20;

    /// Who checks each row: the store (its foreign keys and triggers), or the caller, who has
    /// made sure that the row's parent rows are there under the transaction's write lock and
    /// that no trigger on the table would act on it. The caller's rows are queued a group at a
    /// time and written without the store's checks, which are most of a row's cost.
    enum class Checks { Store, Caller };

    /// Whether the connection offers a handle to write on (the SQLite driver does); without
    /// one, commands post their rows one by one through the datasets.
    static bool Available(const QSqlDatabase &db);

    /// Prepares the statements for the table's columns, in the order rows give their values.
    TBulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, Checks checks = Checks::Store);
    /// Finalizes the statements; rows still queued are dropped (Flush writes them).
    ~TBulkInsert();
    TBulkInsert(const TBulkInsert &) = delete;
    TBulkInsert &operator=(const TBulkInsert &) = delete;

    /// The next value of the row being queued, in column order.
    void AddInteger(qint64 value);
    void AddText(QStringView text);    // a null text is stored as the empty text
    void AddUtf8(QByteArrayView text); // a text encoded already
    /// A text encoded already, bound where its bytes are, without a copy: they must stay put
    /// until its row is written, as the bytes of a buffer given to Keep do.
    void AddUtf8InPlace(QByteArrayView text);
    /// Holds the buffer (shared, not copied) until the rows queued are written; a text added in
    /// place after a write needs its buffer kept again.
    void Keep(const QByteArray &bytes);
    void AddNull();
    void Add(const TBoundValue &value);
    /// Ends the row; a full statement (or group) is written at once. Raises the store's text.
    void EndRow();
    /// Ends a row the store must check whoever checks the others (a trigger acts on it): the rows
    /// queued before it are written, then it alone with the store's checks. Raises the store's
    /// text.
    void EndCheckedRow();
    /// Writes the rows queued. Raises the store's text.
    void Flush();
    /// How many rows are queued and not written yet.
    int Queued() const { return int(qsizetype(m_values.size()) / m_columns.size()); }

    /// The ids the store gave the rows written so far: they come in one run, as one writer
    /// adds rows to a table whose ids only grow (0 and 0 before the first row).
    qint64 FirstId() const { return m_firstId; }
    qint64 LastId() const { return m_lastId; }
    qint64 RowsWritten() const { return m_written; }

private:
    // A queued value; a text is its bytes in m_texts, which holds the queued texts as UTF-8 end to
    // end, so a row's values cost no allocation of their own.
    struct TQueued {
        TBoundValue::Kind kind;
        qint64 integer;                // the value, or the text's start in m_texts
        qsizetype size;                // the text's length in bytes
        const char *inPlace = nullptr; // the text's bytes where they are not in m_texts
    };

    void RequireWholeRow() const;
    int RowsPerWrite() const;
    sqlite3_stmt *Statement(int rows);
    // Writes the rows queued, those before `unchecked` without the store's checks; then empties
    // the queue.
    void Write(int unchecked);
    // Writes the queued rows from `first` up to `end` in statements of up to kRowsPerStatement
    // rows; the error of a row the store refused.
    std::optional<Error> WriteRows(int first, int end);
    // Runs a statement over the values of `rows` rows from `first`; the store's error when it
    // refused it.
    std::optional<Error> Run(sqlite3_stmt *statement, int first, int rows);
    int Bind(sqlite3_stmt *statement, int position, const TQueued &value) const;
    // Whether the statement holds `value` already where it holds `bound`.
    static bool StillBound(const TQueued &bound, const TQueued &value);

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QString m_table;
    QStringList m_columns;
    Checks m_checks;
    sqlite3_stmt *m_full = nullptr;    // kRowsPerStatement rows
    std::vector<TQueued> m_fullBound;  // what m_full holds bound, by position
    sqlite3_stmt *m_partial = nullptr; // the rows left at a Flush
    int m_partialRows = 0;
    sqlite3_stmt *m_single = nullptr; // one row, for a statement the store refused
    std::vector<TQueued> m_values;    // in column order, row after row (QList's append costs twice as much)
    QByteArray m_texts;
    QList<QByteArray> m_kept; // buffers queued texts point into
    qint64 m_firstId = 0;
    qint64 m_lastId = 0;
    qint64 m_written = 0;
};

} // namespace lexifold
