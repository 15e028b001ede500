#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/ControlBar/Binding.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeReadoutView.h"

#include <string>

namespace norvi::editor {

// What the LCD shows: the running time's display values (two minute digits at least, bars and beats
// while the grid is musical) and the unit badge, whose switch flips the engine's grid mode.
class LogicTimecodeLCDModel {
public:
    static constexpr const char* badgeHelp = "Count in seconds or in bars and beats";
    static constexpr const char* badgeAccessibilityLabel = "Timeline unit";

    LogicTimecodeLCDModel(MultiTrackEngine& engine, Binding<TimecodeFormat> format)
        : engine_(engine), format_(std::move(format)) {}

    bool isMusical() const { return engine_.gridMode() == MultiTrackEngine::GridMode::musical; }
    void setMusical(bool musical);
    void toggleUnit() { setMusical(!isMusical()); }
    std::string badgeText() const { return isMusical() ? "BPM" : "SEC"; }
    std::string badgeAccessibilityValue() const { return isMusical() ? "Bars and beats" : "Seconds"; }
    TimecodeReadoutView::Configuration readout() const;

    MultiTrackEngine& engine() const noexcept { return engine_; }

private:
    MultiTrackEngine& engine_;
    Binding<TimecodeFormat> format_;
};

} // namespace norvi::editor
