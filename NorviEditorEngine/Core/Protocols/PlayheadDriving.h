#pragma once

#include <functional>

namespace norvi::editor {

// A display-rate tick source: `onTick` is called on the main thread once per frame while started. The
// tick carries no time; the handler reads the clock and the transport itself.
class PlayheadDriving {
public:
    virtual ~PlayheadDriving() = default;
    std::function<void()> onTick;
    // Starting a running driver, or stopping a stopped one, changes nothing.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace norvi::editor
