/*
 * Pins down the arithmetic behind mixing and playback: ring sizes and limits, fader gain and its
 * text form, mute and solo, and frame positions. The functions under test work on plain values
 * without a running player, so most cases sit in tables and do not depend on their order.
 */
#include "NorviEditorEngine/Core/Audio/FaderLevel.h"
#include "NorviEditorEngine/Core/Audio/Mixing/MixerConfiguration.h"
#include "NorviEditorEngine/Core/Audio/MultiTrackMix.h"
#include "NorviEditorEngine/Core/Audio/PlaybackClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norvi::editor;

TEST(MixerConfiguration, EffectiveRingDurationRoundsTheRingUpToAPowerOfTwo) {
    struct Case {
        double rate;
        std::int64_t channels;
        double seconds;
    };
    // The default 0.68 s is turned into samples over all channels and rounded up: 48000 * 0.68 * 2
    // = 65280 becomes 65536, or 32768 frames. At 88200 Hz, 119952 passes that size and takes
    // 131072. Zero channels count as one.
    const Case cases[] = {{44100, 2, 65536.0 / 2 / 44100}, {48000, 2, 65536.0 / 2 / 48000},
                          {88200, 2, 131072.0 / 2 / 88200}, {96000, 2, 131072.0 / 2 / 96000},
                          {48000, 0, 32768.0 / 48000}, {48000, 1, 32768.0 / 48000}};
    for (const auto& c : cases) {
        auto config = MixerConfiguration::defaultConfiguration();
        config.channelCount = c.channels;
        EXPECT_NEAR(config.effectiveRingDuration(c.rate), c.seconds, 1e-12) << c.rate << " Hz, " << c.channels;
    }
    EXPECT_NEAR(MixerConfiguration{}.effectiveRingDuration(48000), 0.682666, 1e-6);
}

TEST(MixerConfiguration, DefaultsEqualityAndThePlayersClamps) {
    const auto d = MixerConfiguration::defaultConfiguration();
    EXPECT_EQ(d, (MixerConfiguration{0, 2, 0.68, 4096, 512}));
    auto fewer = d;
    fewer.maxTracks = 511;
    EXPECT_NE(d, fewer);

    // A rate of 0 takes the one passed in, or 44100 when that is 0 too; a rate already set is
    // kept.
    EXPECT_EQ(d.clamped(48000).outputSampleRate, 48000);
    EXPECT_EQ(d.clamped(0).outputSampleRate, 44100);
    EXPECT_EQ((MixerConfiguration{96000, 2, 0.68, 4096, 512}).clamped(48000).outputSampleRate, 96000);
    EXPECT_EQ((MixerConfiguration{0, 0, 0.01, 1, 0}).clamped(48000), (MixerConfiguration{48000, 1, 0.1, 256, 1}));
    EXPECT_EQ((MixerConfiguration{0, 99, 60, 1 << 30, 9999}).clamped(48000),
              (MixerConfiguration{48000, 8, 10, 262144, 512}));
}

