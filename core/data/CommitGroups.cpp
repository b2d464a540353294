#include "data/CommitGroups.h"

#include "data/Transaction.h"
#include "data/datamodule.h"

namespace lexifold {

TCommitGroups::TCommitGroups(TDM &dm, Transaction &transaction, qint64 rowsPerGroup)
    : m_dm(dm), m_transaction(transaction), m_rowsPerGroup(rowsPerGroup)
{}

void TCommitGroups::UnitDone(qint64 rows, const std::function<void()> &write)
{
    if (rows - m_committed < m_rowsPerGroup || !m_transaction.Outermost())
        return;
    // Started before the first commit, so that commit leaves its pages to the thread as well.
    if (!m_checkpointer)
        m_checkpointer.emplace(m_dm.Conn);
    // Without a write-ahead log every commit syncs the file: one transaction, as before.
    if (!m_checkpointer->Active())
        return;
    write();
    m_transaction.CommitSoFar();
    m_checkpointer->Committed();
    m_committed = rows;
}

void TCommitGroups::Finish()
{
    if (m_checkpointer)
        m_checkpointer->Finish();
}

} // namespace lexifold
