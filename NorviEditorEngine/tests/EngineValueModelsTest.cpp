/*
 * Checks the value types behind the engine without running an engine: clips and their trims, time
 * ranges, geometry, snapping, tempo, grid divisions and lane names. Most tests are tables of input
 * and expected result, chosen at the edges where rounding, clamping or a fallback decides. Clips
 * are made over invented models where only times matter, and over generated WAV files where the
 * decoded sound matters. Operations return new values, so one clip can serve as the starting point
 * for many rows.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "NorviEditorEngine/Core/Engine/LaneNames.h"

#include "NorviEditorEngine/Models/Tempo/GridDivision.h"
#include "NorviEditorEngine/Models/Tempo/Tempo.h"
#include "NorviEditorEngine/Models/Timeline/PlayheadFollowConfiguration.h"
#include "NorviEditorEngine/Models/Timeline/SecondsGrid.h"
#include "NorviEditorEngine/Models/Timeline/SnapGrid.h"
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"
#include "NorviEditorEngine/Models/Timeline/TimelineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

// A clip over a file of `fileSeconds` at 48 kHz.
TrackClip clipOn(double start, double sourceStart, double duration, double fileSeconds = 20) {
    // The model has a length but no peak data, and no file is opened, which is enough for anything
    // that works on times alone.
    const TrackModel model(48000, std::int64_t(fileSeconds * 48000), 1, {});
    return TrackClip(kadro::Uuid::random(), "clip", start, "clip.wav", model, sourceStart, duration);
}

// The three numbers that place a clip: its start on the timeline, its start inside the file, and
// its length.
struct Window {
    double start, sourceStart, duration;
};

void expectWindow(const TrackClip& clip, Window w, const std::string& what, double tolerance = 1e-9) {
    EXPECT_NEAR(clip.startTime, w.start, tolerance) << what;
    EXPECT_NEAR(clip.sourceStart, w.sourceStart, tolerance) << what;
    EXPECT_NEAR(clip.duration, w.duration, tolerance) << what;
}

} // namespace

TEST(EngineValueModels, SplitAndTrims) {
    // The clip covers 2 to 6 on the timeline, and both ends are refused because a cut there would
    // leave an empty half. A cut at 3 gives one second on the left, and a right half that starts
    // one second into the file.
    const auto clip = clipOn(2, 0, 4);
    EXPECT_FALSE(clip.split(2)) << "on the head";
    EXPECT_FALSE(clip.split(6)) << "on the tail";
    EXPECT_FALSE(clip.split(NAN));
    const auto halves = clip.split(3);
    ASSERT_TRUE(halves);
    expectWindow(halves->left, {2, 0, 1}, "left");
    expectWindow(halves->right, {3, 1, 3}, "right");
    EXPECT_NE(halves->left.id, clip.id);
    EXPECT_NE(halves->right.id, clip.id);
    EXPECT_NE(halves->left.id, halves->right.id);

    // Covers 10 to 15 on the timeline from source time 3. Source zero therefore lies at 7, and the
    // end of the 20 s file at 27.
    const auto trimmed = clipOn(10, 3, 5);
    struct Trim {
        bool head;
        double to;
        Window expected;
    };
    // A head trim moves start and source start together and keeps the end at 15: with the minimum
    // of 0.05 the latest start is 14.95, which is source time 7.95. A tail trim changes only the
    // duration.
    for (const auto& [head, to, expected] : std::vector<Trim>{
             {true, 5, {7, 0, 8}},               // stops at source time zero
             {true, 14.99, {14.95, 7.95, 0.05}}, // the minimum duration wins
             {true, 12, {12, 5, 3}},
             {false, 40, {10, 3, 17}}, // stops at the end of the file (27 s)
             {false, 9, {10, 3, 0.05}},
             {false, 12, {10, 3, 2}},
         }) {
        const auto result = head ? trimmed.trimmedStart(to, 0.05) : trimmed.trimmedEnd(to, 0.05);
        expectWindow(result, expected, (head ? "head to " : "tail to ") + std::to_string(to));
        // Trimming and moving keep the clip's identity, while both halves of a split get new ids.
        EXPECT_EQ(result.id, trimmed.id);
    }
    // Near the end of its file the source bound wins over the minimum.
    expectWindow(clipOn(0, 19.99, 0.01).trimmedEnd(0.001, 0.05), {0, 19.99, 0.01}, "end of file");
    // A clip shorter than the minimum past source zero may start before the source.
    expectWindow(clipOn(1, 0.01, 0.02).trimmedStart(0, 0.05), {0.97, -0.02, 0.05}, "minimum first");
    EXPECT_EQ(trimmed.movedTo(4).startTime, 4);
    EXPECT_EQ(trimmed.movedTo(4).id, trimmed.id);
}

// Silence, sound, silence, sound, silence through the real loader.
TEST(EngineValueModels, SegmentsAndSilenceTrimsOnGeneratedFiles) {
    kadro::testing::ScratchFolder folder;
    const auto file = folder.path() / "gaps.wav";
    // The spans add up to 6.5 s, with sound at 1 to 3 and 4 to 5.5 in the file. The clip starts at
    // 10, so these appear at 11 to 13 and 14 to 15.5.
    writeWav(file, 8000, 1, spans(8000, {{1.0, 0}, {2.0, 0.6f}, {1.0, 0}, {1.5, 0.4f}, {1.0, 0}}));
    const auto model = ExtAudioFileLoader().loadTrack(file, 256);
    const TrackClip whole(kadro::Uuid::random(), "gaps", 10, file, model, 0);
    ASSERT_NEAR(whole.duration, 6.5, 1e-9);
    const auto again = ExtAudioFileLoader().loadTrack(file, 256);
    EXPECT_EQ(again, model) << "the same file decoded twice";
    EXPECT_EQ(std::hash<TrackModel>{}(again), std::hash<TrackModel>{}(model));
    // 0.0 and -0.0 compare equal, so their hashes must be equal too.
    EXPECT_EQ(std::hash<TrackModel>{}(TrackModel(0.0, 5, 1, {})),
              std::hash<TrackModel>{}(TrackModel(-0.0, 5, 1, {})));
    const Track lane(kadro::Uuid::random(), "gaps", {whole}, 0, {"fx", 1});
    Track copy = lane;
    EXPECT_EQ(std::hash<Track>{}(copy), std::hash<Track>{}(lane));
    // Moving one clip inside the copy is enough to make the lanes differ, so equality reaches into
    // the clips.
    copy.clips[0] = whole.movedTo(10.5);
    EXPECT_NE(copy, lane);

    const auto parts = whole.segments(std::nullopt, 0.5, 0.3);
    ASSERT_EQ(parts.size(), 2u);
    // One bin is 0.032 s. Edges found by analysis are checked to within a bin or two, while edges
    // that must not move are checked to 1e-9.
    const double bin = 256.0 / 8000; // segment edges fall on bins
    expectWindow(parts[0], {11, 1, 2}, "first sound", 2 * bin);
    EXPECT_NEAR(parts[1].startTime, 14, bin);
    EXPECT_NEAR(parts[1].sourceStart, 4, bin);
    EXPECT_NEAR(parts[1].endTime(), 15.5, bin);
    EXPECT_NE(parts[0].id, whole.id);

    // Only the leading edge moves, to the first sound at 11; the end stays at 16.5.
    const auto lead = whole.trimmedLeadingSilence(std::nullopt, 0.5, 0.3);
    EXPECT_EQ(lead.id, whole.id);
    EXPECT_NEAR(lead.startTime, 11, bin);
    EXPECT_NEAR(lead.endTime(), 16.5, 1e-9);
    const auto tail = whole.trimmedTrailingSilence(std::nullopt, 0.5, 0.3);
    EXPECT_NEAR(tail.startTime, 10, 1e-9);
    EXPECT_NEAR(tail.endTime(), 15.5, bin);

    // A window that starts inside sound is left alone, id and all.
    const auto inside = whole.trimmedStart(11.5, 0.05);
    // 11.5 lies within the first sound, so there is no leading silence to remove.
    EXPECT_EQ(inside.trimmedLeadingSilence(std::nullopt, 0.5, 0.3), inside);

    const auto silentFile = folder.path() / "silent.wav";
    writeWav(silentFile, 8000, 1, spans(8000, {{3.0, 0}}));
    const TrackClip silent(kadro::Uuid::random(), "s", 0, silentFile,
                           ExtAudioFileLoader().loadTrack(silentFile, 256), 0);
    // Complete silence gives no segments, yet trimming returns the clip unchanged instead of an
    // empty one.
    EXPECT_TRUE(silent.segments(std::nullopt, 0.5, 0.3).empty());
    EXPECT_EQ(silent.trimmedLeadingSilence(std::nullopt, 0.5, 0.3), silent);

    // Without peak data nothing can be called silent, so the whole clip comes back as its only
    // segment, with the same id.
    const TrackClip noPyramid = clipOn(1, 0, 2);
    EXPECT_EQ(noPyramid.segments(std::nullopt, 0.5, 0.3), std::vector<TrackClip>{noPyramid});
}

TEST(EngineValueModels, RangesGeometryAndSnapping) {
    // The bounds may come in either order. The start belongs to the range and the end does not.
    const TimeRange range(5, 2);
    EXPECT_EQ(range, TimeRange(2, 5));
    EXPECT_TRUE(range.contains(2));
    EXPECT_FALSE(range.contains(5));
    EXPECT_TRUE(TimeRange(3, 3).isEmpty());
    EXPECT_EQ(TimeRange(2, 8).clamped(3, 6), TimeRange(3, 6));
    // A range wholly outside the limits collapses to an empty one at the nearer limit.
    EXPECT_EQ(TimeRange(8, 9).clamped(0, 5), TimeRange(5, 5));

    // 48000 samples per second at 100 points per second makes 480 samples per point.
    const TimelineGeometry geometry{48000, 100};
    EXPECT_EQ(geometry.x(48000), 100);
    EXPECT_EQ(geometry.sample(50), 24000);
    EXPECT_EQ(geometry.width(2.5), 250);
    EXPECT_EQ(geometry.samplesPerPixel(), 480);
    // Results stay between 0 and the frame count: 10.5 points is 5040, and 1e300 is finite but far
    // beyond an integer, so it must be limited to 96000. Values that are not finite give 0,
    // positive infinity included.
    for (const auto& [x, frame] : std::vector<std::pair<double, std::int64_t>>{
             {-5, 0}, {10.5, 5040}, {1e6, 96000}, {NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {1e300, 96000}})
        EXPECT_EQ(geometry.frame(x, 96000), frame) << x;
    EXPECT_EQ((TimelineGeometry{48000, 0}).frame(10, 96000), 0) << "a zoom of 0";
    EXPECT_EQ(TrackModel(44100, 10, 1, {}).geometry(50), (TimelineGeometry{44100, 50}));

    // Halfway values round away from zero: 1.25 / 0.5 is 2.5, which becomes 3 steps, or 1.5, and
    // the negative case mirrors it. An interval of zero or less leaves the time as it is.
    for (const auto& [time, interval, snapped] : std::vector<std::tuple<double, double, double>>{
             {1.25, 0.5, 1.5}, {-1.25, 0.5, -1.5}, {1.2, 0.5, 1.0}, {7.3, 0, 7.3}, {7.3, -1, 7.3}})
        EXPECT_DOUBLE_EQ(SnapGrid::snap(time, interval), snapped) << time << " to " << interval;

    // An interval that matches no case falls back to one second, not to the nearest case, which
    // would be 0.25.
    EXPECT_EQ(SecondsGrid::grid(0.3), SecondsGrid::one);
    EXPECT_EQ(SecondsGrid::grid(0), SecondsGrid::off);
    EXPECT_EQ(SecondsGrid::grid(0.25), SecondsGrid::quarter);
    EXPECT_FALSE(SecondsGrid::fromRawValue(3));
    EXPECT_EQ(SecondsGrid::label(0), "Off");
    EXPECT_EQ(SecondsGrid::label(0.75), "0.75 s");
    std::vector<std::string> labels;
    for (auto grid : SecondsGrid::allCases)
        labels.push_back(grid.label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Off", "0.1 s", "0.25 s", "0.5 s", "1 s", "2 s", "5 s",
                                                "10 s", "30 s"}));
    EXPECT_EQ(SecondsGrid(SecondsGrid::defaultGrid).seconds(), 1);
    EXPECT_EQ(PlayheadFollowConfiguration::defaultConfiguration().triggerFraction, 0.82);
}

TEST(EngineValueModels, TempoSignaturesAndGrids) {
    // A denominator of 3 is not accepted and becomes 4.
    EXPECT_EQ(TimeSignature(7, 3).label(), "7/4");
    // 12/8 and 6/8 count three eighths to a pulse, so 12/8 has four pulses per bar.
    EXPECT_EQ(TimeSignature(12, 8).pulsesPerBar(), 4);
    EXPECT_EQ(TimeSignature(6, 8).subdivisionsPerPulse(), 3);
    EXPECT_EQ(TimeSignature(3, 4).subdivisionsPerPulse(), 2);
    EXPECT_EQ(TimeSignature(6, 8).quartersPerBar(), 3);
    std::vector<std::string> presets;
    for (const auto& preset : TimeSignature::presets)
        presets.push_back(preset.label());
    EXPECT_EQ(presets, (std::vector<std::string>{"4/4", "3/4", "2/4", "6/8", "12/8", "9/8", "5/4", "7/8"}));

    // An infinite tempo also becomes 1, not some upper limit.
    for (double bad : {0.0, -5.0, double(NAN), double(INFINITY)})
        EXPECT_EQ(Tempo(bad, TimeSignature::common).bpm(), 1) << bad;
    EXPECT_EQ(Tempo(90, 0).signature(), TimeSignature(1, 4));

    // The tempo counts quarters, so at 60 an eighth lasts 0.5 s, a pulse of three eighths 1.5 s
    // and the bar of six 3 s.
    const Tempo sixEight(60, TimeSignature(6, 8));
    EXPECT_DOUBLE_EQ(sixEight.secondsPerBeat(), 0.5);
    EXPECT_DOUBLE_EQ(sixEight.secondsPerPulse(), 1.5);
    EXPECT_EQ(sixEight.ticksPerBeat(), 240);
    EXPECT_DOUBLE_EQ(sixEight.secondsPerBar(), 3);

    // At 120 a beat is 0.5 s and a bar 2 s. 2.25 s is thus one bar and half a beat, or 240 of 480
    // ticks, with bars and beats counted from 1. Times are rounded to the nearest tick before
    // being divided up, so 1.9999999 carries over into bar 2 instead of showing tick 480.
    const Tempo common(120, TimeSignature::common);
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{{0, "1|1|000"},
                                                                                   {-4, "1|1|000"},
                                                                                   {2.25, "2|1|240"},
                                                                                   {1.7499999, "1|4|240"},
                                                                                   {1.9999999, "2|1|000"},
                                                                                   {NAN, "1|1|000"}})
        EXPECT_EQ(common.string(seconds), text) << seconds;
    // Negative time is held at 0 when turned into beats, but negative beats do convert to negative
    // seconds.
    EXPECT_EQ(common.beats(-1), 0);
    EXPECT_EQ(common.seconds(-1), -0.5);
    EXPECT_EQ(common.position(2.25), (Tempo::Position{2, 1, 240}));

    // A size of 0 is raised to 1: one tick, or one whole note of 4 x 480 = 1920 ticks. A 64th is
    // 1920 / 64 = 30.
    EXPECT_EQ(GridDivision::ticks(0).cellTicks(480), 1);
    EXPECT_EQ(GridDivision::note(0).cellTicks(480), 1920);
    EXPECT_EQ(GridDivision::note(64).cellTicks(480), 30);
    EXPECT_DOUBLE_EQ(GridDivision::ticks(160).quarters(480), 1.0 / 3);
    EXPECT_EQ(GridDivision::note(16).label(), "1/16");
    EXPECT_EQ(GridDivision::ticks(240).label(), "240t");
    // The kind is part of the value, so equal numbers alone do not make divisions equal.
    EXPECT_NE(GridDivision::note(8), GridDivision::ticks(8));
    EXPECT_EQ(GridDivision::tickValues.back(), GridDivision::ticks(30));
}

TEST(EngineValueModels, LaneNaming) {
    // A number counts only as the last word after a space, with an optional sign, and leading
    // zeros are lost. One that is too large, or that cannot be raised by 1 within 64 bits, stays
    // part of the name, and counting starts at 1.
    for (const auto& [name, stem, next] : std::vector<std::tuple<std::string, std::string, std::int64_t>>{
             {"Take 7", "Take", 8},
             {"Take 007", "Take", 8},
             {"Take 2b", "Take 2b", 1},
             {"Mix -3", "Mix", -2},
             {"Mix +3", "Mix", 4},
             {" Lead", " Lead", 1},
             {"Trail ", "Trail ", 1},
             {"Max 9223372036854775807", "Max 9223372036854775807", 1},
             {"Big 99999999999999999999", "Big 99999999999999999999", 1},
             {"Sign -", "Sign -", 1},
             {"Plain", "Plain", 1},
         })
        EXPECT_EQ(LaneNames::numberedTrackNameParts(name), std::make_pair(stem, next)) << name;

    // The set holds keys, not names. Names that differ only in case therefore collide, while the
    // result keeps the spelling that was asked for.
    const auto taken = [](std::vector<std::string> names) {
        std::unordered_set<std::string> keys;
        for (const auto& n : names)
            keys.insert(LaneNames::nameKey(n));
        return keys;
    };
    EXPECT_EQ(LaneNames::uniqueTrackName("Dialogue", taken({"Dialogue", "Dialogue 1"})), "Dialogue 2");
    EXPECT_EQ(LaneNames::uniqueTrackName("dialogue", taken({"Dialogue", "Dialogue 1"})), "dialogue 2");
    // The search starts after the name's own number, so a taken 7 leads to 8 and not to 1.
    EXPECT_EQ(LaneNames::uniqueTrackName("Take 7", taken({"take 7"})), "Take 8");
    EXPECT_EQ(LaneNames::uniqueTrackName("Take 9", taken({"Take 7"})), "Take 9") << "free names stay";
    // The name is itself a space, so adding a space and the number gives two spaces before the 1.
    EXPECT_EQ(LaneNames::uniqueTrackName(" ", taken({" "})), "  1");
    // Full lower-casing under canonical equivalence: "STRASSE" is "strasse"; a composed é equals e + ◌́.
    EXPECT_EQ(LaneNames::uniqueTrackName("Caf\u00C9", taken({"cafe\u0301"})), "Caf\u00C9 1");
    EXPECT_EQ(LaneNames::uniqueTrackName("STRASSE", taken({"strasse"})), "STRASSE 1");
}
