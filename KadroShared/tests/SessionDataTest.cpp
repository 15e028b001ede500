/*
 * Checks how SessionData is read from and written to JSON: missing keys take defaults, writing is
 * complete, and a value of the wrong type or an unknown option name is refused with the key that
 * caused it. Decoding is therefore lenient about absence but strict about content.
 */
#include "KadroShared/Models/Settings/SessionData.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(SessionData, KeyedForm) {
    // An empty object is valid input and yields the defaults, which the following lines fix one by
    // one.
    auto d = decode<SessionData>(Json::parse("{}"));
    EXPECT_TRUE(d.importsClipGain && d.importsVolumeAutomation && d.importsClipsAndMedia);
    EXPECT_EQ(d.mainPlaylistOption, SessionData::MainPlaylistOption::replaceExisting);
    EXPECT_EQ(d.audioMediaOption, SessionData::AudioMediaOption::linkToSource);
    EXPECT_EQ(d.handleSizeMilliseconds, 1000);
    EXPECT_EQ(d.videoMediaOption, SessionData::VideoMediaOption::linkToSource);
    EXPECT_EQ(d.timecodeMapping, SessionData::TimecodeMapping::maintainAbsolute);
    EXPECT_EQ(d.mappedStartTimecode, "01:00:00:00");
    EXPECT_FALSE(d.adjustsSessionStartToMatchSource);

    // Zero is a real value and must not be mistaken for a missing one, whereas null counts as
    // missing and gives 1000.
    EXPECT_EQ(decode<SessionData>(Json::parse(R"({"handleSizeMilliseconds":0})")).handleSizeMilliseconds, 0);
    EXPECT_EQ(decode<SessionData>(Json::parse(R"({"handleSizeMilliseconds":null})")).handleSizeMilliseconds,
              1000);
    EXPECT_EQ(decode<SessionData>(Json::parse(R"({"videoMediaOption":"importAsOfflineSatellite"})"))
                  .videoMediaOption,
              SessionData::VideoMediaOption::importAsOfflineSatellite);
    // Switching one import off leaves its neighbours at their defaults.
    auto gainOff = decode<SessionData>(Json::parse(R"({"importsClipGain":false})"));
    EXPECT_FALSE(gainOff.importsClipGain);
    EXPECT_TRUE(gainOff.importsVolumeAutomation && gainOff.importsClipsAndMedia);

    // Nine of the ten values differ from the defaults, so a key lost in encoding would come back
    // as its default and break the equality below.
    auto sample = decode<SessionData>(Json::parse(R"({"importsClipGain":false,"importsVolumeAutomation":false,
        "importsClipsAndMedia":true,"mainPlaylistOption":"overlayNewOnExisting",
        "audioMediaOption":"forceToTargetSessionFormat","handleSizeMilliseconds":250,
        "videoMediaOption":"copyFromSource","timecodeMapping":"mapStartTimecode",
        "mappedStartTimecode":"00:59:58:00","adjustsSessionStartToMatchSource":true})"));
    EXPECT_EQ(sample.audioMediaOption, SessionData::AudioMediaOption::forceToTargetSessionFormat);
    EXPECT_EQ(decode<SessionData>(encode(sample)), sample);

    // Defaults are written out in full, one key for each of the ten fields.
    Json written = encode(SessionData{});
    EXPECT_EQ(written.size(), 10u);
    EXPECT_EQ(written["mappedStartTimecode"], "01:00:00:00");
    EXPECT_EQ(written["handleSizeMilliseconds"], 1000);

    SessionData other;
    other.mappedStartTimecode = "01:00:00:01";
    EXPECT_NE(other, SessionData{});
}

TEST(SessionData, DecodingFailures) {
    // Nothing is converted: "1000" is not a number, 1.5 is not cut to 1, and 1 is not true.
    for (auto [json, key] : {std::pair{R"({"timecodeMapping":"mapStart"})", "timecodeMapping"},
                             std::pair{R"({"handleSizeMilliseconds":"1000"})", "handleSizeMilliseconds"},
                             std::pair{R"({"handleSizeMilliseconds":1.5})", "handleSizeMilliseconds"},
                             std::pair{R"({"mappedStartTimecode":1})", "mappedStartTimecode"},
                             std::pair{R"({"importsClipGain":1})", "importsClipGain"}}) {
        try {
            decode<SessionData>(Json::parse(json));
            ADD_FAILURE() << json << " decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.keyPath(), key);
        }
    }
}

} // namespace
} // namespace kadro
