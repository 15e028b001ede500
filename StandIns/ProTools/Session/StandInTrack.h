#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// One track of the stand-in's session.
struct StandInTrack {
    enum class Kind { audio, aux, master, basicFolder, routingFolder, midi, vca };
    enum class Format { mono, stereo, none };

    std::string name{};
    std::string id{};
    Kind kind = Kind::audio;
    Format format = Format::mono;
    bool ticks = false;                       // timebase ticks, else samples
    std::string parent{};                     // the folder track holding it; empty at the top
    std::optional<std::int64_t> colorIndex{}; // 0-based position in StandInPalette; none: no colour
    bool selected = false;
    bool soloed = false;
    bool muted = false;
    bool soloSafe = false;
    bool open = true;          // folders only
    bool widthUnknown = false; // the track list reports its format as unknown

    // Channels its clips play on: 2 for stereo, else 1.
    std::int64_t channels() const { return format == Format::stereo ? 2 : 1; }

    bool isFolder() const { return kind == Kind::basicFolder || kind == Kind::routingFolder; }
    bool operator==(const StandInTrack&) const = default;
};

} // namespace standin
