/*
 * Follows tempo detection from peaks to a BPM figure: clips are turned into an onset envelope, and
 * the detector looks for the beat period in that envelope. Most tests feed one stage with
 * synthetic pulses whose tempo is known from their spacing, and the last one runs the whole chain
 * on a click track decoded from a file. Input that cannot carry a tempo must give an empty
 * envelope or no estimate. The envelopes handed to the detector here have 100 frames per second,
 * so a beat of 50 frames means 120 BPM.
 */
#include "NorviEditorEngine/EditorTesting/AudioTools.h"

#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Core/Analysis/OnsetEnvelope.h"
#include "NorviEditorEngine/Core/Analysis/TempoDetector.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

using namespace norvi::editor;

namespace {

// A pulse of 1 every `period` frames over `frames` frames.
std::vector<float> pulses(std::size_t period, std::size_t frames = 2000) {
    // The first pulse is at frame 0, and the default 2000 frames are 20 s at the rate used by
    // estimate().
    std::vector<float> out(frames, 0.0f);
    for (std::size_t i = 0; i < frames; i += period) out[i] = 1;
    return out;
}

std::optional<TempoEstimate> estimate(const std::vector<float>& envelope, TempoRange range = TempoDetector::defaultRange,
                                      TimeSignature signature = {4, 4}) {
    return TempoDetector::estimate(envelope, 100, range, signature);
}

// A clip of `seconds` whose pyramid has one base bin per 10 ms at 48 kHz: loud every `period` bins.
TrackClip pulseClip(std::size_t period, double seconds) {
    // Each bin covers 480 samples, which at 48 kHz is 10 ms, hence 100 bins per second. With
    // period 50 and 20 s this gives 2000 bins, 40 of them loud, or two beats per second.
    const auto bins = std::size_t(seconds * 100);
    std::vector<float> mins(bins), maxs(bins), rms(bins);
    for (std::size_t i = 0; i < bins; ++i) {
        const float level = i % period == 0 ? 0.8f : 0.002f;
        mins[i] = -level, maxs[i] = level, rms[i] = level / 2;
    }
    TrackModel model(48000, std::int64_t(seconds * 48000), 1, {PeakPyramid(mins, maxs, rms, 480)});
    return TrackClip(kadro::Uuid::random(), "pulse", 0, "pulse.wav", model, 0);
}

Track lane(std::vector<TrackClip> clips) {
    return Track(kadro::Uuid::random(), "lane", std::move(clips), 0, TrackCategory{"music", 0x3366FF});
}

} // namespace

TEST(TempoDetector, PulseTrainsGiveTheirTempo) {
    // BPM is 60 * 100 / period, so periods of 50, 60 and 40 frames give 120, 100 and 150.
    const std::vector<std::pair<std::size_t, double>> cases{{50, 120}, {60, 100}, {40, 150}};
    for (const auto& [period, bpm] : cases) {
        const auto result = estimate(pulses(period));
        ASSERT_TRUE(result) << period;
        EXPECT_EQ(result->bpm, bpm) << "a pulse every " << period << " frames";
        EXPECT_GT(result->confidence, 0);
        EXPECT_EQ(result->analysedLanes, 0);
    }
}

TEST(TempoDetector, RoundsOnlyWithinAHairOfAWholeTempo) {
    // The candidate grid starts at the range's lower end in half steps.
    const auto near = estimate(pulses(50), {59.9, 200});
    ASSERT_TRUE(near);
    EXPECT_EQ(near->bpm, 120) << "119.9 reads 120";
    // From 59.8 the grid hits 119.8 instead. At 0.2 from a whole number it must be reported as it
    // is.
    const auto far = estimate(pulses(50), {59.8, 200});
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->bpm, 119.8, 1e-9) << "119.8 stays";
}

