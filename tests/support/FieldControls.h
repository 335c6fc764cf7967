#pragma once

#include "store/Field.h"

#include <string>

// The names of the controls that show a field, as tests find them.
inline std::string BoxName(trenvik::Field field) {
    return "Edit_" + std::string(trenvik::NamesOf(field).control);
}

inline std::string RadioName(trenvik::Field field) {
    return "RadioButton_" + std::string(trenvik::NamesOf(field).control);
}
