/*
 * Sets the common form font in pixels, independent of screen DPI, and registers its substitutes in
 * order of preference.
 */
#include "platform/JapaneseFonts.h"

#include <QFont>
#include <QWidget>

namespace trenvik {

void InstallFontSubstitutions() {
    QFont::insertSubstitutions(FormFontFamily, {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
}

void SetFormFont(QWidget* form, int pixelSize, bool bold) {
    QFont font(FormFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    form->setFont(font);
}

} // namespace trenvik
