#include "WorkerPool.h"

#include <algorithm>

namespace trenvik {

WorkerPool::WorkerPool(unsigned threads) : m_threadCount(threads) {}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::add(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    // Threads start with the first jobs, so a pool that is never needed costs nothing.
    if (m_threads.size() < m_threadCount)
        m_threads.emplace_back([this] { work(); });
    m_wake.notify_one();
}

void WorkerPool::work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
            if (m_closing)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

unsigned CodecThreads() {
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace trenvik