TEST(TempoDetector, UnsuitableInputGivesNoEstimate) {
    EXPECT_FALSE(estimate(std::vector<float>(8, 1.0f)));
    EXPECT_FALSE(estimate({1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(estimate(std::vector<float>(2000, 0.3f))) << "no variation";
    EXPECT_FALSE(estimate(pulses(50), {200, 60})) << "inverted range";
    EXPECT_FALSE(estimate(pulses(50), {0, 200}));
    EXPECT_FALSE(estimate(pulses(50), {60, INFINITY})) << "an endless candidate grid";
    // A beat at 1e-300 BPM would be about 6e303 frames long, far beyond any integer type, so the
    // range has to be refused before the period is used as an index.
    EXPECT_FALSE(estimate(pulses(50), {1e-300, 1e-300}));
    EXPECT_FALSE(TempoDetector::estimate(pulses(50), 0, TempoDetector::defaultRange, {4, 4}));
    EXPECT_FALSE(estimate(pulses(5, 12))) << "shorter than two beats at the fastest tempo";
}

TEST(TempoEstimate, ConfidenceLevelsAndClamps) {
    // The limits 0.6 and 0.35 belong to the higher level, and values just under them fall to the
    // next one down. Values outside 0 to 1 still get the level of the end they pass.
    const std::vector<std::pair<double, TempoEstimate::Confidence>> levels{
        {0.6, TempoEstimate::Confidence::high},     {0.5999, TempoEstimate::Confidence::medium},
        {0.35, TempoEstimate::Confidence::medium},  {0.3499, TempoEstimate::Confidence::low},
        {1.7, TempoEstimate::Confidence::high},     {-0.2, TempoEstimate::Confidence::low}};
    for (const auto& [confidence, level] : levels)
        EXPECT_EQ(TempoEstimate(120, confidence, 1).confidenceLevel(), level) << confidence;

    // Columns are the confidence and lanes given, then those held. Confidence is held to 0 to 1
    // with NaN becoming 0, and a negative lane count becomes 0.
    const std::vector<std::tuple<double, int, double, int>> clamps{
        {1.7, -2, 1, 0}, {-0.2, 3, 0, 3}, {std::nan(""), 1, 0, 1}, {0.4, 2, 0.4, 2}};
    for (const auto& [confidence, lanes, heldConfidence, heldLanes] : clamps) {
        const TempoEstimate e(100, confidence, lanes);
        EXPECT_EQ(e.confidence, heldConfidence);
        EXPECT_EQ(e.analysedLanes, heldLanes);
    }
    // Changing the lane count applies the same clamp as the constructor and keeps the tempo and
    // confidence.
    EXPECT_EQ(TempoEstimate(90, 0.5, 1).withAnalysedLanes(-4), TempoEstimate(90, 0.5, 0));
    EXPECT_EQ(label(TempoEstimate::Confidence::low), "low");
    EXPECT_EQ(label(TempoEstimate::Confidence::medium), "medium");
    EXPECT_EQ(label(TempoEstimate::Confidence::high), "high");
    // The levels must stay ordered from low to high, because the click track test compares them
    // with "at least".
    EXPECT_LT(TempoEstimate::Confidence::low, TempoEstimate::Confidence::high);
}

TEST(OnsetEnvelope, LanesWithoutUsablePeaksAreSkipped) {
    const Track pulsing = lane({pulseClip(50, 20)});
    TrackClip withoutPyramids = pulseClip(50, 20);
    withoutPyramids.model.pyramids.clear();
    const std::vector<float> alone = OnsetEnvelope::envelope({pulsing}, 20);
    // 20 s at the default 100 frames per second.
    ASSERT_EQ(alone.size(), 2000u);
    EXPECT_EQ(OnsetEnvelope::envelope({lane({}), pulsing, lane({withoutPyramids})}, 20), alone)
        << "empty lanes do not dilute the others";
    EXPECT_TRUE(OnsetEnvelope::envelope({lane({}), lane({withoutPyramids})}, 20).empty());
    EXPECT_TRUE(OnsetEnvelope::envelope({pulsing}, 0).empty());
    EXPECT_TRUE(OnsetEnvelope::envelope({pulsing}, 20, 0).empty());
    EXPECT_TRUE(OnsetEnvelope::envelope(std::vector<Track>{}, 20).empty());
    // NaN as a start time and 1e300 as a source offset are positions that cannot be turned into a
    // bin index directly; both must end in an empty envelope, not in a read outside the pyramid.
    TrackClip nowhere = pulseClip(50, 20);
    nowhere.startTime = NAN;
    TrackClip farAway = pulseClip(50, 20);
    farAway.sourceStart = 1e300;
    EXPECT_TRUE(OnsetEnvelope::envelope({lane({nowhere})}, 20).empty()) << "a clip at no time contributes nothing";
    EXPECT_TRUE(OnsetEnvelope::envelope({lane({farAway})}, 20).empty()) << "only its last bin, a flat curve";

    const auto result = TempoDetector::estimate(alone, 100, TempoDetector::defaultRange, {4, 4});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bpm, 120);

    // The stop is requested before the call, so even a lane that has just given a full envelope
    // must yield nothing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(OnsetEnvelope::envelope({pulsing}, 20, 100, kadro::CancelToken(stop.get_token())).empty());
}

TEST(OnsetEnvelope, CurveFromSamples) {
    EXPECT_TRUE(OnsetEnvelope::envelope(std::vector<float>{0.5f}, 100).empty());
    EXPECT_TRUE(OnsetEnvelope::envelope(std::vector<float>(50, 0.5f), 100).empty()) << "a flat curve has no onsets";
    // The level rises twice in ten frames, at indexes 2 and 6, so the mean rise is 0.2 and each
    // rise is scaled to 1 / 0.2 = 5.
    const std::vector<float> rising{0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    const auto envelope = OnsetEnvelope::envelope(rising, 100);
    ASSERT_EQ(envelope.size(), rising.size());
    // Onsets only where the level rises; the local mean (the whole curve here) is taken off.
    EXPECT_GT(envelope[2], 0);
    EXPECT_GT(envelope[6], 0);
    // Falls count as no onset, and frames that would drop below zero once the mean is taken off
    // are held at exactly 0.
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u}) EXPECT_EQ(envelope[i], 0) << i;
    EXPECT_NEAR(envelope[2], 5 - 1, 1e-5) << "onsets average to 1: each rise is 10 / 2 = 5, less the mean 1";
}

TEST(TempoDetection, ClickTrackDecodedFromAFile) {
    REQUIRE_FFMPEG();
    const kadro::testing::ScratchFolder dir;
    const auto file = dir / "click120.wav";
    // Writes 20 s of 1 kHz bursts, each 20 ms long and starting every 0.5 s, which is 120 BPM. The
    // backslashes keep ffmpeg from reading the commas inside the expression as separators.
    ASSERT_TRUE(norvi::editor::testing::ffmpeg({"-f", "lavfi", "-i",
                                 "aevalsrc=exprs='if(lt(mod(t\\,0.5)\\,0.02)\\,0.8*sin(2*PI*1000*t)\\,0)':s=48000:d=20",
                                 "-c:a", "pcm_s16le", file.string()}));
    const TrackModel model = ExtAudioFileLoader().loadTrack(file, 256);
    ASSERT_NEAR(model.duration, 20, 0.01);
    const Track track = lane({TrackClip(kadro::Uuid::random(), "click", 0, file, model, 0)});
    const auto envelope = OnsetEnvelope::envelope({track}, model.duration);
    const auto result = TempoDetector::estimate(envelope, OnsetEnvelope::defaultFrameRate, TempoDetector::defaultRange, {4, 4});
    ASSERT_TRUE(result);
    // Attaching the lane count must leave the detected tempo untouched.
    EXPECT_EQ(result->withAnalysedLanes(1).bpm, 120);
    EXPECT_GE(result->confidenceLevel(), TempoEstimate::Confidence::medium);
}
