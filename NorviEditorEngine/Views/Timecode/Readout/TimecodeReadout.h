#pragma once

#include "NorviEditorEngine/Views/QueuedRefresh.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadoutContent.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeReadoutView.h"

#include <QWidget>

class QLabel;

namespace norvi::editor {

// The engine's compact transport readout: a capsule with the playhead time in rolling digits and,
// while there is a selection to show, a second capsule with its length, which fades in and out under
// the readout spring. Follows the
// engine's and the holder's changes. Main thread only.
class TimecodeReadout final : public QWidget {
public:
    TimecodeReadout(MultiTrackEngine& engine, SelectionLength& selectionLength, TimecodeReadoutStyle style,
                    kadro::Executor main, QWidget* parent = nullptr,
                    const TimecodeDisplayEnvironment& environment = {});

    const TimecodeReadoutContent& content() const noexcept { return content_; }
    TimecodeReadoutView& time() const noexcept { return *time_; }
    QWidget& selectionCapsule() const noexcept { return *selectionCapsule_; }
    QLabel& lengthLabel() const noexcept { return *length_; }
    // 0 (gone) ... 1 (in place) along the capsule's transition.
    double selectionAppearance() const;
    void refresh();

private:
    void startTransition(bool showing);

    MultiTrackEngine& engine_;
    SelectionLength& holder_;
    TimecodeReadoutStyle style_;
    TimecodeReadoutContent content_;
    TimecodeReadoutView* time_;
    QWidget* selectionCapsule_;
    QLabel* caption_;
    QLabel* length_;
    ViewTimer transition_;
    double transitionStart_ = 0;
    bool showing_ = false;
    QueuedRefresh engineRefresh_;
    QueuedRefresh holderRefresh_;
};

} // namespace norvi::editor
