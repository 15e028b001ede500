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
    std::optional<std::int64_t> colorIndex{}; // into the palette; none: never coloured
    bool selected = false;
    bool soloed = false;
    bool muted = false;
    bool soloSafe = false;
    bool open = true; // folders only

    bool isFolder() const { return kind == Kind::basicFolder || kind == Kind::routingFolder; }
    bool operator==(const StandInTrack&) const = default;
};

} // namespace standin
