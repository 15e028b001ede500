// Stereo display rows: pairs by stereo pair id and by side suffix, only in the combining categories,
// with the pair lane's name cut from the left track's own name.
#include "Kadro2PanelUI/Core/Timeline/StereoDisplayRows.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Category defaults to speech and the two optionals to empty, so a case written as {"Dialog_L"} is
// a speech track that can pair only through its name.
struct StereoTrackSpec {
    std::string name;
    ClipCategory category = ClipCategory::speech;
    std::optional<std::string> pairID{};
    std::optional<Track::Channel> channel{};
};

using StereoRowNames = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Builds real tracks from the specs, asks for the display rows and turns the member ids back into
// names, so the expected rows can be written as plain text. The result keeps the order of the rows
// and of the members in each row, and both count in the comparison.
StereoRowNames stereoRowNames(const std::vector<StereoTrackSpec>& specs,
                              const std::set<ClipCategory>& stereo) {
    std::vector<Track> tracks;
    for (const auto& spec : specs) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = spec.name;
        t.category = spec.category;
        t.stereoPairID = spec.pairID;
        t.channel = spec.channel;
        tracks.push_back(t);
    }
    // An id that belongs to none of the tracks becomes "?", so a stray member shows up as a
    // mismatch in the compared rows.
    auto nameOf = [&](const EntityID<Track>& id) {
        for (const auto& t : tracks)
            if (t.id == id) return t.name;
        return std::string("?");
    };
    StereoRowNames out;
    for (const auto& row : StereoDisplayRows::rows(tracks, stereo)) {
        std::vector<std::string> members;
        for (const auto& id : row.members)
            members.push_back(nameOf(id));
        // A row takes the id of its first member, which for a pair is the left track even when the
        // right one comes first in the session.
        EXPECT_EQ(row.trackID, row.members.front());
        out.emplace_back(row.name, members);
    }
    return out;
}

// A pair id is used only when exactly one left and one right track carry it. With three carriers
// of "p", Amb_L and Amb_R still pair by suffix and Amb C stands alone.
TEST(StereoDisplayRowsTest, FoldsPairsOfTheCombiningCategories) {
    const auto music = ClipCategory::music;
    const auto L = Track::Channel::left, R = Track::Channel::right;
    const std::set<ClipCategory> speechOnly{ClipCategory::speech};
    struct Case {
        const char* name;
        std::vector<StereoTrackSpec> tracks;
        std::set<ClipCategory> stereo;
        StereoRowNames rows;
    };
    // The last cases show how the sides depend on each other. X_L is music and keeps its own row,
    // but the speech track X_R then gets no row at all. Y_L is combining and its row is already
    // called "Y", although Y_R is music and stays apart. Z_R belongs to pair id "q" with Q, so it
    // is a member of Q's row and Z_L keeps its full name.
    const std::vector<Case> cases{
        {"name pair", {{"Dialog_L"}, {"Dialog_R"}}, speechOnly, {{"Dialog", {"Dialog_L", "Dialog_R"}}}},
        {"right first", {{"Dialog_R"}, {"Dialog_L"}}, speechOnly, {{"Dialog", {"Dialog_L", "Dialog_R"}}}},
        {"category outside the set",
         {{"Dialog_L"}, {"Dialog_R"}},
         {music},
         {{"Dialog_L", {"Dialog_L"}}, {"Dialog_R", {"Dialog_R"}}}},
        {"no categories",
         {{"A", ClipCategory::speech, "p", L}, {"B", ClipCategory::speech, "p", R}},
         {},
         {{"A", {"A"}}, {"B", {"B"}}}},
        {"spaced words, trailing space",
         {{"Amb Left "}, {"AMB RIGHT"}},
         speechOnly,
         {{"Amb", {"Amb Left ", "AMB RIGHT"}}}},
        {"parenthesised", {{"FX (L)"}, {"FX (R)"}}, speechOnly, {{"FX", {"FX (L)", "FX (R)"}}}},
        {"_lt is its own family",
         {{"Mix_lt"}, {"Mix_r"}},
         speechOnly,
         {{"Mix_lt", {"Mix_lt"}}, {"Mix_r", {"Mix_r"}}}},
        {"_lt with _rt", {{"Mix_lt"}, {"Mix_rt"}}, speechOnly, {{"Mix", {"Mix_lt", "Mix_rt"}}}},
        {"pair id without suffixes",
         {{"Music A", ClipCategory::speech, "p", L}, {"Music B", ClipCategory::speech, "p", R}},
         speechOnly,
         {{"Music A", {"Music A", "Music B"}}}},
        {"pair id, suffixed left",
         {{"Music L", ClipCategory::speech, "p", L}, {"Other", ClipCategory::speech, "p", R}},
         speechOnly,
         {{"Music", {"Music L", "Other"}}}},
        {"three carriers fall back to names",
         {{"Amb_L", ClipCategory::speech, "p", L},
          {"Amb_R", ClipCategory::speech, "p", R},
          {"Amb C", ClipCategory::speech, "p", L}},
         speechOnly,
         {{"Amb", {"Amb_L", "Amb_R"}}, {"Amb C", {"Amb C"}}}},
        {"pair id, both left",
         {{"A", ClipCategory::speech, "p", L}, {"B", ClipCategory::speech, "p", L}},
         speechOnly,
         {{"A", {"A"}}, {"B", {"B"}}}},
        {"left outside the set hides the right", {{"X_L", music}, {"X_R"}}, speechOnly, {{"X_L", {"X_L"}}}},
        {"right outside the set", {{"Y_L"}, {"Y_R", music}}, speechOnly, {{"Y", {"Y_L"}}, {"Y_R", {"Y_R"}}}},
        {"right inside a pair id",
         {{"Z_L"}, {"Z_R", ClipCategory::speech, "q", R}, {"Q", ClipCategory::speech, "q", L}},
         speechOnly,
         {{"Z_L", {"Z_L"}}, {"Q", {"Q", "Z_R"}}}},
        {"no tracks", {}, speechOnly, {}},
    };
    for (const auto& c : cases) {
        // The trace also labels a failure of the check inside stereoRowNames, which does not know
        // the case it runs for.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stereoRowNames(c.tracks, c.stereo), c.rows);
    }
}

} // namespace
} // namespace kadro
