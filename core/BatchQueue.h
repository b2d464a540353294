#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace lexifold {

/// Hands batches of items from one producing thread to one consuming thread, first in, first
/// out. At most `capacity` batches wait, so a producer that runs ahead waits instead of
/// holding everything in memory. Either side may end the handover: the producer when it has
/// no more (Finish), the consumer when it wants no more (Close).
template<typename T>
class TBatchQueue {
public:
    explicit TBatchQueue(std::size_t capacity) : m_capacity(capacity) {}

    /// Producer: queues a batch, waiting while the queue is full; false (the batch dropped)
    /// once the consumer has closed the queue.
    bool Push(std::vector<T> &&batch)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_closed || m_batches.size() < m_capacity; });
        if (m_closed)
            return false;
        m_batches.push_back(std::move(batch));
        m_ready.notify_one();
        return true;
    }

    /// Producer: whether the consumer is waiting for a batch, so that a partial one is worth
    /// handing over now.
    bool ConsumerWaits()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting && m_batches.empty();
    }

    /// Producer: no batch follows.
    void Finish()
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_ready.notify_one();
    }

    /// Consumer: takes the next batch into `batch`, waiting for one; false when the producer
    /// has finished and every batch was taken.
    bool Pop(std::vector<T> &batch)
    {
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_ready.wait(lock, [this] { return m_finished || !m_batches.empty(); });
        m_waiting = false;
        if (m_batches.empty())
            return false;
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_space.notify_one();
        return true;
    }

    /// Consumer: takes no more batches; a waiting or later Push returns false.
    void Close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_batches.clear();
        m_space.notify_one();
    }

private:
    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_space; // the producer waits here for room
    std::condition_variable m_ready; // the consumer waits here for a batch
    std::deque<std::vector<T>> m_batches;
    bool m_waiting = false;
    bool m_finished = false;
    bool m_closed = false;
};

} // namespace lexifold
