#pragma once
// All timecode text: "HH:MM:SS:FF" labels (";" before the frames for drop frame) read and written, the
// fields of times before zero, and elapsed "h:m:s" times. One reader serves every label; its Rules say
// what a caller accepts where callers differ. Counting frames and samples stays with TimecodeCount
// and TimecodeClock.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct TimecodeText {
    TimecodeText() = delete;

    // Which ";" separate fields.
    enum class Semicolons {
        any,    // every ";" separates like ":"
        last,   // only a ";" that is the last of the ":" and ";" (a drop-frame start where the rate drops)
        none,   // a ";" is part of its field (a start at a rate without drop frame)
    };
    struct Rules {
        Semicolons semicolons = Semicolons::any;
        // "." separates fields too ("01.00.00.00", as frame-count labels are read).
        bool dotsSeparate = false;
        // A run of separators reads as one, and separators at either end are ignored.
        bool emptyFieldsSkipped = false;
        // A ".digits" sub-frame suffix after the four fields is ignored.
        bool subframesDropped = true;
        // A field that is empty or not a 64-bit integer reads as 0 instead of refusing the label.
        bool unreadFieldsZero = false;
        // Hours not below 0, minutes and seconds 0-59, frames not below 0.
        bool ranged = true;
    };
    // A label's four fields, real ranges: the rules' defaults.
    static constexpr Rules fields();
    // A frame-count label as a session or an AAF writes it: "." separates and empty fields are skipped.
    static constexpr Rules frameCount();
    // A start timecode as the timeline texts read it: split at every ":", and at the last ";" only where
    // the start counts drop frame; fields neither ranged nor stripped of sub-frames. Marker texts read
    // an unread field as 0 (`lenient`), the readout refuses the start.
    static constexpr Rules typedStart(bool dropFrame, bool lenient);

    // The label of four fields, drop frame when the last separator that separates is ";"; none when
    // the text is not one under the rules.
    static std::optional<TimecodeLabel> read(std::string_view text, const Rules& rules);
    static std::optional<TimecodeLabel> read(std::string_view text) { return read(text, fields()); }
    // Whether the text is in the form exports write every label in: "hh:mm:ss:ff" of two digits a field,
    // ";" or ":" before the frames, and ".cc" hundredths of a frame after them or not.
    static bool isFixedWidth(std::string_view text);
    // Whether the text says drop frame: the last of its separators that separate under the rules is ";".
    static bool saysDropFrame(std::string_view text, const Rules& rules);
    // The same as frame-count labels are read: the last separator, a sub-frame suffix aside, is ";".
    static bool saysDropFrame(std::string_view text) { return saysDropFrame(text, frameCount()); }
    // The text up to a trailing sub-frame suffix (".digits" after four fields joined by ":", ";" or "."),
    // else the text unchanged; a view of `text`.
    static std::string_view droppingSubframes(std::string_view text);
    // "HH:MM:SS:FF", ";" before the frames when drop frame; each field at least two digits as "%02lld"
    // writes it (a negative field keeps its sign: "-1").
    static std::string written(const TimecodeLabel& label);

    // The fields of a time before zero, by one of the two rules the timeline texts show.
    enum class BeforeZero {
        // Each field the floor of its signed remainder, frames from the exact fraction (markers):
        // -0.5 s at 25 reads -1:-1:-1:12.
        floorPerField,
        // Each field truncated toward zero, frames from the whole milliseconds, 0 to `fps` - 1 (the
        // readout): -0.5 s reads 00:00:00:00.
        truncatePerField,
    };
    // `fps` frames a second (for truncatePerField a whole nominal count); none when the hours leave
    // 64 bits (floorPerField) or the frames do (truncatePerField).
    static std::optional<TimecodeLabel> beforeZero(double seconds, double fps, BeforeZero rule);

    // Elapsed times of one to three parts, "s", "m:s" or "h:m:s", as seconds.
    enum class Elapsed {
        // A session text's "m:ss" or "h:mm:ss": whole unsigned parts, the last a decimal below 60.
        exported,
        // Any finite decimal parts (a "-" allowed), empty parts skipped, a lone number at most 86400.
        loose,
    };
    static std::optional<double> elapsedSeconds(std::string_view text, Elapsed form);

    // An optional sign and ASCII digits only, within the 64-bit range.
    static std::optional<std::int64_t> decimalInteger(std::string_view text);
};

constexpr TimecodeText::Rules TimecodeText::fields() {
    return {};
}

constexpr TimecodeText::Rules TimecodeText::frameCount() {
    return {.dotsSeparate = true, .emptyFieldsSkipped = true};
}

constexpr TimecodeText::Rules TimecodeText::typedStart(bool dropFrame, bool lenient) {
    return {.semicolons = dropFrame ? Semicolons::last : Semicolons::none,
            .subframesDropped = false,
            .unreadFieldsZero = lenient,
            .ranged = false};
}

} // namespace kadro
