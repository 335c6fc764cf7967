#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace trenvik::cli {

// Data for standard output, as bytes. Throws CliError when they cannot be written,
// so a truncated export never ends in success.
void writeData(std::string_view bytes);

// Data for standard output gathered into large writes, for output made a record at a time.
class DataBuffer {
public:
    // Where the next bytes go.
    std::string& text() { return m_text; }
    // Writes what has gathered once it is worth a write; throws as writeData.
    void writeWhenFull();
    // Writes what is left; throws as writeData.
    void flush();

private:
    std::string m_text;
};

// A message line on standard error.
void printMessage(const QString& message);

// A line saying what was done, on standard error unless quiet.
void printSuccess(bool quiet, const QString& message);

// A warning line on standard error; the command goes on.
void printWarning(const QString& message);

} // namespace trenvik::cli
