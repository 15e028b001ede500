/*
 * Guards a task's progress and its ending with one mutex, held even while a callback runs. Once
 * terminal_ is set it is never replaced, so later reports, answers and cancellations return false.
 */
#include "NorviQuillonKit/Quillon/PanelTaskTerminalRecorder.h"

namespace quillon {

std::optional<PanelTaskResult> PanelTaskTerminalRecorder::terminalResult() const {
    std::lock_guard lock(mutex_);
    return terminal_;
}

bool PanelTaskTerminalRecorder::isTerminal() const {
    std::lock_guard lock(mutex_);
    return terminal_.has_value();
}

std::optional<PanelTaskProgress> PanelTaskTerminalRecorder::progress() const {
    std::lock_guard lock(mutex_);
    return lastProgress_;
}

bool PanelTaskTerminalRecorder::report(double fraction) {
    std::lock_guard lock(mutex_);
    if (terminal_) return false;
    const auto progress = PanelTaskProgress::make(fraction);
    // Fractions 0.2, 0.5, 0.5, 0.4 give true, true, false, false; a first 0.0 is accepted because
    // there is no last value yet.
    if (!progress || (lastProgress_ && !(*lastProgress_ < *progress))) return false;
    lastProgress_ = progress;
    if (onProgress_) onProgress_(*progress);
    return true;
}

bool PanelTaskTerminalRecorder::finish(PanelTaskResult result) {
    std::lock_guard lock(mutex_);
    if (terminal_) return false;
    const bool cancelled = result.isCancelled();
    terminal_ = std::move(result);
    // Taken out of the member whatever the result, so what the callback captured is released when
    // the task ends; it runs only for a cancelled one.
    auto onCancel = std::exchange(onCancel_, nullptr);
    if (cancelled && onCancel) onCancel();
    return true;
}

bool PanelTaskTerminalRecorder::cancel() {
    std::lock_guard lock(mutex_);
    if (terminal_) return false;
    terminal_ = PanelTaskResult::cancelled();
    if (auto onCancel = std::exchange(onCancel_, nullptr)) onCancel();
    return true;
}

} // namespace quillon
