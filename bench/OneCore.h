#pragma once

#include <sched.h>

#include <stdexcept>

namespace trenvik::bench {

// Keeps the calling thread, and every thread and process it starts meanwhile, to one core when
// asked to, so that the codec runs as on a machine of one core; the cores it had come back when
// it goes. Not asked, it changes nothing.
class OneCore final {
public:
    explicit OneCore(bool asked) : m_asked(asked) {
        if (!asked) {
            return;
        }
        if (sched_getaffinity(0, sizeof m_cores, &m_cores) != 0) {
            throw std::runtime_error("sched_getaffinity failed");
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &m_cores)) {
                CPU_SET(core, &one);
                break;
            }
        }
        if (sched_setaffinity(0, sizeof one, &one) != 0) {
            throw std::runtime_error("sched_setaffinity failed");
        }
    }
    ~OneCore() {
        if (m_asked) {
            sched_setaffinity(0, sizeof m_cores, &m_cores);
        }
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    bool m_asked;
    cpu_set_t m_cores{};
};

} // namespace trenvik::bench
