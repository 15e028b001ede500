#pragma once

#include "NorviEditorEngine/Core/Protocols/PlayheadDriving.h"

namespace norvi::editor {

// A driver whose frames come when told: `tick()` calls `onTick` while started. For tests and for
// rendering a frame at a chosen moment.
class ManualPlayheadDriver final : public PlayheadDriving {
public:
    void start() override {
        if (!running_) ++starts;
        running_ = true;
    }
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void tick() {
        if (running_ && onTick) onTick();
    }
    int starts = 0;

private:
    bool running_ = false;
};

} // namespace norvi::editor
