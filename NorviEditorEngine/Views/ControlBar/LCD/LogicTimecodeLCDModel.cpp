/*
 * Translates the engine's state and the format binding into a readout configuration, and the
 * badge's switch into a grid mode. It keeps no copies, so a configuration reflects the moment it
 * was built.
 */
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCDModel.h"

#include "NorviEditorEngine/Views/Ink/FixedFont.h"

#include <QPalette>

namespace norvi::editor {

void LogicTimecodeLCDModel::setMusical(bool musical) {
    engine_.setGridMode(musical ? MultiTrackEngine::GridMode::musical : MultiTrackEngine::GridMode::seconds);
}

TimecodeReadoutView::Configuration LogicTimecodeLCDModel::readout() const {
    TimecodeReadoutView::Configuration out;
    // Passed as a function, so the position can be read again later; it refers to the engine,
    // which must outlive it.
    out.time = [&engine = engine_] { return engine.currentTime(); };
    out.isPlaying = engine_.isPlaying();
    out.format = format_.get();
    out.font = FixedFont::pixels(22);
    out.color = QPalette().color(QPalette::WindowText);
    out.minMinutesDigits = 2;
    if (isMusical()) out.musicalTempo = engine_.tempo();
    return out;
}

} // namespace norvi::editor
