#pragma once

#include <sched.h>

#include <stdexcept>

namespace trenvik::bench {

// Keeps the calling thread, and every thread and process it starts meanwhile, to one core, so
// that the codec runs as on a machine of one core; the cores it had come back when it goes.
class OneCore final {
public:
    OneCore() {
        if (sched_getaffinity(0, sizeof m_cores, &m_cores) != 0)
            throw std::runtime_error("sched_getaffinity failed");
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &m_cores)) {
                CPU_SET(core, &one);
                break;
            }
        }
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            throw std::runtime_error("sched_setaffinity failed");
    }
    ~OneCore() { sched_setaffinity(0, sizeof m_cores, &m_cores); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t m_cores{};
};

} // namespace trenvik::bench
