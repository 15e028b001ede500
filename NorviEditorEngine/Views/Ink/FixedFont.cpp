/*
 * Both functions start from the platform's fixed-width font and set its size in pixels or in
 * points, so the family follows the system and only size and weight vary.
 */
#include "NorviEditorEngine/Views/Ink/FixedFont.h"

#include <QFontDatabase>

namespace norvi::editor {

QFont FixedFont::pixels(int size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

QFont FixedFont::points(double size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

} // namespace norvi::editor
