/*
 * Checks conversions between label text, frame counts and sample positions against worked numbers,
 * mostly at 48 kHz. Two ways of counting run side by side. In one, hours, minutes and seconds are
 * real seconds and just the frames divide by the rate; in the other, the whole label becomes a
 * frame number that is then placed at the rate, as drop-frame labels need. Text goes through a
 * reader into label fields, fields go to samples, and the way back must give the same fields. The
 * clock tests at the end compare frame starts with integer arithmetic and with a shared table of
 * session cases.
 */
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "KadroShared/Testing/SessionTimecodeTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kadro {
namespace {

// At 25 the separators are interchangeable and a doubled one counts once, but exactly four fields
// in range are needed, so frame 25 at 25 fps is refused. Drop-frame numbering leaves out two
// numbers per minute at 30 and four at 60, except in each tenth minute. Ten minutes at 30 are
// therefore 18000 − 9 × 2 = 17982 frames, and an hour at 60 is 216000 − 54 × 4 = 215784. The label
// 00:01:00;00 has no frame at all and gives nothing.
TEST(Timecode, FramesOfLabel) {
    struct Case {
        const char* label;
        std::int64_t fps;
        std::optional<std::int64_t> frames;
    };
    for (auto c :
         {Case{"01:00:00:00", 25, 90000}, Case{"01;00;00;00", 25, 90000}, Case{"01.00.00.00", 25, 90000},
          Case{"01:00:00:00.99", 25, 90000}, Case{"+01:00:00:00", 25, 90000}, Case{"01::00:00:00", 25, 90000},
          Case{"01:00:00:25", 25, std::nullopt}, Case{"01:60:00:00", 25, std::nullopt},
          Case{"-01:00:00:00", 25, std::nullopt}, Case{"01:00:00", 25, std::nullopt},
          Case{" 01:00:00:00", 25, std::nullopt}, Case{"01:00:00:00", 0, std::nullopt},
          Case{"99999999999999999:00:00:00", 25, std::nullopt},
          // Non-drop at the nominal rate of 29.97.
          Case{"00:01:00:00", 30, 1800},
          // Drop-frame: ";" before the frames at 30 and 60 skips frame numbers each minute.
          Case{"00:01:00;02", 30, 1800}, Case{"00:01:00;00", 30, std::nullopt},
          Case{"00:10:00;00", 30, 17982}, Case{"01:00:00;00", 30, 107892}, Case{"00:01:00;04", 60, 3600},
          Case{"01:00:00;00", 60, 215784}}) {
        EXPECT_EQ(Timecode::frames(c.label, c.fps), c.frames) << c.label << " at " << c.fps;
    }
}

// The whole text has to be a number: a sign alone or a trailing letter refuses it. Both ends of
// the 64-bit range still read and one past the top does not. Leading zeros must not count towards
// overflow, so 22 digits ending in 1 are simply 1.
TEST(Timecode, DecimalIntegers) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"", std::nullopt},
        {"+", std::nullopt},
        {"12a", std::nullopt},
        {"-0", 0},
        {"+7", 7},
        {"999999999999999999", 999999999999999999},
        {"-999999999999999999", -999999999999999999},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"0000000000000000000001", 1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TimecodeText::decimalInteger(text), value) << text;
}

// A negative count is held at zero and hours run on past 24 instead of wrapping. In drop-frame the
// numbers jump, not the frames: 1799 is 00:00:59;29 and the very next frame, 1800, is 00:01:00;02.
TEST(Timecode, LabelOfFrames) {
    EXPECT_EQ(Timecode::label(90001, 25), "01:00:00:01");
    EXPECT_EQ(Timecode::label(-5, 25), "00:00:00:00");
    EXPECT_EQ(Timecode::label(std::int64_t{25} * 3600 * 100, 25), "100:00:00:00");
    EXPECT_EQ(Timecode::label(107892, 30, true), "01:00:00;00");
    EXPECT_EQ(Timecode::label(1799, 30, true), "00:00:59;29");
    EXPECT_EQ(Timecode::label(1800, 30, true), "00:01:00;02");
    EXPECT_EQ(Timecode::label(3600, 60, true), "00:01:00;04");
    // Every drop-frame count comes back through its label over the first eleven minutes.
    for (std::int64_t fps : {30, 60})
        for (std::int64_t n = 0; n < fps * 60 * 11; ++n)
            ASSERT_EQ(Timecode::frames(Timecode::label(n, fps, true), fps), n) << n << " at " << fps;
}

