#pragma once

namespace norvi::editor {

// How finely a time readout shows the part of a second.
enum class TimecodeFormat { centiseconds, milliseconds };

constexpr int fractionDigits(TimecodeFormat format) {
    return format == TimecodeFormat::centiseconds ? 2 : 3;
}

} // namespace norvi::editor
