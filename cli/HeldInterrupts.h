#pragma once

#include <memory>

namespace trenvik::cli {

// Holds back interrupts (Ctrl+C; SIGINT, SIGHUP and SIGTERM here, a closed console window on
// Windows) while a store is saved. Once the store has been replaced the command has done what it
// was asked, so an interrupt must no longer end it as failed: after keep() they stay held until
// the process ends, and it ends with success. Otherwise they are let through again when this
// ends, and one that came meanwhile ends the process as it would have. HeldInterruptsPosix.cpp
// and HeldInterruptsWindows.cpp, of which the build takes one, hold them.
class HeldInterrupts final {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

    void keep() { m_release = false; }

private:
    struct Before; // what the system did with interrupts before
    std::unique_ptr<Before> m_before;
    bool m_release = true;
};

} // namespace trenvik::cli