// This reading takes hours, minutes and seconds as real time and divides the frames by the rate:
// 3600 × 48000 + 15 / 29.97 × 48000 = 172824024. It is lenient, so an unreadable field counts as
// zero, while a missing field or an unusable rate turns the whole result into 0. The drop-frame
// label is frame 1800, and 1800 / 29.97 × 48000 rounds to 2882883.
TEST(Timecode, SamplesOfV1Label) {
    EXPECT_EQ(Timecode::samples("01:00:00:15", 29.97, 48000), 172824024);
    EXPECT_EQ(Timecode::samples("01:00:00", 25, 48000), 0);
    EXPECT_EQ(Timecode::samples("01:xx:00:00", 25, 48000), 172800000);
    EXPECT_EQ(Timecode::samples("01:00:00:00", 0, 48000), 0);
    EXPECT_EQ(Timecode::samples("01:00:00:00", std::nan(""), 48000), 0);
    EXPECT_EQ(Timecode::samples("00:00:61:00", 25, 48000), 61 * 48000); // no range limits
    // A drop-frame label at 29.97 counts as drop-frame; at 25 ";" is no separator of this reading.
    EXPECT_EQ(Timecode::samples("00:01:00;02", 29.97, 48000), 2882883);
    EXPECT_EQ(Timecode::samples("00:01:00;02", 25, 48000), 0);
}

// The sample offset becomes a frame count that is added to the start label. At 29.97, sample 48048
// is where frame 30 begins, which is one labelled second. A rate of 0.4 still numbers one frame
// per second, so 3 s hold 1.2 frames and show as 00:00:01:00. An offset reaching before zero stops
// at zero, whereas an unreadable start or a zero sample rate gives no label.
TEST(Timecode, LabelOfSample) {
    EXPECT_EQ(Timecode::label(48048, 48000, 29.97, "01:00:00:00"), "01:00:01:00");
    EXPECT_EQ(Timecode::label(48000, 48000, 25, "bad"), std::nullopt);
    EXPECT_EQ(Timecode::label(48000, 0, 25, "01:00:00:00"), std::nullopt);
    EXPECT_EQ(Timecode::label(144000, 48000, 0.4, "00:00:00:00"), "00:00:01:00");
    EXPECT_EQ(Timecode::label(-48000 * 100, 48000, 25, "00:00:01:00"), "00:00:00:00");
    // One real hour: non-drop labels fall behind, drop-frame labels keep the clock.
    EXPECT_EQ(Timecode::label(172800000, 48000, 29.97, "00:00:00:00"), "00:59:56:12");
    EXPECT_EQ(Timecode::label(172800000, 48000, 29.97, "00:00:00;00"), "01:00:00;00");
}

// Subframes come off after four complete fields, so "01:00:00.50" keeps its ending. The reader
// isn't told the rate and so accepts frame 75, though minute 60 is refused. Formatting pads to two
// characters without cutting or clamping anything, which is why negative and 64-bit extreme fields
// print as they are.
TEST(TimecodeLabel, Parsing) {
    EXPECT_EQ(TimecodeText::droppingSubframes("01:00:00:00.50"), "01:00:00:00");
    EXPECT_EQ(TimecodeText::droppingSubframes("01:00:00.50"), "01:00:00.50");
    EXPECT_EQ(TimecodeText::droppingSubframes("01:00:00:00."), "01:00:00:00.");
    auto fields = [](const char* text) -> std::optional<std::array<std::int64_t, 4>> {
        auto l = TimecodeText::read(text);
        if (!l) return std::nullopt;
        return std::array<std::int64_t, 4>{l->hours, l->minutes, l->seconds, l->frames};
    };
    using F = std::array<std::int64_t, 4>;
    EXPECT_EQ(fields("01:00:00;00"), (F{1, 0, 0, 0}));
    EXPECT_EQ(fields("01:00:00:00.50"), (F{1, 0, 0, 0}));
    EXPECT_EQ(fields("00:00:00:75"), (F{0, 0, 0, 75}));
    EXPECT_EQ(fields("01.00.00.00"), std::nullopt);
    EXPECT_EQ(fields("01:00:00:"), std::nullopt);
    EXPECT_EQ(fields("01:60:00:00"), std::nullopt);
    EXPECT_EQ(fields("01:00:00:-1"), std::nullopt);
    EXPECT_TRUE(TimecodeText::read("01:00:00;00")->dropFrame);
    EXPECT_FALSE(TimecodeText::read("01:00:00:00")->dropFrame);

    EXPECT_EQ((TimecodeLabel{1, 2, 3, 4}).formatted(), "01:02:03:04");
    EXPECT_EQ((TimecodeLabel{123, 0, 0, 0}).formatted(), "123:00:00:00");
    EXPECT_EQ((TimecodeLabel{0, 9, 59, 29, true}).formatted(), "00:09:59;29");
    EXPECT_EQ((TimecodeLabel{-1, 0, -12, 5}).formatted(), "-1:00:-12:05");
    EXPECT_EQ((TimecodeLabel{INT64_MIN, INT64_MAX, 10, -9, true}).formatted(),
              "-9223372036854775808:9223372036854775807:10;-9");
}

