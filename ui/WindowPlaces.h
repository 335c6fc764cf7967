#pragma once

#include <QPoint>

namespace trenvik {

// Where each window first appears, its left and top on the screen: where its users have always
// found it.
inline constexpr QPoint StartWindowPlace{204, 150};
inline constexpr QPoint ListWindowPlace{241, 279};
inline constexpr QPoint EditDialogPlace{568, 172};
inline constexpr QPoint SearchWindowPlace{420, 184};

} // namespace trenvik
