#pragma once

#include "Field.h"

#include <QString>

namespace trenvik {

// The captions of Field.h as the windows show them.
inline QString ListCaption(Field field) {
    const std::string_view caption = NamesOf(field).listCaption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

inline QString EditCaption(Field field) {
    const std::string_view caption = NamesOf(field).editCaption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace trenvik