TEST(TimecodeLabel, SamplesAndClamp) {
    // Thirty hours are cut to 24: 24 × 3600 × 48000 = 4147200000.
    EXPECT_EQ((TimecodeLabel{30, 0, 0, 0}).samples(48000, 25), 4147200000);
    EXPECT_EQ((TimecodeLabel{0, 0, 0, 0}).samples(48000, 25), 0);
    // The clamp is 24 hours at the session's own rate, so long high-rate sessions keep their positions.
    EXPECT_EQ((TimecodeLabel{13, 0, 0, 0}).samples(96000, 25), 4492800000);
    EXPECT_EQ((TimecodeLabel{7, 0, 0, 0}).samples(192000, 25), 4838400000);
    EXPECT_EQ((TimecodeLabel{25, 0, 0, 0}).samples(96000, 25), 8294400000);
    // A given bound holds whatever the rate; a huge hour field saturates there instead of wrapping.
    EXPECT_EQ((TimecodeLabel{25, 0, 0, 0}).samples(96000, 25, 4147200000), 4147200000);
    EXPECT_EQ((TimecodeLabel{1, 0, 0, 0}).samples(96000, 25, 4147200000), 345600000);
    const std::int64_t huge = 9'000'000'000'000'000'000;
    EXPECT_EQ((TimecodeLabel{huge, 0, 0, 0}).samples(48000, 25, 4147200000), 4147200000);
    EXPECT_EQ((TimecodeLabel{huge, 0, 0, 0}).samples(48000, 25), 4147200000);
    // The drop-frame path turns the label into a frame number first, so it needs the same
    // protection against overflow as the plain path.
    EXPECT_EQ((TimecodeLabel{huge, 0, 0, 0, true}).samples(48000, 29.97), 4147200000);
}

// The inverse of samples(): whole seconds are real seconds and the rest becomes frames. One sample
// before the second is still frame 29, since 47999 / 48000 × 29.97 is about 29.97, and sample
// 48000 starts the next second at frame 0. Negative positions keep their sign in the fields here,
// unlike the text from Timecode::label.
TEST(TimecodeLabel, OfSamples) {
    EXPECT_EQ(TimecodeLabel::of(172824024, 48000, 29.97), (TimecodeLabel{1, 0, 0, 15}));
    EXPECT_EQ(TimecodeLabel::of(47999, 48000, 29.97).frames, 29);
    EXPECT_EQ(TimecodeLabel::of(48000, 48000, 29.97), (TimecodeLabel{0, 0, 1, 0}));
    EXPECT_EQ(TimecodeLabel::of(-48000, 48000, 29.97), (TimecodeLabel{0, 0, -1, 0}));
    EXPECT_EQ(TimecodeLabel::of(2882883, 48000, 29.97, true), (TimecodeLabel{0, 1, 0, 2, true}));
    // Inputs outside the callers' limits fail safely instead of dividing by zero.
    EXPECT_EQ(TimecodeLabel::of(48000, 0, 25), TimecodeLabel{});
    EXPECT_EQ(TimecodeLabel::of(48000, 48000, 0), TimecodeLabel{});
    // A rate of zero is counted as one frame per second: 90001 s are 25 hours and 1 second.
    EXPECT_EQ(Timecode::label(90001, 0), "25:00:01:00");
    EXPECT_EQ(Timecode::label(48000, 48000, std::nan(""), "00:00:00:00"), std::nullopt);
}

