/*
 * Describes small sessions as plain data: tracks of clips with fades, crossfades and markers, with
 * no file written here. Each scenario starts from base(), which fills in the name and rates, and
 * then gets its tracks through small helpers that take seconds and store samples. The scenario
 * name must differ between fixtures, because callers use it as a folder name and as part of the
 * seed for mob ids, so scenarios that come at several rates carry a rate tag in it.
 */
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

namespace morvane::fixtures {

namespace {

constexpr std::int64_t kRate = 48000;

// Truncates toward zero after scaling, so 0.75 s becomes 36000 samples.
constexpr std::int64_t seconds(double s) {
    return static_cast<std::int64_t>(s * kRate);
}

FixtureScenario base(std::string name, FixtureFrameRate rate) {
    FixtureScenario s;
    s.name = std::move(name);
    s.sampleRate = kRate;
    s.rate = rate;
    s.startFrames = PipelineFixtures::oneHour(rate);
    return s;
}

ScenarioClip clip(std::string source, double start, double length, double offset = 0) {
    ScenarioClip c;
    c.source = std::move(source);
    c.start = seconds(start);
    c.length = seconds(length);
    c.sourceOffset = seconds(offset);
    return c;
}

ScenarioClip faded(ScenarioClip c, double in, double out) {
    c.fadeIn = seconds(in);
    c.fadeOut = seconds(out);
    return c;
}

// The overlap must match how far the clip reaches back over the one before it: line_b starts at
// 2.5 s while line_a ends at 3 s, so it passes 0.5.
ScenarioClip crossfaded(ScenarioClip c, double overlap) {
    c.crossfade = seconds(overlap);
    return c;
}

} // namespace

std::int64_t PipelineFixtures::oneHour(const FixtureFrameRate& rate) {
    return rate.frames("01:00:00:00");
}

std::string PipelineFixtures::rateTag(const FixtureFrameRate& rate) {
    // A pulled-down 30 reads 2997; another pulled-down rate keeps its nominal number with a p, so
    // 24 gives 24p.
    std::string tag = rate.pulledDown ? (rate.fps == 30 ? "2997" : std::to_string(rate.fps) + "p")
                                      : std::to_string(rate.fps);
    return rate.dropFrame ? tag + "DF" : tag;
}

FixtureScenario PipelineFixtures::dialogFXOld(FixtureFrameRate rate, MediaPlacement media) {
    auto s = base("DialogFXOld_" + rateTag(rate), rate);
    s.media = media;
    s.tracks = {
        {"Dialog", {clip("dlg_take1.wav", 1, 3, 0.5), faded(clip("dlg_take2.wav", 5, 2), 0.1, 0.2)}},
        {"FX", {clip("door.wav", 2, 1)}},
        {"Old", {clip("old_mix.wav", 0, 8)}},
    };
    return s;
}

FixtureScenario PipelineFixtures::stereoPairs() {
    auto s = base("StereoPairs", FixtureFrameRate::ndf(25));
    s.tracks = {
        {"Dialog_L", {clip("dlg_L.wav", 1, 2)}},
        {"Dialog_R", {clip("dlg_R.wav", 1, 2), clip("dlg_R.wav", 4, 1.5, 3)}},
        {"Amb_L", {}},
        {"Amb_R", {}},
        {"FX", {clip("hit.wav", 0.5, 0.75)}},
    };
    return s;
}

FixtureScenario PipelineFixtures::crossfades() {
    auto s = base("Crossfades", FixtureFrameRate::ndf(25));
    s.tracks = {
        {"Dialog",
         {clip("line_a.wav", 1, 2), crossfaded(clip("line_b.wav", 2.5, 2.5), 0.5), clip("line_c.wav", 6, 1)}},
        {"FX",
         {faded(clip("whoosh.wav", 0, 1.5), 0.25, 0.5), clip("rain.wav", 3, 2),
          crossfaded(clip("rain.wav", 4.9, 2, 2.5), 0.1)}},
        {"Music", {clip("cue.wav", 2, 4)}},
    };
    return s;
}

FixtureScenario PipelineFixtures::commentMarkers(FixtureFrameRate rate) {
    auto s = base("Markers_" + rateTag(rate), rate);
    s.tracks = {{"Dialog", {clip("marker_bed.wav", 0, 2)}}};
    const auto at = [&](const char* label) { return rate.frames(label) - s.startFrames; };
    // Marker positions count frames from the timeline's start. In drop-frame the labels ;00 and
    // ;01 do not exist at this minute, so ;02 names its first frame: 1800 frames in, against 1500
    // at 25.
    const auto minute = at(rate.dropFrame ? "01:01:00;02" : "01:01:00:00");
    s.markers = {
        {0, "Start"}, {rate.fps * 10, "Scene 2"}, {minute - 1, "Before the minute"}, {minute, "Minute 1"}};
    if (rate.dropFrame) s.markers.push_back({at("01:10:00;00"), "Tenth minute keeps its labels"});
    return s;
}

std::vector<FixtureScenario> PipelineFixtures::all() {
    return {dialogFXOld(FixtureFrameRate::ndf(25)),
            dialogFXOld(FixtureFrameRate::df2997()),
            stereoPairs(),
            crossfades(),
            commentMarkers(FixtureFrameRate::ndf(25)),
            commentMarkers(FixtureFrameRate::df2997())};
}

} // namespace morvane::fixtures
