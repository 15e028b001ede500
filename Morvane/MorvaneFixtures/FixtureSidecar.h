#pragma once
// What a fixture AAF holds, computed from its scenario (never read back from the AAF) and kept as
// "{name}.fixture.json" beside it, for tests that compare what a reader or importer made of it.
#include "Morvane/MorvaneFixtures/FixtureScenario.h"
#include <filesystem>
#include <optional>

namespace morvane::fixtures {

// A fade as the host lists it: "fade in", "fade out" or "cross fade", over samples [start, end).
struct SidecarFade {
    std::string kind;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const SidecarFade&) const = default;
};

struct SidecarClip {
    std::string name;
    std::string sourceFile;
    std::int64_t start = 0; // samples from the timeline's start
    std::int64_t end = 0;
    std::int64_t sourceOffset = 0;
    std::int64_t fadeIn = 0; // a crossfade counts as both clips' fade
    std::int64_t fadeOut = 0;
    std::string startTimecode; // the frame the clip starts in
    bool operator==(const SidecarClip&) const = default;
};

struct SidecarTrack {
    std::string name;
    std::string channel; // "mono", or "left" / "right" for names ending "_L" / "_R"
    std::vector<SidecarClip> clips;
    std::vector<SidecarFade> fades;
    bool operator==(const SidecarTrack&) const = default;
};

struct SidecarMarker {
    std::int64_t frame = 0;    // timecode frames after the timeline's start
    std::int64_t position = 0; // samples after the timeline's start
    std::string timecode;
    std::string comment;
    bool operator==(const SidecarMarker&) const = default;
};

struct SidecarMedia {
    std::string file;
    std::string placement;           // "beside", "media folder", "embedded", "absent"
    std::optional<std::string> path; // where the locator points; none when embedded
    std::int64_t length = 0;         // samples
    bool operator==(const SidecarMedia&) const = default;
};

struct FixtureSidecar {
    std::string name;
    std::int64_t sampleRate = 48000;
    FixtureFrameRate rate;
    std::string rateLabel;
    std::int64_t startFrames = 0;
    std::string startTimecode;
    std::vector<SidecarTrack> tracks;
    std::vector<SidecarMarker> markers;
    std::vector<SidecarMedia> media;

    // The sidecar of a scenario whose media sits under `mediaRoot` (the AAF's folder).
    static FixtureSidecar of(const FixtureScenario& scenario, const std::filesystem::path& mediaRoot);
    static FixtureSidecar read(const std::filesystem::path& file);
    void write(const std::filesystem::path& file) const;
    const SidecarTrack& track(const std::string& name) const; // throws std::out_of_range

    bool operator==(const FixtureSidecar&) const = default;
};

std::string placementText(MediaPlacement placement);
// Where a scenario's source file goes under `mediaRoot`; nothing when embedded.
std::optional<std::filesystem::path> mediaPath(const FixtureScenario& scenario, const std::string& source,
                                               const std::filesystem::path& mediaRoot);

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarFade>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarClip>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarTrack>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarMarker>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, SidecarMedia>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, FixtureSidecar>& r);

} // namespace morvane::fixtures
