#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>

namespace kadro {
namespace {

struct Rate {
    const char* file; // the corpus AAF at this rate
    std::int64_t fps; // label frames a second
    bool dropFrame;
};

// Every rate the corpus holds; 23.976, 29.97, 59.94 and 119.88 count labels at their nominal rate.
const Rate rates[] = {
    {"MC_TC_23.976", 24, false},    {"MC_TC_24", 24, false},          {"MC_TC_25", 25, false},
    {"MC_TC_29.97_NDF", 30, false}, {"MC_TC_29.97_DF", 30, true},     {"MC_TC_30_NDF", 30, false},
    {"MC_TC_30_DF", 30, true},      {"MC_TC_50", 50, false},          {"MC_TC_59.94_NDF", 60, false},
    {"MC_TC_59.94_DF", 60, true},   {"MC_TC_60_NDF", 60, false},      {"MC_TC_60_DF", 60, true},
    {"MC_TC_100", 100, false},      {"MC_TC_119.88_NDF", 120, false}, {"MC_TC_119.88_DF", 120, true},
    {"MC_TC_120_NDF", 120, false},  {"MC_TC_120_DF", 120, true},
};

std::string text(std::int64_t count, const Rate& rate) {
    return Timecode::label(count, rate.fps, rate.dropFrame);
}

std::int64_t dropped(const Rate& rate) {
    return rate.dropFrame ? TimecodeCount::droppedPerMinute(rate.fps) : 0;
}

// The label text's frame count at the rate, through the tolerant-free reading.
std::optional<std::int64_t> count(const std::string& label, const Rate& rate) {
    return Timecode::frames(label, rate.fps);
}

// "Composition Start (EU)", "Composition Start", ... of a corpus file's dump, by key.
std::map<std::string, std::string> dumpFacts(const std::filesystem::path& file) {
    std::ifstream in(file);
    const std::regex fact(R"(^ (TC FPS|Composition (Start|End)( \(EU\))?)\s+:\s*(\S+))");
    std::map<std::string, std::string> facts;
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, fact)) facts[m[1]] = m[4];
    return facts;
}

TEST(TimecodeCount, AgreesWithTheCorpusLabelsAtEveryRate) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.file);
        const auto facts =
            dumpFacts(corpus / "aaf/libaaf/expected" / (std::string(rate.file) + ".aaf.expected"));
        ASSERT_EQ(facts.size(), 5u);
        EXPECT_EQ(facts.at("TC FPS"), std::to_string(rate.fps));
        for (const std::string at : {"Composition Start", "Composition End"}) {
            const auto units = std::stoll(facts.at(at + " (EU)"));
            EXPECT_EQ(text(units, rate), facts.at(at));
            EXPECT_EQ(count(facts.at(at), rate), units);
        }
    }
}

TEST(TimecodeCount, EdgesAtEveryRate) {
    for (const auto& rate : rates) {
        SCOPED_TRACE(rate.file);
        const auto d = dropped(rate);
        const char s = rate.dropFrame ? ';' : ':';
        auto label = [&](const char* fields, std::int64_t frames) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%s%c%02lld", fields, s, static_cast<long long>(frames));
            return std::string(buffer);
        };
        // A tenth minute keeps every frame number, the nine after it lose `d` each.
        const std::int64_t minute = rate.fps * 60, tenMinutes = minute * 10 - 9 * d;
        const std::int64_t day = 24 * 6 * tenMinutes;
        const std::pair<std::int64_t, std::string> cases[] = {
            {0, label("00:00:00", 0)},
            {minute - 1, label("00:00:59", rate.fps - 1)},
            {minute, label("00:01:00", d)}, // the first frame of a minute that drops
            {tenMinutes - 1, label("00:09:59", rate.fps - 1)},
            {tenMinutes, label("00:10:00", 0)}, // the tenth minute drops nothing
            {tenMinutes + minute, label("00:11:00", d)},
            {day - 1, label("23:59:59", rate.fps - 1)},
            {day, label("24:00:00", 0)}, // midnight: hours do not wrap
        };
        for (const auto& [frames, expected] : cases) {
            EXPECT_EQ(text(frames, rate), expected) << frames;
            EXPECT_EQ(count(expected, rate), frames) << expected;
        }
        // Negative positions read as the first frame; the numbers drop-frame skips are no labels.
        EXPECT_EQ(text(-1, rate), label("00:00:00", 0));
        EXPECT_EQ(text(std::numeric_limits<std::int64_t>::min(), rate), label("00:00:00", 0));
        if (d > 0) {
            EXPECT_EQ(count(label("00:01:00", d - 1), rate), std::nullopt);
            EXPECT_EQ(count(label("00:10:00", 0), rate), tenMinutes);
        }
    }
}

TEST(TimecodeCount, FieldsAndCountsAreInverseAcrossTheFirstHours) {
    for (const auto& rate : rates) {
        const auto d = dropped(rate);
        for (std::int64_t frames = 0; frames < 3 * 3600 * rate.fps; frames += 7) {
            const auto fields = TimecodeCount::fields(frames, rate.fps, d);
            ASSERT_EQ(TimecodeCount::frames(fields, rate.fps, d), frames) << rate.file << " " << frames;
            ASSERT_TRUE(fields.seconds != 0 || fields.frames >= (fields.minutes % 10 ? d : 0))
                << rate.file << frames;
        }
    }
}

TEST(TimecodeCount, OutOfRange) {
    // Counts beyond 64 bits are none; a huge count still gives fields.
    EXPECT_EQ(TimecodeCount::frames({std::numeric_limits<std::int64_t>::max() / 3600, 0, 0, 0}, 30, 0),
              std::nullopt);
    EXPECT_EQ(TimecodeCount::frames({std::numeric_limits<std::int64_t>::max() / 60, 0, 0, 0}, 30, 2),
              std::nullopt);
    const auto last = TimecodeCount::fields(std::numeric_limits<std::int64_t>::max(), 30, 2);
    EXPECT_GT(last.hours, 0);
    EXPECT_EQ(TimecodeCount::droppedPerMinute(0), 0);
    EXPECT_EQ(TimecodeCount::droppedPerMinute(25), 0);
    EXPECT_EQ(TimecodeCount::droppedPerMinute(90), 6);
}

} // namespace
} // namespace kadro
