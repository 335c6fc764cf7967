#pragma once

#include "store/Field.h"

#include <QString>

namespace trenvik {

// A field's caption in the list's headings and in the clipboard's copy of rows.
inline QString ListCaption(Field field) {
    const std::string_view caption = NamesOf(field).listCaption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace trenvik
