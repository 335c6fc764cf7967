#pragma once

#include <QString>

namespace trenvik {

// Text as a message shows it: every control character (C0, DEL and C1) written as \xHH, so that
// what a store, a name or an argument holds can neither act on a terminal (clear it, retitle it,
// move the cursor) nor hide what a message box says. The bytes stored are not touched; this is
// for showing only. Line breaks the message itself puts in stay, when kept.
enum class LineBreaks { Escaped, Kept };
QString ShownText(const QString& text, LineBreaks lineBreaks = LineBreaks::Escaped);

} // namespace trenvik
