#include "data/CommitGroups.h"

#include "data/Transaction.h"
#include "data/datamodule.h"

namespace lexifold {

TCommitGroups::TCommitGroups(TDM &dm, Transaction &transaction, qint64 rowsPerGroup)
    : m_dm(dm), m_transaction(transaction), m_rowsPerGroup(rowsPerGroup)
{}

bool TCommitGroups::UnitDone(qint64 rows, const std::function<void()> &write)
{
    if (rows - m_committed < m_rowsPerGroup || !m_transaction.Outermost())
        return false;
    // Without a write-ahead log every commit syncs the file: one transaction, as before.
    if (m_checkpointer && !m_checkpointer->Active())
        return false;
    // First: a writer on a thread of its own (the scan's) leaves the connection to this one
    // only once its rows are written, and the checkpointer reads the connection's settings.
    write();
    // Started before the first commit, so that commit leaves its pages to the thread as well.
    if (!m_checkpointer)
        m_checkpointer.emplace(m_dm.Conn);
    if (!m_checkpointer->Active())
        return false;
    m_transaction.CommitSoFar();
    m_checkpointer->Committed();
    m_committed = rows;
    return true;
}

void TCommitGroups::Finish()
{
    if (m_checkpointer)
        m_checkpointer->Finish();
}

} // namespace lexifold
