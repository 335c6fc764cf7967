#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trenvik {

// A few threads that run jobs in the order given. Jobs still waiting when the pool goes are
// dropped; the ones running are told so by closing() and waited for.
class WorkerPool final {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Drops the jobs still waiting, tells the running ones and waits for them; no job may be
    // given after.
    void close();

    // Whether the pool is going: a long job asks now and then, and gives up.
    bool closing() const { return m_closing.load(std::memory_order_relaxed); }

    // The job's result, or what it threw, once it has run.
    template <typename Job> auto run(Job job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        add([task] { (*task)(); });
        return result;
    }

private:
    void add(std::function<void()> job);
    bool startThread();
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::atomic<bool> m_closing = false;
    unsigned m_threadCount;
    std::vector<std::thread> m_threads;
};

// How many threads the codec runs on: one for each core this process may run on.
unsigned CodecThreads();

// No more of threads than blocks of equal work take in as few rounds: 12 blocks on 7 threads
// take two rounds, as on 6.
unsigned ThreadsForBlocks(std::size_t blocks, unsigned threads);

} // namespace trenvik
