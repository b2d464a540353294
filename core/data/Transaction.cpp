#include "data/Transaction.h"

#include "CoreText.h"
#include "data/SqliteHandle.h"
#include "data/StoreError.h"
#include "data/datamodule.h"

#include <QSqlError>
#include <exception>
#include <sqlite3.h>

namespace lexifold {

Transaction::Transaction(TDM &dm, OnError onError)
    : m_dm(dm), m_onError(onError), m_outermost(dm.m_transactionDepth == 0), m_uncaught(std::uncaught_exceptions())
{
    if (m_outermost && m_dm.Conn.isOpen() && !m_dm.Conn.transaction())
        throw StoreError(m_dm.Conn, m_dm.Conn.lastError());
    ++m_dm.m_transactionDepth;
}

Transaction::~Transaction() noexcept(false)
{
    if (m_finished)
        return;
    const bool unwinding = std::uncaught_exceptions() > m_uncaught;
    try {
        Finish(m_onError == OnError::Keep);
    } catch (const Error &e) {
        if (!unwinding)
            throw;
        // The error on its way is the one the user sees first; this one must not be lost.
        m_dm.View->SetMessage(e.message());
    }
}

void Transaction::Commit()
{
    if (!m_finished)
        Finish(true);
}

void Transaction::CommitSoFar()
{
    if (!m_outermost || m_finished || !m_dm.Conn.isOpen())
        return;
    // What the command checked under SQLite's write lock (that no other client deleted a row it
    // refers to) stays true only while it holds the lock: the next transaction takes it at once.
    sqlite3 *handle = SqliteHandle(m_dm.Conn);
    const bool locked = handle && sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE;
    try {
        CommitOrRollBack();
    } catch (const Error &) {
        End();
        throw;
    }
    m_committedSoFar = true;
    const bool begun = locked ? sqlite3_exec(handle, "begin immediate", nullptr, nullptr, nullptr) == SQLITE_OK
                              : m_dm.Conn.transaction();
    if (!begun) {
        const Error error = locked ? HandleError(m_dm.Conn, handle) : StoreError(m_dm.Conn, m_dm.Conn.lastError());
        End();
        throw error;
    }
}

void Transaction::Finish(bool commit)
{
    End();
    if (!m_outermost || !m_dm.Conn.isOpen())
        return;
    if (commit)
        CommitOrRollBack();
    else
        m_dm.Conn.rollback();
}

void Transaction::End()
{
    m_finished = true;
    --m_dm.m_transactionDepth;
}

void Transaction::CommitOrRollBack()
{
    if (m_dm.Conn.commit())
        return;
    const Error error = StoreError(m_dm.Conn, m_dm.Conn.lastError());
    // A commit that failed may leave the transaction open; what it held is not stored.
    m_dm.Conn.rollback();
    if (m_committedSoFar)
        throw Error(
            TCoreText::tr("%1 (what the command changed since its last commit was not stored)").arg(error.message()));
    throw Error(TCoreText::tr("%1 (nothing the command changed was stored)").arg(error.message()));
}

TBusyGuard::TBusyGuard(TDM &dm, bool after) : m_dm(dm), m_after(after)
{
    m_dm.FBusy = true;
}

TBusyGuard::~TBusyGuard()
{
    Release();
}

void TBusyGuard::Release()
{
    m_dm.FBusy = m_after;
}

TControlsGuard::TControlsGuard(std::initializer_list<Dataset *> datasets) : m_datasets(datasets)
{
    for (Dataset *dataset : std::as_const(m_datasets))
        dataset->DisableControls();
}

TControlsGuard::~TControlsGuard()
{
    for (auto it = m_datasets.crbegin(); it != m_datasets.crend(); ++it)
        (*it)->EnableControls();
}

} // namespace lexifold
