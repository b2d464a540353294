#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lexifold {

/// Jobs done on worker threads, their results handed back in the order the jobs were given, so
/// that a command over many independent files can report them in file order however the workers
/// finish. Each worker makes its own work function once (its own engines, never the store);
/// what the work raises reaches the caller in Next, at that job's place. At most `window` jobs
/// are given and not yet taken back, and beyond the first of them only while their weights (the
/// bytes a job holds, say) stay below `weightLimit`, so a long run holds only a few results at a
/// time and a run of large jobs about one. Given
/// and taken on one thread; the destructor stops the workers and lets the jobs not yet done go.
template<typename TJob, typename TResult>
class TOrderedWorkers {
public:
    using TWork = std::function<TResult(const TJob &)>;

    /// threads: 0 means QThread::idealThreadCount(); window: 0 means twice the threads;
    /// weightLimit: 0 means none.
    explicit TOrderedWorkers(std::function<TWork()> makeWork, int threads = 0, int window = 0, qint64 weightLimit = 0)
        : m_makeWork(std::move(makeWork)), m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount())),
          m_window(window > 0 ? window : 2 * m_threads), m_weightLimit(weightLimit)
    {}
    ~TOrderedWorkers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_jobs.clear();
        }
        m_wake.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
    }
    TOrderedWorkers(const TOrderedWorkers &) = delete;
    TOrderedWorkers &operator=(const TOrderedWorkers &) = delete;

    /// True when Next must take a result before another job is given.
    bool Full() const
    {
        return m_given - m_taken >= m_window || (m_weightLimit > 0 && Busy() && m_weight >= m_weightLimit);
    }
    /// True while a job given has not been taken back.
    bool Busy() const { return m_given > m_taken; }

    void Give(TJob job, qint64 weight = 0)
    {
        m_weights.push_back(weight);
        m_weight += weight;
        {
            std::lock_guard lock(m_mutex);
            m_jobs.emplace_back(m_given, std::move(job));
        }
        ++m_given;
        // A worker more only while every one is busy; a short run starts few threads.
        if (int(m_workers.size()) < m_threads && qsizetype(m_workers.size()) < m_given - m_taken)
            m_workers.emplace_back([this] { Work(); });
        m_wake.notify_one();
    }

    /// The result of the oldest job not yet taken (there must be one: Busy), waiting for it;
    /// raises what its work raised.
    TResult Next()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_results.count(m_taken) > 0; });
        auto found = m_results.find(m_taken);
        TOutcome outcome = std::move(found->second);
        m_results.erase(found);
        ++m_taken;
        lock.unlock();
        m_weight -= m_weights.front();
        m_weights.pop_front();
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        return std::move(*outcome.result);
    }

private:
    struct TOutcome {
        std::optional<TResult> result;
        std::exception_ptr failure;
    };

    void Work()
    {
        std::optional<TWork> work;
        std::exception_ptr setupFailure;
        try {
            work = m_makeWork();
        } catch (...) {
            setupFailure = std::current_exception(); // every job of this worker reports it
        }
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            auto [index, job] = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            TOutcome outcome;
            if (setupFailure) {
                outcome.failure = setupFailure;
            } else {
                try {
                    outcome.result.emplace((*work)(job));
                } catch (...) {
                    outcome.failure = std::current_exception();
                }
            }
            lock.lock();
            m_results.emplace(index, std::move(outcome));
            m_done.notify_one();
        }
    }

    std::function<TWork()> m_makeWork;
    const int m_threads;
    const qsizetype m_window;
    const qint64 m_weightLimit;
    std::deque<qint64> m_weights; // of the jobs given and not taken, in order
    qint64 m_weight = 0;
    std::vector<std::thread> m_workers;
    qsizetype m_given = 0; // touched by the giving thread only
    qsizetype m_taken = 0; // the giving thread's too (changed under the mutex)
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::pair<qsizetype, TJob>> m_jobs;
    std::map<qsizetype, TOutcome> m_results;
    bool m_stopping = false;
};

} // namespace lexifold
