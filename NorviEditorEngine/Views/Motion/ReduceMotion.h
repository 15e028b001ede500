#pragma once

namespace norvi::editor {

// The process-wide Reduce Motion setting the editor's and the panel's views read: when on, views
// change at once instead of moving. Off by default.
class ReduceMotion {
public:
    static bool isOn();
    static void set(bool on);
};

} // namespace norvi::editor
