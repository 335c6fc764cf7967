#pragma once

#include <QString>

#include <stdexcept>

namespace trenvik::cli {

enum class ExitStatus : int {
    Success = 0,
    WrongPassword = 1,
    NoStore = 2,
    StoreFailure = 3,
    BadInput = 4,
    UnreadDates = 5, // expiring listed what it could, but some dates did not read as days
    Usage = 64,
};

// A refusal the user sees: its message (UTF-8) and the status the process ends with.
class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, const QString& message) : std::runtime_error(message.toStdString()), m_status(status) {}

    ExitStatus status() const noexcept { return m_status; }

private:
    ExitStatus m_status;
};

} // namespace trenvik::cli