// Label to samples and back at the rates sessions use.
TEST(TimecodeLabel, ConversionTable) {
    struct Case {
        const char* label;
        double frameRate;
        std::int64_t sampleRate;
        std::int64_t samples;
    };
    // The two 00:01:00 rows at 29.97 differ just in the separator. Non-drop is 60 real seconds
    // plus 2 / 29.97 s, 2883203 samples; drop-frame is frame 1800 divided by the rate, 2882883. At
    // 59.94, 00:31:00;04 is frame 111600 + 4 − 28 × 4 = 111492.
    for (auto c : {Case{"01:00:00:12", 23.976, 48000, 172824024}, Case{"00:10:00:24", 25, 96000, 57692160},
                   Case{"01:00:00:15", 29.97, 48000, 172824024}, Case{"00:01:00:02", 29.97, 48000, 2883203},
                   Case{"00:01:00;02", 29.97, 48000, 2882883}, Case{"00:30:00:45", 59.94, 96000, 172872072},
                   Case{"00:31:00;04", 59.94, 96000, 178565766}}) {
        auto label = TimecodeText::read(c.label);
        ASSERT_TRUE(label) << c.label;
        EXPECT_EQ(label->samples(c.sampleRate, c.frameRate), c.samples) << c.label;
        // The drop flag has to be handed back in, because a sample position alone doesn't tell
        // which numbering the label used.
        auto back = TimecodeLabel::of(c.samples, c.sampleRate, c.frameRate, label->dropFrame);
        EXPECT_EQ(back.formatted(), c.label) << c.frameRate;
    }
}

TEST(TimecodeLabel, RoundTripsAtEveryRate) {
    for (std::int64_t sampleRate : {44100, 48000, 88200, 96000, 192000}) {
        for (double frameRate : {23.976, 24.0, 25.0, 29.97, 30.0, 47.952, 50.0, 59.94, 60.0, 119.88}) {
            // The highest frame number that still starts inside a second: 29 at 29.97 and 24 at
            // 25. One more at 29.97 would start at 30 / 29.97 s, beyond the second, and come back
            // as the next one.
            auto top = static_cast<std::int64_t>(std::ceil(frameRate)) - 1;
            for (std::int64_t minutes : {0, 1, 9, 10, 59})
                for (std::int64_t seconds : {0, 1, 30, 59})
                    for (std::int64_t frames = 0; frames <= top; ++frames) {
                        // The hours vary with the frame number, 0 to 2, which covers larger
                        // positions without another loop.
                        TimecodeLabel label{frames % 3, minutes, seconds, frames};
                        auto samples = label.samples(sampleRate, frameRate);
                        ASSERT_EQ(TimecodeLabel::of(samples, sampleRate, frameRate), label)
                            << label.formatted() << " at " << frameRate << " / " << sampleRate;
                    }
        }
    }
}

TEST(TimecodeLabel, DropFrameRoundTrips) {
    for (std::int64_t sampleRate : {48000, 96000}) {
        for (double frameRate : {29.97, 59.94}) {
            auto fps = Timecode::nearest(frameRate);
            // Eleven minutes take in both the minutes that skip numbers and the tenth, which
            // doesn't. A step of 7 shares no factor with 30 or 60, so every frame number within a
            // second is still reached.
            for (std::int64_t count = 0; count < fps * 60 * 11; count += 7) {
                auto text = Timecode::label(count, fps, true);
                auto label = TimecodeText::read(text);
                ASSERT_TRUE(label && label->dropFrame) << text;
                auto back =
                    TimecodeLabel::of(label->samples(sampleRate, frameRate), sampleRate, frameRate, true);
                ASSERT_EQ(back.formatted(), text) << frameRate << " / " << sampleRate;
            }
        }
    }
}

// The rates sessions use, as exact decimal fractions for an integer oracle of frame starts.
struct ClockRate {
    double frameRate;
    std::int64_t numerator, denominator; // frameRate == numerator / denominator
    bool dropFrame;
};
// 29.97 and 119.88 stand here with and without drop-frame: the frame starts must be the same for
// both, and just the labels differ.
const ClockRate clockRates[] = {{23.976, 23976, 1000, false}, {24, 24, 1, false},
                                {25, 25, 1, false},           {29.97, 2997, 100, false},
                                {29.97, 2997, 100, true},     {59.94, 5994, 100, true},
                                {119.88, 11988, 100, false},  {119.88, 11988, 100, true}};

