/*
 * Builds small projects in memory, merges them with MultiAAFMerger::merge for a 48 kHz target and
 * checks the merged project along with the draft kept for each entry. A merge entry pairs a
 * project with its start position in samples. The early tests cover positions, markers, rounding
 * and ids, the middle ones track names in preserved mode, and the next one how consolidated mode
 * lets entries share tracks. Drafts come back in entry order and tell, through idMap and
 * placements, where source clips and tracks went. The last test calls the lane function directly,
 * with two maps that carry state from call to call.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"
#include "Kadro2PanelUI/tests/MultiAAFProjectFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::multiAAFProject;
using testing::TrackSpec;
using Channel = Track::Channel;
constexpr auto preserved = MultiAAFImportMode::preserved;
constexpr auto consolidated = MultiAAFImportMode::consolidated;

std::vector<std::string> proToolsNames(const Project& p) {
    std::vector<std::string> out;
    for (const auto& t : p.tracks) out.push_back(t.proToolsName);
    return out;
}

std::vector<std::string> displayNames(const Project& p) {
    std::vector<std::string> out;
    for (const auto& t : p.tracks) out.push_back(t.name);
    return out;
}

TEST(MultiAAFMerger, OneEntryIsRebasedToZeroWithoutABoundaryMarker) {
    auto project = multiAAFProject("Reel 1", 48000, {{"Dialog", ClipCategory::speech, {}, {}, 480}});
    project.markers.push_back({"Scene", 96, {"CommentMarker"}});
    const auto r = MultiAAFMerger::merge({{project, 172'800'000}}, 25, 48000, preserved, "Multi-AAF");
    // The entry's start becomes the base and is taken off again: 172,800,000 / 48,000 is 3,600
    // seconds, hence the start timecode of one hour, while the clip stays at 480 and the marker at
    // 96. Without the subtraction the merged project would open with an hour of nothing.
    EXPECT_EQ(r.rebaseBaseSamples, 172'800'000);
    EXPECT_EQ(r.project.startTimecode, "01:00:00:00");
    EXPECT_EQ(r.project.name, "Multi-AAF");
    EXPECT_EQ(r.project.durationSamples, 1000);
    EXPECT_EQ(r.project.tracks.at(0).clips.at(0).startSample, 480);
    ASSERT_EQ(r.project.markers.size(), 1u);
    EXPECT_EQ(r.project.markers[0].positionSamples, 96);
    EXPECT_EQ(r.project.tracks[0].sourceAAFName, "Reel 1");
}

TEST(MultiAAFMerger, EachEntryEndsWithItsBoundaryMarker) {
    auto a = multiAAFProject("Reel 1", 48000, {{"Dialog"}});
    a.markers.push_back({"A marker", 10, {"CommentMarker"}});
    auto b = multiAAFProject("Reel 2", 48000, {{"Dialog"}});
    b.markers.push_back({"B marker", 20, {"CommentMarker"}});
    const auto r = MultiAAFMerger::merge({{a, 0}, {b, 2'880'000}}, 25, 48000, preserved, "Multi-AAF");
    std::vector<std::pair<std::string, std::int64_t>> markers;
    for (const auto& m : r.project.markers) markers.emplace_back(m.comment, m.positionSamples);
    // Markers are grouped by entry, not sorted by position: Reel 1 at 0 comes after the marker at
    // 10. A boundary marker bears the AAF's name and sits at the entry's start, and B's own marker
    // is moved by that start, 2,880,000 + 20.
    EXPECT_EQ(markers, (std::vector<std::pair<std::string, std::int64_t>>{
                           {"A marker", 10}, {"Reel 1", 0}, {"B marker", 2'880'020}, {"Reel 2", 2'880'000}}));
    EXPECT_EQ(r.project.markers[1].kind.rawValue, "BoundaryMarker");
    // B starts at 2,880,000 and lasts 1,000, so the length runs to B's end and takes in the gap
    // after A.
    EXPECT_EQ(r.project.durationSamples, 2'881'000);
}

TEST(MultiAAFMerger, ScalesTo96kHzTargetAndRenewsClashingIDs) {
    auto a = multiAAFProject("A", 96000, {{"Dialog", ClipCategory::speech, {}, {}, 5, 3}});
    // A reference into a's clip map, so the out point is set in the project itself. This has to
    // come before b is copied, or only A would carry it.
    auto& clip = a.clips.begin()->second;
    clip.sourceOutSamples = 7;
    auto b = a; // the same clip and track ids in a second AAF
    b.name = "B";
    const auto r = MultiAAFMerger::merge({{a, 1}, {b, 0}}, 25, 48000, preserved, "Multi-AAF");
    const auto id = clip.id;
    ASSERT_EQ(r.drafts.size(), 2u);
    EXPECT_EQ(r.drafts[0].idMap.at(id), id);
    // idMap is keyed by the id a clip had in its own AAF. The first entry keeps the id and the
    // second gets a new one; two clips under one key could not both stay in the merged clip map.
    const auto renewed = r.drafts[1].idMap.at(id);
    EXPECT_NE(renewed, id);
    const auto& merged = r.project.clips.at(renewed);
    EXPECT_EQ(merged.durationSamples, 2); // 1.5 away from zero
    // A source in point that is not set stays unset and does not become 0.
    EXPECT_EQ(merged.sourceInSamples, std::nullopt);
    EXPECT_EQ(merged.sourceOutSamples, 4); // 3.5 away from zero
    EXPECT_EQ(r.rebaseBaseSamples, 0);     // 0.5 rounds to 1 for A; B starts at 0
    // Clip position and entry start are added at the source rate and rounded once. Rounded apart
    // they would give 3 + 1 = 4, one sample late.
    EXPECT_EQ(r.project.tracks[0].clips[0].startSample, 3); // (5 + 1) / 2
    // The track's reference has to follow the renewed id, or B's track would point at A's clip.
    EXPECT_EQ(r.project.tracks[1].clips[0].clipID, renewed);
    EXPECT_NE(r.project.tracks[1].id, r.project.tracks[0].id);
}

// Names several AAFs share are numbered from 1 in track order, the sides of a pair together, as the
// single-AAF job numbers its own; never the host's ".1" copies.
TEST(MultiAAFMerger, PreservedModeNumbersRepeatedNames) {
    const std::vector<TrackSpec> tracks{{"Dialog"}, {"FX_L", ClipCategory::sfx, Channel::left},
                                        {"FX_R", ClipCategory::sfx, Channel::right}};
    const auto a = multiAAFProject("A", 48000, tracks), b = multiAAFProject("B", 48000, tracks),
               c = multiAAFProject("C", 48000, {{"Dialog"}, {"Room tone"}});
    const auto r = MultiAAFMerger::merge({{a, 0}, {b, 0}, {c, 0}}, 25, 48000, preserved, "Multi-AAF");
    // The number goes before the side suffix, so both sides of a pair keep the same base name.
    // Room tone occurs in one AAF and gets no number.
    EXPECT_EQ(proToolsNames(r.project),
              (std::vector<std::string>{"Dialog 1", "FX 1_L", "FX 1_R", "Dialog 2", "FX 2_L", "FX 2_R",
                                        "Dialog 3", "Room tone"}));
    EXPECT_EQ(displayNames(r.project), proToolsNames(r.project));
    // A placement holds the source name, the merged name and a flag that is true when the source
    // track has a merged track of its own rather than joining one from an earlier entry.
    EXPECT_EQ(r.drafts[0].placements[0], (MultiAAFTrackPlacement{"Dialog", "Dialog 1", true}));
    EXPECT_EQ(r.drafts[1].placements[1], (MultiAAFTrackPlacement{"FX_L", "FX 2_L", true}));

    // Two tracks of one entry with the same name resolve alike.
    const auto twice = multiAAFProject("D", 48000, {{"Room"}, {"Room"}});
    EXPECT_EQ(proToolsNames(MultiAAFMerger::merge({{twice, 0}}, 25, 48000, preserved, "M").project),
              (std::vector<std::string>{"Room", "Room"}));
    // A numbered name is of its family: a family two AAFs bear is numbered anew in track order, even
    // where one of its names comes from one AAF only; a family of one AAF keeps its numbers.
    const auto u = multiAAFProject("U", 48000, {{"Unknown 1"}, {"Unknown 2"}});
    const auto v = multiAAFProject("V", 48000, {{"Unknown 1"}, {"unknown 3"}, {"Amb 3"}});
    // Families are matched without regard to case, but each name keeps its spelling: unknown 3
    // comes fourth in track order and turns into unknown 4.
    EXPECT_EQ(proToolsNames(MultiAAFMerger::merge({{u, 0}, {v, 0}}, 25, 48000, preserved, "M").project),
              (std::vector<std::string>{"Unknown 1", "Unknown 2", "Unknown 3", "unknown 4", "Amb 3"}));
}

TEST(MultiAAFMerger, DisplayNamesAreNumberedInTrackOrder) {
    const auto a = multiAAFProject("A", 48000, {{"DIA_1", ClipCategory::speech, {}, "Dialog"}});
    const auto b = multiAAFProject("B", 48000, {{"DIA_1", ClipCategory::speech, {}, "Dialog"},
                                                {"DIA_2", ClipCategory::speech, {}, "Dialog 2"}});
    const auto c = multiAAFProject("C", 48000, {{"DIA_3", ClipCategory::speech, {}, "Dialog 5"}});
    const auto r = MultiAAFMerger::merge({{a, 0}, {b, 0}, {c, 0}}, 25, 48000, preserved, "M");
    // Dialog, Dialog, Dialog 2 and Dialog 5 are one family over three AAFs, so their old numbers
    // are dropped and they count from 1 to 4.
    EXPECT_EQ(displayNames(r.project),
              (std::vector<std::string>{"Dialog 1", "Dialog 2", "Dialog 3", "Dialog 4"}));
    // Pro Tools names are numbered apart from display names. Digits after an underscore belong to
    // the name itself: DIA_1 is shared and gets a further number, while DIA_2 and DIA_3 each occur
    // once and stay as they are.
    EXPECT_EQ(proToolsNames(r.project), (std::vector<std::string>{"DIA_1 1", "DIA_1 2", "DIA_2", "DIA_3"}));
    // A family's first numbered "... 1" is followed by "... 2", not "... 1 2".
    const auto u = multiAAFProject("U", 48000, {{"A1", ClipCategory::unknown, {}, "Unknown 1"}});
    const auto v = multiAAFProject("V", 48000, {{"A1", ClipCategory::unknown, {}, "Unknown 1"}});
    EXPECT_EQ(displayNames(MultiAAFMerger::merge({{u, 0}, {v, 0}}, 25, 48000, preserved, "M").project),
              (std::vector<std::string>{"Unknown 1", "Unknown 2"}));
}

TEST(MultiAAFMerger, ConsolidatedModeSharesLanesAcrossEntries) {
    const auto a = multiAAFProject("A", 48000, {{"Dia 1"}, {"Dia 2"}, {"Amb_L", ClipCategory::sfx, Channel::left},
                                                {"Amb_R", ClipCategory::sfx, Channel::right}});
    const auto b = multiAAFProject("B", 48000, {{"Boom"}, {"Wind.L", ClipCategory::sfx, Channel::left},
                                                {"Music", ClipCategory::music, Channel::stereo}});
    const auto r = MultiAAFMerger::merge({{a, 0}, {b, 48000}}, 25, 48000, consolidated, "M");
    // Tracks share a lane by category, channel layout and order within their entry, not by name.
    // The count starts again for B, so its first mono speech track, Boom, lands on Dia 1 instead
    // of opening a third speech track. Music finds no lane of its kind and opens one at the end.
    EXPECT_EQ(proToolsNames(r.project), (std::vector<std::string>{"Dia 1", "Dia 2", "Amb_L", "Amb_R", "Music"}));
    const auto& placements = r.drafts[1].placements;
    EXPECT_EQ(placements[0], (MultiAAFTrackPlacement{"Boom", "Dia 1", false}));
    EXPECT_EQ(placements[1], (MultiAAFTrackPlacement{"Wind.L", "Amb_L", false}));
    EXPECT_EQ(placements[2], (MultiAAFTrackPlacement{"Music", "Music", true}));
    ASSERT_EQ(r.project.tracks[0].clips.size(), 2u);
    // B's clip starts at 0 in its own AAF and keeps B's offset of 48,000 on the shared track.
    EXPECT_EQ(r.project.tracks[0].clips[1].startSample, 48000);
}

TEST(MultiAAFMerger, LaneKeys) {
    // Both maps are shared by the calls below, so the expected indexes depend on the order of
    // those calls.
    std::map<std::string, std::int64_t> pairs, counters;
    auto lane = [&](TrackSpec plan, std::int64_t channels = 1, std::optional<std::string> pairID = std::nullopt) {
        auto t = multiAAFProject("P", 48000, {plan}).tracks[0];
        t.channelCount = channels;
        t.stereoPairID = pairID;
        return MultiAAFMerger::lane(t, pairs, counters);
    };
    EXPECT_EQ(lane({"Dia"}), "audio|speech|mono0");
    EXPECT_EQ(lane({"Dia"}), "audio|speech|mono1");
    // Each category and layout has a count of its own, so stereo music starts at 0 after two mono
    // speech tracks.
    EXPECT_EQ(lane({"Score", ClipCategory::music, Channel::stereo}, 2), "audio|music|stereo0");
    EXPECT_EQ(lane({"FX_L", ClipCategory::sfx, Channel::left}), "audio|sfx|pair0|L");
    EXPECT_EQ(lane({"Rain_L", ClipCategory::sfx, Channel::left}), "audio|sfx|pair1|L");
    // FX_R finds the pair of FX_L by the base name, even with Rain_L in between. The side at the
    // end of the key keeps left and right on separate lanes.
    EXPECT_EQ(lane({"FX_R", ClipCategory::sfx, Channel::right}), "audio|sfx|pair0|R");
    // A pair id not met before opens the next pair, 2, even when its right side comes first.
    EXPECT_EQ(lane({"X", ClipCategory::sfx, Channel::right}, 1, "pair-7"), "audio|sfx|pair2|R");
}

} // namespace
} // namespace kadro
