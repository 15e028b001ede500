#pragma once
// The start-timecode entry's typing rules: four two-digit segments that accept only digits, commit
// (clamped to 23:59:59:29) on submit, on a focused segment reaching two digits (moving focus on) and on
// focus leaving the field. The owner stores what it is handed; `load` shows a stored text again.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kadro {

class TimecodeFieldModel {
public:
    using Commit = std::function<void(std::vector<std::int64_t>)>;

    explicit TimecodeFieldModel(Commit onCommit) : onCommit_(std::move(onCommit)) {}

    const std::array<QString, 4>& parts() const { return parts_; }
    std::optional<int> focused() const { return focused_; }

    // The stored text as four clamped two-digit segments ("00" each when it has not four pieces).
    void load(const QString& value);
    // The text segment `index` now holds after an edit.
    void setSegment(int index, const QString& text);
    void commit();
    // Focus moving between segments, or leaving them all (none), which commits.
    void setFocused(std::optional<int> index);

private:
    Commit onCommit_;
    std::array<QString, 4> parts_{"00", "00", "00", "00"};
    std::optional<int> focused_;
};

} // namespace kadro
