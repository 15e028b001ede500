#pragma once

#include "NorviEditorEngine/Views/QueuedRefresh.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCDModel.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeDisplayEnvironment.h"

#include <QWidget>

namespace norvi::editor {

class TimecodeReadoutView;
class UnitBadge;

// The bar's small LCD panel: the playhead time in large rolling digits and the "SEC" / "BPM" badge
// whose click switches the grid between seconds and bars and beats. Follows the engine's changes;
// `refresh` picks up a changed format binding.
class LogicTimecodeLCD final : public QWidget {
public:
    LogicTimecodeLCD(MultiTrackEngine& engine, Binding<TimecodeFormat> format, QWidget* parent = nullptr,
                     const TimecodeDisplayEnvironment& environment = {});

    const LogicTimecodeLCDModel& model() const noexcept { return model_; }
    TimecodeReadoutView& digits() const noexcept { return *digits_; }
    UnitBadge& badge() const noexcept { return *badge_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The digits take the label colour of the palette the LCD is placed in.
    void changeEvent(QEvent* event) override;

private:
    TimecodeReadoutView::Configuration configuration() const;

    LogicTimecodeLCDModel model_;
    TimecodeReadoutView* digits_;
    UnitBadge* badge_;
    QueuedRefresh refresh_;
};

} // namespace norvi::editor