TEST(TimecodeClock, FramesStartAtTheNearestSampleAndHoldTheSamplesUpToTheNext) {
    constexpr std::int64_t sampleRate = 48000;
    for (const auto& r : clockRates) {
        SCOPED_TRACE(std::to_string(r.frameRate) + (r.dropFrame ? " DF" : ""));
        const auto n = TimecodeClock::numbering(r.frameRate);
        // k × 48000 / rate, rounded half up in integers (no rate here gives an exact half).
        const auto oracle = [&](std::int64_t k) {
            // Adding half the divisor before an integer division rounds to nearest without any
            // floating point. For frame 1 at 29.97 it is 9602997 / 5994, which gives 1602 for an
            // exact 1601.6.
            return (2 * k * sampleRate * r.denominator + r.numerator) / (2 * r.numerator);
        };
        // The frame numbers sit next to places where labels jump: 1800 ends the first minute at 30
        // fps, 17982 ten minutes and 107892 an hour of drop-frame. 431567 is the last frame of a
        // drop-frame hour at 120, whose length is 432000 − 54 × 8 = 431568.
        for (std::int64_t k : {0, 1, 2, 3, 1799, 1800, 3599, 17981, 17982, 107891, 431567}) {
            const auto start = TimecodeClock::firstSample(k, sampleRate, r.frameRate);
            ASSERT_EQ(start, oracle(k)) << k;
            EXPECT_EQ(TimecodeClock::frameHolding(start, sampleRate, r.frameRate), k);
            // One sample before the next frame starts. At 25 and k = 0 it is 1919: frameHolding
            // answers 0 for it and frameHoldingTruncated answers 1, so the two calls can't replace
            // each other.
            const auto last = oracle(k + 1) - 1;
            EXPECT_EQ(TimecodeClock::frameHolding(last, sampleRate, r.frameRate), k);
            EXPECT_EQ(TimecodeClock::frameHoldingTruncated(last, sampleRate, r.frameRate), k + 1);
            // A frame's last sample is named by that frame, and put on the grid at the next one.
            const bool drops = r.dropFrame && n % 30 == 0;
            // The last separator of the start label is what tells Timecode::label to use
            // drop-frame numbering.
            const std::string start0 = r.dropFrame ? "00:00:00;00" : "00:00:00:00";
            EXPECT_EQ(Timecode::label(last, sampleRate, r.frameRate, start0),
                      Timecode::label(k + 1, n, drops))
                << k;
            EXPECT_EQ(TimecodeClock::frameNearestTo(start, sampleRate, r.frameRate), k);
        }
    }
}

// Two numbers are dropped for each 30 in the nominal rate, and none at 25 even when drop-frame is
// asked for. Numbering has a floor of one frame per second, so it can serve as a divisor at a rate
// of 0.2.
TEST(TimecodeClock, DropsAtEveryMultipleOfThirty) {
    EXPECT_EQ(TimecodeClock::dropped(29.97, true), 2);
    EXPECT_EQ(TimecodeClock::dropped(59.94, true), 4);
    EXPECT_EQ(TimecodeClock::dropped(119.88, true), 8);
    EXPECT_EQ(TimecodeClock::dropped(25, true), 0);
    EXPECT_EQ(TimecodeClock::dropped(29.97, false), 0);
    EXPECT_EQ(TimecodeClock::numbering(0.2), 1);
    EXPECT_EQ(TimecodeClock::frameNearest(1.5, 29.97), 45);
    // A negative position lies in a frame before zero.
    EXPECT_EQ(TimecodeClock::frameHolding(-1, 48000, 25), -1);
}

