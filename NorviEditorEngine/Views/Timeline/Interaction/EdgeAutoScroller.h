#pragma once

#include <functional>

namespace norvi::editor {

// The switch with which a clip or track drag starts and stops the layout view's vertical auto-scroll
// near the body's edges. Main thread.
class EdgeAutoScroller {
public:
    std::function<void()> onBegin;
    std::function<void()> onEnd;

    // A drag already scrolling does not start again.
    void start() {
        if (isActive_) return;
        isActive_ = true;
        if (onBegin) onBegin();
    }
    void stop() {
        if (!isActive_) return;
        isActive_ = false;
        if (onEnd) onEnd();
    }
    bool isActive() const noexcept { return isActive_; }

private:
    bool isActive_ = false;
};

} // namespace norvi::editor
