#pragma once

#include "data/WalCheckpointer.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace lexifold {

class TDM;
class Transaction;

/// A long bulk command's rows committed in groups of whole units (the files of Extract
/// Phrases): each group is a transaction of its own, so another client sees a unit's rows all
/// or none, a killed command keeps the groups it committed, and a checkpointer copies the
/// committed pages into the database file meanwhile, leaving the last commit little to copy
/// and sync. Inside an outer transaction, or without a write-ahead log (where each commit
/// syncs), nothing is committed before the end.
class TCommitGroups {
public:
    static constexpr qint64 kRowsPerGroup = 16384;

    TCommitGroups(TDM &dm, Transaction &transaction, qint64 rowsPerGroup = kRowsPerGroup);

    /// At the end of a whole unit, with the rows the command added so far: once a group's rows
    /// came since the last commit, `write` stores what the command queued and the group is
    /// committed. Returns whether it was: between the commit and the next transaction's write
    /// lock another client may have written, so what the caller checked before holds no longer.
    bool UnitDone(qint64 rows, const std::function<void()> &write);
    /// After the transaction's last commit: what it committed is synced to the file, as a
    /// commit that checkpoints syncs it.
    void Finish();

private:
    TDM &m_dm;
    Transaction &m_transaction;
    const qint64 m_rowsPerGroup;
    qint64 m_committed = 0;
    std::optional<TWalCheckpointer> m_checkpointer; // from the first group's commit
};

} // namespace lexifold
