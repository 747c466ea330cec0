#pragma once
// A small persistent pool of worker threads for the tracer. Run() hands out
// task indices to the workers and to the calling thread and returns when all
// tasks are done; the workers sleep in between.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vyr {

class TracePool {
  public:
    // threads counts the calling thread too: threads - 1 workers are started.
    explicit TracePool(int threads);
    ~TracePool();
    TracePool(const TracePool&) = delete;
    TracePool& operator=(const TracePool&) = delete;

    int Threads() const { return static_cast<int>(m_workers.size()) + 1; }
    // Calls task(t) once for every t in 0 .. count - 1, spread over the threads.
    // The tasks must not throw.
    void Run(int count, const std::function<void(int)>& task);

  private:
    void WorkerLoop();
    void Drain();

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::uint64_t m_generation = 0;
    int m_busy = 0;  // workers still inside the current generation
    bool m_stop = false;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;  // next task index, guarded by m_mutex
};

// Threads the tracer uses: the hardware's, at least 1 and at most 8.
int TraceThreadCount();

}  // namespace vyr
