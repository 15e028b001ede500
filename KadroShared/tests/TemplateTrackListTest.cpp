// The template tracks a user can route to: folders only when an audio track lies inside at any depth.
#include "KadroShared/Models/Template/TemplateTrackList.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using InfoKind = ProToolsTrackInfo::Kind;
using TemplateKind = TemplateTrack::Kind;

// An empty parent, the default, puts the track at the top level, and no colour is set unless one
// is passed.
ProToolsTrackInfo trackInfo(std::string name, InfoKind kind, std::string parent = "",
                            std::optional<std::uint32_t> color = {}) {
    ProToolsTrackInfo t;
    t.name = std::move(name);
    t.kind = kind;
    t.parentFolder = std::move(parent);
    t.color = color;
    return t;
}

// (name, kind, parent) of each visible track.
using VisibleRows = std::vector<std::tuple<std::string, TemplateKind, std::string>>;

// Reads parentFolder without a check, so it relies on visibleTracks setting it for every track,
// with an empty string at the top level. The rows keep the returned order, so the comparisons
// check the order too.
VisibleRows visibleOf(const std::vector<ProToolsTrackInfo>& tracks) {
    VisibleRows out;
    for (const auto& t : TemplateTrackList::visibleTracks(tracks))
        out.emplace_back(t.name, t.kind, *t.parentFolder);
    return out;
}

// Only folders are filtered: "Bus" is no audio track and still shows, while its folder "AUX" does
// not. An audio track brings in its whole chain of parents, so "Wind" shows "Amb" and then "FX".
// Parents are found by name. "Line" lies in "DX", so both tracks of that name show, but the climb
// goes on from the first one to "TOP", and "OTHER" stays hidden.
TEST(TemplateTrackList, FoldersShowOnlyWithAudioInside) {
    const struct {
        const char* label;
        std::vector<ProToolsTrackInfo> tracks;
        VisibleRows out;
    } cases[] = {
        {"empty", {}, {}},
        {"a folder of non-audio tracks, and an empty one",
         {trackInfo("AUX", InfoKind::basicFolder), trackInfo("Bus", InfoKind::other, "AUX"),
          trackInfo("EMPTY", InfoKind::routingFolder)},
         {{"Bus", TemplateKind::other, "AUX"}}},
        {"nested: both folders show",
         {trackInfo("FX", InfoKind::basicFolder), trackInfo("Amb", InfoKind::routingFolder, "FX"),
          trackInfo("Wind", InfoKind::audio, "Amb")},
         {{"FX", TemplateKind::folder, ""},
          {"Amb", TemplateKind::folder, "FX"},
          {"Wind", TemplateKind::audio, "Amb"}}},
        {"folders inside each other: the climb stops at the loop",
         {trackInfo("A", InfoKind::basicFolder, "B"), trackInfo("B", InfoKind::basicFolder, "A"),
          trackInfo("x", InfoKind::audio, "A")},
         {{"A", TemplateKind::folder, "B"},
          {"B", TemplateKind::folder, "A"},
          {"x", TemplateKind::audio, "A"}}},
        {"a parent that is not in the list is not emitted",
         {trackInfo("x", InfoKind::audio, "Ghost")},
         {{"x", TemplateKind::audio, "Ghost"}}},
        {"the first of two same-named tracks gives the parent",
         {trackInfo("DX", InfoKind::basicFolder, "TOP"), trackInfo("TOP", InfoKind::basicFolder),
          trackInfo("OTHER", InfoKind::basicFolder), trackInfo("DX", InfoKind::basicFolder, "OTHER"),
          trackInfo("Line", InfoKind::audio, "DX")},
         {{"DX", TemplateKind::folder, "TOP"},
          {"TOP", TemplateKind::folder, ""},
          {"DX", TemplateKind::folder, "OTHER"},
          {"Line", TemplateKind::audio, "DX"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleOf(c.tracks), c.out) << c.label;
}

// 0xFF00FF00 is 4278255360 in decimal. A track without a colour has no colorARGB key, while an
// empty parent is still written.
TEST(TemplateTrackList, ColoursParentsAndTheStoredFile) {
    const auto tracks = TemplateTrackList::visibleTracks(
        {trackInfo("DX", InfoKind::audio, "", 0xFF00FF00u), trackInfo("MX", InfoKind::audio)});
    EXPECT_EQ(encode(tracks),
              Json::parse(R"([{"name": "DX", "colorARGB": 4278255360, "kind": "audio", "parentFolder": ""},
                                             {"name": "MX", "kind": "audio", "parentFolder": ""}])"));
    // Only the path is compared: the given folder with the versioned file name added.
    EXPECT_EQ(TemplateTrackList("/data/kadro").fileURL(),
              std::filesystem::path("/data/kadro/templateTracks-v2.json"));
}

} // namespace
} // namespace kadro
