#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace lexifold {

/// The connection's own sqlite3 handle, for the writes that bind on it directly (TBulkInsert,
/// TBulkUpdate); null when the connection is closed or its driver is no SQLite driver.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

/// One value bound by position, without Qt SQL's variants and placeholder names. A text is
/// held as UTF-8, the store's own encoding: Qt's encoder is far quicker than SQLite's
/// translation of UTF-16, which also allocates for every value.
struct TBoundValue {
    enum class Kind { Integer, Text, Null } kind = Kind::Null;
    qint64 integer = 0;
    QByteArray text; // a null text is bound as the empty text

    static TBoundValue Integer(qint64 value) { return {Kind::Integer, value, QByteArray()}; }
    static TBoundValue Text(const QString &value) { return {Kind::Text, 0, value.toUtf8()}; }
    /// A null text as NULL, as Qt SQL binds it.
    static TBoundValue TextOrNull(const QString &value) { return value.isNull() ? Null() : Text(value); }
    static TBoundValue Null() { return {}; }
};

/// Binds a value at a 1-based position; the text is not copied, so the value must outlive the
/// statement's step. Returns SQLite's result code.
int BindValue(sqlite3_stmt *statement, int position, const TBoundValue &value);

/// A statement prepared on the handle to be run many times; raises the store's text.
sqlite3_stmt *PrepareOnHandle(const QSqlDatabase &db, sqlite3 *handle, const QString &sql);

/// The error of the handle's last call, worded as every other store error (StoreError).
Error HandleError(const QSqlDatabase &db, sqlite3 *handle);

} // namespace lexifold

namespace lexifold {

/// While it lives, each statement keeps the pages it changes (to undo that statement alone) in
/// memory instead of a temporary file: a 50-row INSERT inside a long transaction changes a few
/// pages, and once a statement outgrew SQLite's in-memory limit every later one wrote its pages
/// to that file, more bytes than the store itself gets. Set only outside a transaction (SQLite
/// refuses the change inside one), so an outer command's choice stands; the default comes back
/// at the end. Nothing without a SQLite handle.
class TStatementJournalInMemory {
public:
    explicit TStatementJournalInMemory(const QSqlDatabase &db);
    ~TStatementJournalInMemory();
    TStatementJournalInMemory(const TStatementJournalInMemory &) = delete;
    TStatementJournalInMemory &operator=(const TStatementJournalInMemory &) = delete;

private:
    sqlite3 *m_handle = nullptr; // set while the setting is changed
};

} // namespace lexifold

namespace lexifold {

/// A select prepared once on the handle and run again and again with one integer bound (Qt SQL
/// prepares its statement anew at every run, which for a select of a few rows costs more than
/// reading them). Raises the store's text.
class THandleSelect {
public:
    THandleSelect(const QSqlDatabase &db, sqlite3 *handle, const QString &sql);
    ~THandleSelect();
    THandleSelect(const THandleSelect &) = delete;
    THandleSelect &operator=(const THandleSelect &) = delete;

    /// Starts the select again with ?1 bound to value.
    void Run(qint64 value);
    /// Steps to the next row; false after the last.
    bool Next();
    qint64 Integer(int column) const;
    /// NULL as the null text, as Qt SQL gives it.
    QString Text(int column) const;
    /// The text's bytes as the store holds them (NULL as no bytes), valid until the next step.
    QByteArrayView Utf8(int column) const;

private:
    QSqlDatabase m_db;
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement;
};

} // namespace lexifold
