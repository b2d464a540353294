#include "commands/PairSearch.h"

#include "Error.h"
#include "regex/CodePageBytes.h"
#include "regex/RegExpr.h"
#include "text/ScriptFile.h"

#include <QThread>

#include <algorithm>

namespace lexifold {

namespace {

// Runs the engine over the text, giving `take` each match.
template<typename Take>
TPairSearch Search(TRegExpr &engine, const QString &text, Take take)
{
    TPairSearch search;
    try {
        if (!engine.Exec(text))
            return search;
        search.Found = true;
        do
            take();
        while (engine.ExecNext());
    } catch (const Error &e) {
        search.Error = e.message();
    }
    return search;
}

// A group's text as a view of the text searched; empty when the group took no part.
QStringView Group(const TRegExpr &engine, const QString &text, int group)
{
    const int position = engine.MatchPos(group);
    return position < 0 ? QStringView() : QStringView(text).sliced(position - 1, engine.MatchLen(group));
}

} // namespace

TPairSearch SearchPairs(TRegExpr &engine, const QString &text, TPhrasePairList &pairs)
{
    return Search(engine, text, [&] { pairs.append({engine.Match(1), engine.Match(2)}); });
}

TPairSearch SearchPairs(TRegExpr &engine, const QString &text, TEncodedPairs &pairs)
{
    return Search(engine, text, [&] { pairs.Append(Group(engine, text, 1), Group(engine, text, 2)); });
}

TPairSearchAhead::TPairSearchAhead(const QList<TFileToSearch> &files, const QString &expression, const QString &codePage)
    : m_files(files), m_expression(expression), m_codePage(codePage)
{
    // The caller's own thread stores the rows; reading and searching a file costs a quarter of
    // storing its rows or less, so one worker keeps ahead of it where each match is a row. A
    // second serves expressions that search long for few rows; each worker's heap adds to the
    // command's memory.
    const int workers = std::clamp(QThread::idealThreadCount() - 1, 1, 2);
    for (int i = 0; i < std::min(workers, int(files.size())); ++i)
        m_workers.emplace_back([this] { Work(); });
}

TPairSearchAhead::~TPairSearchAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

TSearchedFile TPairSearchAhead::Take(int index)
{
    Q_ASSERT(index >= 0 && index < m_files.size());
    std::unique_lock lock(m_mutex);
    if (index > m_taken) {
        m_done.erase(m_done.begin(), m_done.lower_bound(index));
        m_taken = index;
        if (m_idle > 0)
            m_room.notify_all();
    }
    if (m_done.count(index) == 0) {
        m_waitingFor = index;
        m_searched.wait(lock, [&] { return m_done.count(index) != 0; });
        m_waitingFor = -1;
    }
    TSearchedFile file = std::move(m_done[index]);
    m_done.erase(index);
    m_taken = index + 1;
    // Waking a worker costs more than a small file's search: the idle ones are woken together
    // once half the files ahead are taken, and take up a run of files.
    const bool wake = m_idle > 0 && m_next < m_files.size() && m_next - m_taken <= kAhead / 2;
    lock.unlock();
    if (wake)
        m_room.notify_all();
    return file;
}

void TPairSearchAhead::Work()
{
    TRegExpr engine;
    bool engineReady = false;
    for (;;) {
        int index = 0;
        {
            std::unique_lock lock(m_mutex);
            ++m_idle;
            m_room.wait(lock, [&] { return m_stop || m_next < std::min(m_taken + kAhead, int(m_files.size())); });
            --m_idle;
            if (m_stop)
                return;
            index = m_next++;
        }
        TSearchedFile file = SearchFile(engine, engineReady, index);
        bool wanted = false;
        {
            std::lock_guard lock(m_mutex);
            if (index >= m_taken)
                m_done.emplace(index, std::move(file));
            wanted = index == m_waitingFor;
        }
        if (wanted)
            m_searched.notify_one();
    }
}

TSearchedFile TPairSearchAhead::SearchFile(TRegExpr &engine, bool &engineReady, int index) const
{
    TSearchedFile file;
    try {
        const TFileToSearch &toSearch = m_files[index];
        const TScriptFile script = ReadScriptFile(toSearch.Folder + toSearch.Name, m_codePage);
        // As the window's engine, given its expression after the file was read.
        if (!engineReady) {
            engine.SetHighBytes(CodePageHighBytes(m_codePage));
            engine.SetExpression(m_expression);
            engineReady = true;
        }
        file.Search = SearchPairs(engine, script.FText, file.Pairs);
        // The engine lets go of the text before the worker reads the next file.
        engine.SetInputString(QString());
    } catch (...) {
        file.ReadError = std::current_exception();
    }
    return file;
}

} // namespace lexifold
