#include "store/WorkerPool.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>

#include <mutex>
#endif

namespace trenvik {

WorkerPool::WorkerPool(unsigned threads) : m_threadCount(threads) {}

WorkerPool::~WorkerPool() {
    close();
}

void WorkerPool::close() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

void WorkerPool::add(std::function<void()> job) {
    // Threads start with the first jobs, so a pool that is never needed costs nothing. Without
    // any, for the system would give none, the job runs here.
    if (m_threads.size() < m_threadCount && !startThread() && m_threads.empty()) {
        job();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

namespace {

// glibc gives each thread that allocates an arena of its own, and reserves 64 MB of address space
// for each: under a limit on the address space (ulimit -v) that, not the work, ran out, and a
// save that one thread makes failed on many. Under such a limit the threads share one arena.
void FitArenasToAddressSpace() {
#ifdef __GLIBC__
    static std::once_flag fitted;
    std::call_once(fitted, [] {
        rlimit limit{};
        if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            ::mallopt(M_ARENA_MAX, 1);
        }
    });
#endif
}

} // namespace

bool WorkerPool::startThread() {
    FitArenasToAddressSpace();
    try {
        m_threads.emplace_back([this] { work(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void WorkerPool::work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
            if (m_closing) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

unsigned CodecThreads() {
#ifdef __linux__
    // A process kept to fewer cores (taskset, a container's share) is not helped by more threads.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

unsigned ThreadsForBlocks(std::size_t blocks, unsigned threads) {
    if (blocks == 0 || threads == 0) {
        return 1;
    }
    const std::size_t rounds = (blocks + threads - 1) / threads;
    return static_cast<unsigned>((blocks + rounds - 1) / rounds);
}

} // namespace trenvik
