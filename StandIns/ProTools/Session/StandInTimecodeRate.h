#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// A session's time-code rate: whole frames per second as labels count them, whether the frames run
// 1000/1001 slower (29.97 counts 30 labels per 1.001 s) and whether labels drop frame numbers.
struct StandInTimecodeRate {
    std::int64_t fps = 25;
    bool pulledDown = false;
    bool dropFrame = false;

    StandInTimecodeRate() = default;
    StandInTimecodeRate(std::int64_t framesPerSecond, bool pulled = false, bool drop = false) // NOLINT
        : fps(framesPerSecond), pulledDown(pulled), dropFrame(drop) {}

    // Frame numbers each minute (but every tenth) leaves out: 2 at 30, 4 at 60; 0 without drop frame.
    std::int64_t droppedPerMinute() const { return dropFrame ? fps / 15 : 0; }
    // "25", "23.976", "29.97 Drop", "30 Drop", "59.94".
    std::string text() const;
    // GetSessionTimeCodeRate's setting: "STCR_Fps25", "STCR_Fps2997Drop", "STCR_Fps23976".
    std::string token() const;
    // The session rate whose text() is `text`: 23.976, 24, 25, 29.97, 30, 48, 50, 59.94 and 60, the
    // 29.97, 30, 59.94 and 60 ones also with " Drop"; none for any other text.
    static std::optional<StandInTimecodeRate> named(const std::string& text);

    bool operator==(const StandInTimecodeRate&) const = default;
};

} // namespace standin
