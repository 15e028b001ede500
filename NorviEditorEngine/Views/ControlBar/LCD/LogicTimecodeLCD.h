#pragma once

#include "NorviEditorEngine/Views/ControlBar/EngineRefresh.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCDModel.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeDisplayEnvironment.h"

#include <QWidget>

class QPushButton;

namespace norvi::editor {

class TimecodeReadoutView;

// The bar's small LCD panel: the playhead time in large rolling digits and the "SEC" / "BPM" badge
// whose click switches the grid between seconds and bars and beats. Follows the engine's changes;
// `refresh` picks up a changed format binding.
class LogicTimecodeLCD final : public QWidget {
public:
    LogicTimecodeLCD(MultiTrackEngine& engine, Binding<TimecodeFormat> format, QWidget* parent = nullptr,
                     const TimecodeDisplayEnvironment& environment = {});

    const LogicTimecodeLCDModel& model() const noexcept { return model_; }
    TimecodeReadoutView& digits() const noexcept { return *digits_; }
    QPushButton& badge() const noexcept { return *badge_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimecodeReadoutView::Configuration configuration() const;

    LogicTimecodeLCDModel model_;
    TimecodeReadoutView* digits_;
    QPushButton* badge_;
    EngineRefresh refresh_;
};

} // namespace norvi::editor
