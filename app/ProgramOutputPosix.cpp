#include "app/ProgramOutput.h"

#include <cstdio>

void TellUser(const QString& text, bool refusal) {
    const QByteArray bytes = text.toLocal8Bit();
    std::FILE* out = refusal ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out);
    std::fflush(out);
}