// Frame-count labels count as the session does: far from the start at 23.976 and 29.97 they part from
// the real-time form (01:20:00:07 at 23.976 is 1201.49 s after 01:00:00:00, not 1200.29 s).
TEST(TimecodeClock, CountedLabelsNameTheSessionsFrameFarFromTheStart) {
    for (const auto& c : testing::sessionTimecodeCases()) {
        SCOPED_TRACE(c.name());
        const auto start = TimecodeText::read(c.start), label = TimecodeText::read(c.label);
        ASSERT_TRUE(start && label);
        const auto rate = c.sampleRate;
        // Both the first sample of the frame and one further inside must carry the label. A
        // missing result becomes the zero label here, so it shows up as a text mismatch instead of
        // an access to an empty optional.
        for (auto at : {c.sample, c.midSample})
            EXPECT_EQ(TimecodeClock::countedLabel(at, rate, c.frameRate, *start)
                          .value_or(TimecodeLabel{})
                          .formatted(),
                      c.label)
                << at;
        // The sample just before already has another label, which proves that c.sample is the
        // frame's first.
        EXPECT_NE(TimecodeClock::countedLabel(c.sample - 1, rate, c.frameRate, *start)->formatted(), c.label);
        EXPECT_EQ(TimecodeClock::countedSamples(*label, rate, c.frameRate, *start), c.sample);
        // Without a start label the count runs from 00:00:00:00. The next check goes the same way
        // back, with a zero start that carries just the drop flag.
        EXPECT_EQ(TimecodeClock::countedSamples(*label, rate, c.frameRate), c.fromZero);
        EXPECT_EQ(TimecodeClock::countedLabel(c.fromZero, rate, c.frameRate, {0, 0, 0, 0, c.dropFrame})
                      ->formatted(),
                  c.label);
    }
    // Before 00:00:00:00 the label stays at zero; fields beyond 64 bits give none.
    EXPECT_EQ(TimecodeClock::countedLabel(-48000, 48000, 25, {}), TimecodeLabel{});
    // One sample before the start lies in frame −1, and 90000 − 1 = 89999 is 00:59:59:24 at 25.
    EXPECT_EQ(TimecodeClock::countedLabel(-1, 48000, 25, {1, 0, 0, 0})->formatted(), "00:59:59:24");
    EXPECT_EQ(TimecodeClock::countedSamples({INT64_MAX / 2, 0, 0, 0}, 48000, 25), std::nullopt);
    EXPECT_EQ(TimecodeClock::countedLabel(0, 48000, 25, {INT64_MAX / 2, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(TimecodeClock::frameHoldingSeconds(1.0, 29.97), 29);
    // Three frame lengths multiplied by the rate may come out slightly below 3 in floating point,
    // and the result must still be frame 3 and not 2.
    EXPECT_EQ(TimecodeClock::frameHoldingSeconds(1001.0 / 30000.0 * 3, 30000.0 / 1001.0), 3);
    EXPECT_EQ(TimecodeClock::frameHoldingSeconds(-0.01, 25), -1);
}

// A position in a label's fields lands where the host places that label: its frames at the exact rate,
// rounded up as material lands. Rounded to nearest instead, 00:00:00:02 at 29.97 (3203.2 samples) and
// 01:00:00;00 at 29.97 DF (172,799,827.2) would land a sample early.
TEST(TimecodeClock, LabelFieldsLandWhereTheHostPlacesTheLabel) {
    struct Case {
        const char* name;
        FrameRate rate;
        // The fields are read at the nominal rate, so two frames at 30 are 2 × 1600 = 3200
        // samples. The placed value uses the exact frame length, 1601.6 samples at 30000/1001:
        // 3203.2, rounded up to 3204.
        std::int64_t fields, placed;
    };
    const auto r2398 = *FrameRate::of(23.976), r24 = *FrameRate::of(24), r25 = *FrameRate::of(25),
               r2997 = *FrameRate::of(29.97), r2997df = *FrameRate::of(29.97, true);
    for (const auto& c : {Case{"23.976 01:00:00:00", r2398, 172800000, 172972800},
                          Case{"23.976 00:20:00:00", r2398, 57600000, 57657600}, // 1.2 s later than its fields
                          Case{"24 01:00:00:00", r24, 172800000, 172800000},
                          Case{"25 00:00:01:00", r25, 48000, 48000},
                          Case{"29.97 00:00:01:00", r2997, 48000, 48048},
                          Case{"29.97 00:00:00:02", r2997, 3200, 3204},
                          Case{"29.97 DF 00:00:00;01", r2997df, 1600, 1602},
                          // the minute skips two frame numbers: 01:00;02 is frame 1800, 2,882,880 exactly
                          Case{"29.97 DF 00:01:00;02", r2997df, 2880000 + 3200, 2882880},
                          // an hour of labels is 3600 real seconds less 3.6 ms
                          Case{"29.97 DF 01:00:00;00", r2997df, 172800000, 172799828}}) {
        EXPECT_EQ(TimecodeClock::placedSampleOfFields(c.fields, 48000, c.rate), c.placed) << c.name;
    }
    // Stretching the largest position to the exact rate no longer fits 64 bits, so there is no
    // placement.
    EXPECT_EQ(TimecodeClock::placedSampleOfFields(INT64_MAX, 48000, r2997), std::nullopt);
}

} // namespace
} // namespace kadro
