#pragma once

#include <functional>

namespace norvi::editor {

// The channel through which a clip card's select drag previews, commits or abandons a time range on
// the layout view. Times in seconds as the reporting view gives them (drag start first). Main thread.
class RangeSelectionController {
public:
    std::function<void(double, double)> onPreview;
    std::function<void(double, double)> onCommit;
    std::function<void()> onClear;

    void preview(double from, double to) {
        isPreviewing_ = true;
        if (onPreview) onPreview(from, to);
    }
    void commit(double from, double to) {
        isPreviewing_ = false;
        if (onCommit) onCommit(from, to);
    }
    // Only ends a preview under way; harmless after a commit or twice in a row.
    void clear() {
        if (!isPreviewing_) return;
        isPreviewing_ = false;
        if (onClear) onClear();
    }
    bool isPreviewing() const noexcept { return isPreviewing_; }

private:
    bool isPreviewing_ = false;
};

} // namespace norvi::editor