TEST(FaderLevel, GainTaperAndDecibels) {
    // Gain is 10^(dB / 20), so -6 gives 0.50119. From -60 down it drops to 0, and above 12 it
    // stays at 3.98107.
    const std::pair<float, float> gains[] = {{-60, 0},      {-75, 0},     {-59.9f, 0.0010116f}, {0, 1},
                                             {-6, 0.50119f}, {12, 3.98107f}, {20, 3.98107f}};
    for (const auto& [db, gain] : gains) EXPECT_NEAR(FaderLevel::linearGain(db), gain, 1e-5) << db;
    EXPECT_EQ(FaderLevel::linearGain(0), 1.0f);
    EXPECT_EQ(FaderLevel::linearGain(std::nanf("")), 0.0f);

    const std::pair<float, float> positions[] = {{-80, 0}, {-60, 0}, {0, 0.7202f}, {-20, 0.3471f}, {12, 1}, {30, 1}};
    for (const auto& [db, position] : positions) EXPECT_NEAR(FaderLevel::position(db), position, 1e-4) << db;
    EXPECT_FLOAT_EQ(FaderLevel::decibelsAtPosition(0), -60);
    EXPECT_FLOAT_EQ(FaderLevel::decibelsAtPosition(1), 12);
    EXPECT_FLOAT_EQ(FaderLevel::decibelsAtPosition(-3), -60);
    // Starts above -60, since levels from there down share position 0 and cannot be turned back.
    for (float db = -59; db <= 12; db += 7.1f)
        EXPECT_NEAR(FaderLevel::decibelsAtPosition(FaderLevel::position(db)), db, 1e-3);

    EXPECT_EQ(FaderLevel::decibels(0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(FaderLevel::decibels(-1), 0);
    EXPECT_NEAR(FaderLevel::decibels(0.5f), -6.0206f, 1e-4);
}

TEST(FaderLevel, DisplayAndParse) {
    const std::pair<float, const char*> shown[] = {{-60, "-∞"}, {-75, "-∞"}, {0, "0.0"}, {6, "+6.0"},
                                                   {3.5f, "+3.5"}, {-12, "-12.0"}, {40, "+12.0"}};
    for (const auto& [db, text] : shown) EXPECT_EQ(FaderLevel::displayString(db), text) << db;

    // Outer spaces, letter case and a decimal comma are accepted, and numbers are clamped to -60
    // ... 12. The words nan and infinity are refused although common number parsers take them.
    const std::pair<const char*, std::optional<float>> parsed[] = {
        {" +3.0 dB ", 3.0f}, {"-6db", -6.0f}, {"-6 dB", -6.0f}, {"-INF", -60.0f}, {"∞", -60.0f},
        {"-∞", -60.0f},      {"1,5", 1.5f},   {"-3,5", -3.5f},  {"+20", 12.0f},   {"-100", -60.0f},
        {"abc", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt}, {"3 dB x", std::nullopt},
        {"infinity", std::nullopt}};
    for (const auto& [text, level] : parsed) EXPECT_EQ(FaderLevel::parse(text), level) << '"' << text << '"';
}

TEST(FaderLevel, NormalizeGainBoostsUpTo24DecibelsAndCutsFreely) {
    EXPECT_EQ(FaderLevel::normalizeGain(0, -1), 1.0f);
    // 0.001 is -60 dB, so reaching -1 would need 59 dB; the boost stops at 24, a gain of 15.85. A
    // peak of 0 keeps gain 1.
    EXPECT_NEAR(FaderLevel::normalizeGain(0.001f, -1), 15.85f, 0.01f);
    EXPECT_NEAR(FaderLevel::normalizeGain(1, -6), 0.501f, 0.001f);
    EXPECT_NEAR(FaderLevel::normalizeGain(1, -40), 0.01f, 1e-4f);
}

TEST(MultiTrackMix, MuteWinsOverSoloAndGainsMultiply) {
    const auto a = kadro::Uuid::random(), b = kadro::Uuid::random(), c = kadro::Uuid::random();
    const std::vector<kadro::Uuid> ids{a, b, c};
    const std::unordered_map<kadro::Uuid, float> faders{{a, -6}, {b, 0}};
    const std::unordered_map<kadro::Uuid, float> normal{{a, 2}};
    struct Case {
        std::unordered_set<kadro::Uuid> muted, soloed;
        std::vector<float> expected;
    };
    // Track c has no fader or normalising entry and plays at 1. In the first row a is 0.50119 * 2.
    // In the last, b is muted although soloed, and its solo still silences a and c.
    const Case cases[] = {
        {{}, {}, {0.50119f * 2, 1, 1}},
        {{a}, {}, {0, 1, 1}},
        {{}, {b}, {0, 1, 0}},
        {{b}, {b}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto gains = MultiTrackMix::gains(ids, faders, normal, c.muted, c.soloed);
        ASSERT_EQ(gains.size(), 3u);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_NEAR(gains.at(ids[i]), c.expected[i], 1e-4) << i;
    }
}

TEST(PlaybackClock, AbsoluteFramesStayWithinTheFile) {
    const PlaybackClock clock{1000, 48000, 5000};
    const std::pair<std::int64_t, std::int64_t> cases[] = {{-100, 1000}, {0, 1000}, {250, 1250}, {4000, 5000}, {9999, 5000}};
    // The elapsed count is added to start frame 1000 and held within 1000 to 5000: 9999 would
    // otherwise land on 10999.
    for (const auto& [elapsed, frame] : cases) EXPECT_EQ(clock.absoluteFrame(elapsed), frame) << elapsed;
    // The time divides by the rate alone; the start frame is not added.
    EXPECT_DOUBLE_EQ(clock.time(24000), 0.5);
}
