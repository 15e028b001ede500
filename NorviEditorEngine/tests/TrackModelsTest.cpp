/*
 * Pins down the value rules of the editor models: what the constructors derive when an argument is
 * left out or out of range, and which differences make two models unequal.
 */
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace norvi::editor;

TEST(TrackModels, DerivedDurationsAndNames) {
    // Duration is frames / rate, so 48000 frames at 44100 Hz last about 1.088 s. A zero, negative
    // or NaN rate gives 0 instead of an infinite, negative or NaN length.
    for (const auto& [rate, frames, duration] : std::vector<std::tuple<double, std::int64_t, double>>{
             {48000, 48000, 1.0}, {44100, 48000, 48000.0 / 44100}, {0, 48000, 0}, {-48000, 48000, 0}, {NAN, 10, 0}})
        EXPECT_DOUBLE_EQ(TrackModel(rate, frames, 1, {}).duration, duration) << rate;

    const TrackModel tenSeconds(48000, 480000, 2, {PeakPyramid({-1}, {1}, {}, 256)});
    // Without an explicit duration a clip takes what its source has left: 10 − 4 = 6 s. Starting
    // at 12 s, past the end, gives 0 and not −2.
    EXPECT_EQ(TrackClip(kadro::Uuid::random(), "Take 3", 0, "Take 3.wav", tenSeconds, 4).duration, 6);
    EXPECT_EQ(TrackClip(kadro::Uuid::random(), "Take 3", 0, "Take 3.wav", tenSeconds, 12).duration, 0);
    const TrackClip clip(kadro::Uuid::random(), "a", 2, "a.wav", tenSeconds, 0, 4.0);
    EXPECT_EQ(clip.endTime(), 6);
    TrackClip moved = clip;
    moved.startTime = 3;
    EXPECT_NE(moved, clip);

    const Track unnamedSource(kadro::Uuid::random(), "Dialog", {clip}, 0, {"speech", 0xFF8800});
    EXPECT_EQ(unnamedSource.sourceName, "Dialog");
    Track renamed = unnamedSource;
    renamed.sourceName = "Other";
    EXPECT_NE(renamed, unnamedSource);
    EXPECT_EQ(Track(unnamedSource.id, "FX", {}, 1, {}, std::string("FX 1")).sourceName, "FX 1");

    TrackModel otherBin = tenSeconds;
    // Rate, frame count and channels stay the same, so equality has to reach into the bins.
    otherBin.pyramids = {PeakPyramid({-1}, {0.5f}, {}, 256)};
    EXPECT_NE(otherBin, tenSeconds);
}

TEST(TrackModels, TimeSignatureNormalises) {
    EXPECT_EQ(TimeSignature(0, 4), TimeSignature(1, 4));
    EXPECT_EQ(TimeSignature(-3, 8).beats(), 1);
    EXPECT_EQ(TimeSignature(7, 3).noteValue(), 4);
    // Three beats alone are not compound, and six need an eighth-note value.
    EXPECT_TRUE(TimeSignature(6, 8).isCompound());
    EXPECT_TRUE(TimeSignature(12, 8).isCompound());
    EXPECT_FALSE(TimeSignature(3, 8).isCompound());
    EXPECT_FALSE(TimeSignature(6, 4).isCompound());
}
