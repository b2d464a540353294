#pragma once

#include "commands/EncodedPairs.h"
#include "workbench/PhrasePairList.h"

#include <QString>

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lexifold {

class TRegExpr;

/// How the search of one text for its pairs went: whether the engine found a first match, and
/// its message when an error ended the search (before or after that match).
struct TPairSearch {
    bool Found = false;
    std::optional<QString> Error;
};

/// Appends group 1 and group 2 of every match of the engine in the text, in match order. An
/// engine error ends the search; the pairs found before it stay.
TPairSearch SearchPairs(TRegExpr &engine, const QString &text, TPhrasePairList &pairs);
/// The same search, each pair appended as the store takes it.
TPairSearch SearchPairs(TRegExpr &engine, const QString &text, TEncodedPairs &pairs);

/// One file read and searched: its pairs, as the store takes their texts, and how the search
/// ended, or what reading it raised (ReadError, to be raised again where the file's turn comes).
struct TSearchedFile {
    std::exception_ptr ReadError;
    TEncodedPairs Pairs;
    TPairSearch Search;
};

/// A file to read and search: its folder and name, the file list's own texts, shared, so that a
/// long list costs no copy of them.
struct TFileToSearch {
    QString Folder;
    QString Name;
};

/// Reads and searches a list of files on worker threads, each with its own engine, while the
/// caller stores what the files before gave; the files are independent. At most kAhead files
/// wait to be taken, so memory stays that of a few files' pairs whatever the list's length.
/// The engines follow the code page as the window's engine does; reading raises as
/// ReadScriptFile does, and what it raises comes back with the file's turn.
class TPairSearchAhead {
public:
    static constexpr int kAhead = 8;

    TPairSearchAhead(const QList<TFileToSearch> &files, const QString &expression, const QString &codePage);
    /// Stops the workers after the files they are on.
    ~TPairSearchAhead();
    TPairSearchAhead(const TPairSearchAhead &) = delete;
    TPairSearchAhead &operator=(const TPairSearchAhead &) = delete;

    /// The file at `index` of the list, waiting for it; the files are taken in list order, and
    /// those before `index` not taken are dropped.
    TSearchedFile Take(int index);

private:
    void Work();
    TSearchedFile SearchFile(TRegExpr &engine, bool &engineReady, int index) const;

    const QList<TFileToSearch> m_files;
    const QString m_expression;
    const QString m_codePage;
    std::mutex m_mutex;
    std::condition_variable m_searched; // a file is done
    std::condition_variable m_room;     // a file was taken, or the workers are to stop
    int m_next = 0;                     // the next file a worker takes up
    int m_taken = 0;                    // the files before it were taken or dropped
    int m_waitingFor = -1;              // the file the caller waits for
    int m_idle = 0;                     // workers waiting for room
    bool m_stop = false;
    std::map<int, TSearchedFile> m_done;
    std::vector<std::thread> m_workers;
};

} // namespace lexifold
