/*
 * Runs batches of task indices on persistent workers and the calling thread together. Run
 * publishes the task, count and a new generation under the mutex, wakes the workers and drains
 * alongside them. Each worker drains once per generation, then decrements m_busy, and the last one
 * wakes Run. Indices are claimed one by one through m_next, so each runs exactly once.
 */
#include "contour/trace_pool.h"

#include <algorithm>

namespace vyr {

int TraceThreadCount() {
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hw), 1, 8);
}

TracePool::TracePool(int threads) {
    // t starts at 1 because the caller is the first thread.
    for (int t = 1; t < threads; ++t) m_workers.emplace_back([this] { WorkerLoop(); });
}

TracePool::~TracePool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& w : m_workers) w.join();
}

// Takes task indices until none is left. Tasks are coarse (a few slices each),
// so one lock per task costs nothing measurable.
void TracePool::Drain() {
    for (;;) {
        int t;
        {
            std::lock_guard lock(m_mutex);
            if (m_next >= m_count) return;
            t = m_next++;
        }
        (*m_task)(t);
    }
}

void TracePool::WorkerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Comparing against the remembered generation makes a spurious wakeup not drain twice.
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        Drain();
        {
            std::lock_guard lock(m_mutex);
            if (--m_busy == 0) m_done.notify_one();
        }
    }
}

void TracePool::Run(int count, const std::function<void(int)>& task) {
    if (m_workers.empty() || count <= 1) {
        for (int t = 0; t < count; ++t) task(t);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_task = &task;
        m_count = count;
        m_next = 0;
        // Every worker is counted, even one that finds no task left, so Run only returns once no
        // worker can still read m_task.
        m_busy = static_cast<int>(m_workers.size());
        ++m_generation;
    }
    m_wake.notify_all();
    Drain();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_task = nullptr;
}

}  // namespace vyr
