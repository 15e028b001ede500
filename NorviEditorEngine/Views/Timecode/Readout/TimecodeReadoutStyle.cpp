#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadoutStyle.h"

#include <QFontDatabase>

namespace norvi::editor {

QFont TimecodeReadoutStyle::defaultFont() {
    constexpr int title2PointSize = 17;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(title2PointSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace norvi::editor
