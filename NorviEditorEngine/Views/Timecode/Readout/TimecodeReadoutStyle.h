#pragma once

#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"

#include <QColor>
#include <QFont>

#include <string>

namespace norvi::editor {

// How the readout draws: the format of the running time and of the selection length, their colour and
// font, whether the selection capsule may appear, and its caption.
struct TimecodeReadoutStyle {
    TimecodeFormat format = TimecodeFormat::centiseconds;
    QColor tint;
    QFont font;
    bool showsSelection = true;
    std::string selectionLabel;

    // The monospaced font at the second-level title size (17 points), semibold.
    static QFont defaultFont();
};

} // namespace norvi::editor
