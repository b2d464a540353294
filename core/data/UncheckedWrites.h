#pragma once

struct sqlite3;

namespace lexifold {

/// While it lives, the connection runs its statements without triggers and without checking
/// foreign keys: for rows whose caller has made those checks itself (their parent rows are
/// there under the transaction's write lock, and no trigger would act on them). SQLite takes
/// both settings inside a transaction too (pragma foreign_keys does not), and a violation a
/// deferred key counted before is still counted at the commit. Each change makes every
/// statement prepared on the connection prepare itself again at its next run (0.1 ms for a
/// 50-row insert), so one scope should span many statements. The settings the connection had
/// come back at the end, also when a statement failed or an error is on its way.
class TUncheckedWrites {
public:
    explicit TUncheckedWrites(sqlite3 *handle);
    ~TUncheckedWrites();
    TUncheckedWrites(const TUncheckedWrites &) = delete;
    TUncheckedWrites &operator=(const TUncheckedWrites &) = delete;

private:
    sqlite3 *m_handle;
    int m_triggers = 1; // the settings before the scope
    int m_keys = 1;
};

} // namespace lexifold
