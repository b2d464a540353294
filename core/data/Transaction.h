#pragma once

#include <QList>
#include <initializer_list>

namespace lexifold {

class Dataset;
class TDM;

// The closing steps of a command, one guard each, taken on success and when an error ends it.
// A command creates them in the order of its opening steps, so they close in reverse:
//
//     Transaction transaction(dm, Transaction::OnError::Keep);
//     TControlsGuard controls{&dm.WordsList};
//     TBusyGuard busy(dm);
//     ... the work ...
//     transaction.Commit();

/// One command's transaction on the data module's connection. Of nested ones only the
/// outermost talks to the store; the inner ones join it and leave the decision to it.
class Transaction {
public:
    /// What happens to the writes when the command ends without Commit(), by an error:
    /// rolled back, or committed so the rows written before the error stay.
    enum class OnError { RollBack, Keep };

    /// Begins the transaction; raises the store's text with the database file's name.
    Transaction(TDM &dm, OnError onError);
    /// Without Commit(): rolls back, or (Keep) commits; a commit that fails then rolls back
    /// and is reported on the message line beside the error that ended the command, or
    /// raised when no error is on its way.
    ~Transaction() noexcept(false);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    /// The success path: commits; a commit that fails rolls everything back and raises the
    /// store's text with the database file's name.
    void Commit();
    /// Commits what is written so far and goes on in a new transaction, for a long command
    /// that stores its work in groups; nothing when this transaction joins an outer one. On
    /// SQLite the new transaction holds the write lock when the last one held it.
    /// Raises the store's text with the database file's name; a commit that fails (this one or
    /// the last) rolls back what came since the one before.
    void CommitSoFar();
    /// Whether this transaction talks to the store (it joins none).
    bool Outermost() const { return m_outermost; }

private:
    void Finish(bool commit);
    void End();
    /// Raises the store's text when the commit fails, after rolling back what it held.
    void CommitOrRollBack();

    TDM &m_dm;
    OnError m_onError;
    bool m_outermost;
    bool m_finished = false;
    bool m_committedSoFar = false; // a failed commit loses only what came since
    int m_uncaught;
};

/// Sets FBusy for a command's run, so the navigation cascade stays quiet, and on every path
/// gives it `after` (clear, or what a phrase write found it holding; FBusy is one flag, not a
/// count).
class TBusyGuard {
public:
    explicit TBusyGuard(TDM &dm, bool after = false);
    ~TBusyGuard();
    TBusyGuard(const TBusyGuard &) = delete;
    TBusyGuard &operator=(const TBusyGuard &) = delete;

    /// Ends the hold before the guard goes, for work that must see the cascade running.
    void Release();

private:
    TDM &m_dm;
    bool m_after;
};

/// Holds back the refresh notices of datasets to their bound controls for a command's run and
/// sends what was held back on every path.
class TControlsGuard {
public:
    TControlsGuard(std::initializer_list<Dataset *> datasets);
    ~TControlsGuard();
    TControlsGuard(const TControlsGuard &) = delete;
    TControlsGuard &operator=(const TControlsGuard &) = delete;

private:
    QList<Dataset *> m_datasets;
};

} // namespace lexifold
