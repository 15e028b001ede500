#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// One track of the stand-in's session.
struct StandInTrack {
    enum class Kind { audio, aux, master, basicFolder, routingFolder, midi, vca };
    // The channel widths of audio tracks (none: folders and tracks without audio channels).
    enum class Format { mono, stereo, none, lcr, quad, fiveZero, fiveOne, sixOne, sevenOne };
    // A width with its channel count, its name in session files and read-backs ("5.1") and the stem of
    // its tokens ("5_1" for "TF_5_1" and "TFormat_5_1").
    struct Width {
        Format format;
        std::int64_t channels;
        const char* name;
        const char* token;
    };
    static const std::array<Width, 9>& widths();
    static const Width& width(Format format);
    // The width the host gives an imported track of `count` channels; none where it has no such width.
    static std::optional<Format> formatFor(std::int64_t count);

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

    // Channels its clips play on: its width's count, 1 for a track without audio channels.
    std::int64_t channels() const;

    bool isFolder() const { return kind == Kind::basicFolder || kind == Kind::routingFolder; }
    bool operator==(const StandInTrack&) const = default;
};

} // namespace standin
