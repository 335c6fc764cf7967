#pragma once

#include <QString>

class QWidget;

namespace trenvik {

// The face every window asks for.
inline const QString FormFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// Where the face is not installed, metric-compatible free faces stand in, so
// layouts keep their size instead of falling back to a fixed-pitch face.
void InstallFontSubstitutions();

// The form's font at a character height in pixels; its controls inherit it.
void SetFormFont(QWidget* form, int pixelSize, bool bold);

} // namespace trenvik
