/*
 * Checks that the clips of an AAF are found in a Pro Tools session text by track and position, and
 * that the ones left over are worded as a warning. Small builders make the text, and a table of
 * cases pairs it with a session rate and the clip names that should come back as missing. No
 * offset is handed to the check, so it has to come from the rows themselves. The last test gives
 * the warning its clips directly, with no session text.
 */
#include "KadroApp/Pipeline/ImportedClipCheck.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using ExpectedClip = ImportedClipCheck::Expected;
using Text = norvi::protools::ProToolsSessionText;

// The default name "clip" matches none of the expected clips, so a row made without a name can
// only be found by its position.
Text::Row row(std::int64_t start, std::string name = "clip", std::int64_t channel = 1) {
    Text::Row r;
    r.channel = channel;
    r.clipName = std::move(name);
    r.startSample = start;
    r.endSample = start + 1000;
    return r;
}

Text session(std::vector<std::pair<std::string, std::vector<Text::Row>>> tracks) {
    Text text;
    for (auto& [name, rows] : tracks)
        text.tracks.push_back({name, "", "", "", std::move(rows)});
    return text;
}

std::vector<std::string> names(const std::vector<ExpectedClip>& clips) {
    std::vector<std::string> out;
    for (const auto& c : clips)
        out.push_back(c.clip);
    return out;
}

const std::vector<ExpectedClip> aaf = {{"FX", "door", 0, ""}, {"FX", "bird", 96000, ""}, {"DX", "line", 48000, ""}};
// The rows start this far in while the AAF counts from 0: door at 0 is expected at sample
// 172800000, and bird at 172896000.
constexpr std::int64_t hour = 48000LL * 3600;

TEST(ImportedClipCheck, FindsClipsByPositionAfterTheHostsOffsetWhateverTheirNames) {
    struct Case {
        const char* what;
        Text text;
        std::int64_t sessionRate;
        std::vector<std::string> missing;
        std::vector<ExpectedClip> clips = aaf;
    };
    const std::vector<Case> cases = {
        {"all there under other names",
         session({{"FX", {row(hour, "Door_01-01"), row(hour + 96000, "bird.wav")}}, {"DX", {row(hour + 48000)}}}),
         48000,
         {}},
        {"one left out",
         session({{"FX", {row(hour + 96000)}}, {"DX", {row(hour + 48000)}}}),
         48000,
         {"door"}},
        {"a track that got nothing",
         session({{"FX", {row(hour), row(hour + 96000)}}, {"DX", {}}}),
         48000,
         {"line"}},
        {"fades and second channels are not clips",
         session({{"FX", {row(hour, "(fade in)"), row(hour), row(hour + 96000, "bird", 2)}}, {"DX", {row(hour + 48000)}}}),
         48000,
         {"bird"}},
        {"a clip already there before does not stand in for one",
         session({{"FX", {row(5), row(hour), row(hour + 96000)}}, {"DX", {row(7)}}}),
         48000,
         {"line"}},
        {"positions rescaled to the session's rate",
         session({{"FX", {row(hour), row(hour + 192000)}}, {"DX", {row(hour + 96000)}}}),
         96000,
         {}},
        {"on the host's numbered copy of a track whose name was taken",
         session({{"FX", {}}, {"FX.1", {row(hour), row(hour + 96000)}}, {"DX", {row(hour + 48000)}}}),
         48000,
         {}},
        {"on the numbered copy of a track named like a width",
         session({{"FX", {row(hour), row(hour + 96000)}}, {"DX 5.1", {}}, {"DX 5.1.1", {row(hour + 48000)}}}),
         48000,
         {},
         {{"FX", "door", 0, ""}, {"FX", "bird", 96000, ""}, {"DX 5.1", "line", 48000, ""}}},
        {"nothing imported", session({}), 48000, {"door", "bird", "line"}},
    };
    // The AAF positions count at 48000, so in a 96000 session bird's 96000 lies 192000 past the
    // offset. Missing clips come back in the order they were expected.
    for (const auto& c : cases)
        EXPECT_EQ(names(ImportedClipCheck::missing(c.clips, c.text, 48000, c.sessionRate, 100)), c.missing) << c.what;
}

TEST(ImportedClipCheck, TheWarningNamesEachClipWithItsTrackAndTimecode) {
    const auto [message, items] =
        ImportedClipCheck::warning({{"FX", "door", 0, "01:00:00:00"}, {"DX", "", 48000, ""}});
    EXPECT_EQ(message, "2 clip(s) of the AAF are not in the session after the import: door (FX, 01:00:00:00), "
                       "a clip (DX)");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (IssueItem{"FX", "door", "01:00:00:00"}));
    // An empty timecode becomes no value, while an empty clip name stays an empty string and reads
    // "a clip" only in the message.
    EXPECT_EQ(items[1], (IssueItem{"DX", "", std::nullopt}));
}

} // namespace
} // namespace kadro
