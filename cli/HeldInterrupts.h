#pragma once

#include <signal.h>

namespace trenvik::cli {

// Holds back SIGINT, SIGHUP and SIGTERM while a store is saved. Once the store has been replaced
// the command has done what it was asked, so an interrupt must no longer end it as failed: after
// keep() they stay held until the process ends, and it ends with success. Otherwise they are let
// through again when this ends, and one that came meanwhile ends the process as it would have.
class HeldInterrupts final {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

    void keep() { m_release = false; }

private:
    sigset_t m_before{};
    bool m_release = true;
};

} // namespace trenvik::cli
