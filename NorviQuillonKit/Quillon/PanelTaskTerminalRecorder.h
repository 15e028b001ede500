#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskProgress.h"
#include "NorviQuillonKit/Quillon/PanelTaskResult.h"

#include <functional>
#include <mutex>
#include <optional>

namespace quillon {

// Keeps one task's progress rising and lets it end exactly once, whichever of the answer and the
// cancellation comes first. Callable from any thread; calls are applied one at a time, and the
// callbacks run inside them (they must not call back into the recorder).
class PanelTaskTerminalRecorder {
public:
    PanelTaskTerminalRecorder(std::function<void(PanelTaskProgress)> onProgress,
                              std::function<void()> onCancel)
        : onProgress_(std::move(onProgress)), onCancel_(std::move(onCancel)) {}

    std::optional<PanelTaskResult> terminalResult() const;
    bool isTerminal() const;
    std::optional<PanelTaskProgress> progress() const;

    // Whether the fraction was accepted: open, within 0...1 and above the last one.
    bool report(double fraction);
    // Whether this call ended the task.
    bool finish(PanelTaskResult result);
    bool cancel();

private:
    mutable std::mutex mutex_;
    std::optional<PanelTaskResult> terminal_;
    std::optional<PanelTaskProgress> lastProgress_;
    std::function<void(PanelTaskProgress)> onProgress_;
    std::function<void()> onCancel_;
};

} // namespace quillon
