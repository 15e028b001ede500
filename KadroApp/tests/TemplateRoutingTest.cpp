// Template routing: which session tracks are skipped or left over, how the project track behind a name
// is found (exactly, then through the four fallback stages), and where it goes.
#include "KadroApp/Pipeline/Template/TemplateRouting.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using RoutingRoute = TemplateRouting::Route;
using RoutingStyle = ImportSettings::NamingStyle;

// The number goes into the last byte, so for 0 to 9 it is also the last digit of the ID's text.
// FallbackStages reads it back from there, which is why track numbers in that test must stay below
// 10: the text for 10 would end in a letter.
EntityID<Track> routingID(int n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return {Uuid(bytes)};
}

Track routingTrack(int n, std::string name, std::string proToolsName,
                   ClipCategory category = ClipCategory::speech, std::int64_t channels = 1) {
    Track t;
    t.id = routingID(n);
    t.name = std::move(name);
    t.proToolsName = std::move(proToolsName);
    t.category = category;
    t.channelCount = channels;
    return t;
}

// ClipCategory::others gets no row, which leaves a track of that category without a destination.
// The bucket row gives the subcategory "fx-foley" a template track of its own, apart from the FX
// of its category.
CategorySettings routingSettings() {
    CategorySettings s;
    s.categoryRows[ClipCategory::speech].templateTrack = "DX";
    s.categoryRows[ClipCategory::music].templateTrack = "MX";
    s.categoryRows[ClipCategory::sfx].templateTrack = "FX";
    s.bucketRows["fx-foley"].templateTrack = "Foley";
    return s;
}

// The defaults let a case leave out the trailing members. The order of the members matters, since
// the cases fill them by position: a case that needs only merged still writes empty braces for
// routings and preexisting.
struct RoutingScenario {
    std::vector<std::string> session;
    std::vector<Track> tracks;
    TemplateRouting::Routings routings = {};
    std::vector<std::string> preexisting = {};
    std::map<std::string, std::string> merged = {};
};

// The last argument of plan supplies a track's live name. Here it returns the stored Pro Tools
// name, so a session name is found exactly when it equals proToolsName, and otherwise has to go
// through the fallback stages.
TemplateRouting::Plan routingPlanOf(const RoutingScenario& s,
                                    RoutingStyle style = RoutingStyle::titleCasing) {
    Project project;
    project.tracks = s.tracks;
    return TemplateRouting::plan(s.session, project, routingSettings(), style, s.routings, s.preexisting,
                                 s.merged, [](const Track& t) { return t.proToolsName; });
}

// The session names have project tracks that bear them, so an empty plan shows the names being
// skipped and not a lookup that failed. Skipped also means not left over, since the whole plan is
// compared. The routing to "Explicit" belongs to ID 7, which no track here has, and its value
// still counts as a template track.
TEST(TemplateRouting, SkippedNamesGiveAnEmptyPlan) {
    // "Dx" and "mx" are template tracks an organise re-cased in its naming style: still not routed.
    const RoutingScenario s{{"DX", "Foley", "Music FOLDER", "fx folder", "Dialog.dup1", "Old", "Explicit", "Dx",
                             "mx"},
                            {routingTrack(1, "DX", "DX"), routingTrack(2, "Music FOLDER", "Music FOLDER"),
                             routingTrack(3, "fx folder", "fx folder"),
                             routingTrack(4, "Dialog.dup1", "Dialog.dup1"), routingTrack(5, "Old", "Old"),
                             routingTrack(6, "Explicit", "Explicit"), routingTrack(8, "Dx", "Dx"),
                             routingTrack(9, "mx", "mx", ClipCategory::music)},
                            {{routingID(7), "Explicit"}}, // an explicit routing value is a template track too
                            {"Old"}};
    EXPECT_EQ(routingPlanOf(s), TemplateRouting::Plan{});
}

TEST(TemplateRouting, RoutesLeftoversAndChannelCounts) {
    // A route reads as session name, destination and channel count. The merged map goes from the
    // base name of a pair to the name of its stereo track: with {"Dialog", "Dialog"} the half
    // "Dialog_L" has the base "Dialog" and is left over, and "Dialog" itself is routed with 2
    // channels although both project tracks say 1.
    const struct {
        const char* label;
        RoutingScenario scenario;
        std::vector<RoutingRoute> routes;
        std::vector<std::string> leftovers;
    } cases[] = {
        {"channel halves of a merged pair are left over",
         {{"Dialog_L", "Dialog.R", "Dialog"},
          {routingTrack(1, "Dialog_L", "Dialog_L"), routingTrack(2, "Dialog.r", "Dialog.r")},
          {},
          {},
          {{"Dialog", "Dialog"}}},
         {{"Dialog", "DX", 2}}, // found through fallback stage 3, stereo as the merged track
         {"Dialog_L", "Dialog.R"}},
        {"without a merge entry the halves are plain tracks",
         {{"Dialog_L", "Dialog_R"},
          {routingTrack(1, "Dialog_L", "Dialog_L"), routingTrack(2, "Dialog_R", "Dialog_R")}},
         {{"Dialog_L", "DX", 1}, {"Dialog_R", "DX", 1}},
         {}},
        {"a merged stereo name is stereo whatever its track says",
         {{"Amb"}, {routingTrack(1, "Amb", "Amb", ClipCategory::sfx, 1)}, {}, {}, {{"Amb x", "Amb"}}},
         {{"Amb", "FX", 2}},
         {}},
        {"a repeated name is routed once",
         {{"Score", "Score"}, {routingTrack(1, "Score", "Score", ClipCategory::music, 2)}},
         {{"Score", "MX", 2}},
         {}},
        {"an explicit empty routing keeps the track; no routing falls back to the category",
         {{"A", "B"}, {routingTrack(1, "A", "A"), routingTrack(2, "B", "B")}, {{routingID(1), ""}}},
         {{"B", "DX", 1}},
         {}},
        {"the first of two tracks bearing the name is chosen, the routing of the second is used",
         {{"Same"},
          {routingTrack(1, "Same", "Same", ClipCategory::music, 1),
           routingTrack(2, "Same", "Same", ClipCategory::sfx, 2)},
          {{routingID(2), "Special"}}},
         {{"Same", "Special", 1}},
         {}},
        {"no destination, unknown names and video tracks are not routed",
         {{"Other", "Nobody", "Picture"},
          {routingTrack(1, "Other", "Other", ClipCategory::others),
           [] {
               // The track keeps the default speech category, whose row leads to DX. Its media
               // type is therefore the one thing that keeps it out of the routes.
               auto t = routingTrack(2, "Picture", "Picture");
               t.mediaType = MediaType::video;
               return t;
           }()}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        const auto plan = routingPlanOf(c.scenario);
        EXPECT_EQ(plan.routes, c.routes) << c.label;
        EXPECT_EQ(plan.leftovers, c.leftovers) << c.label;
    }
}

TEST(TemplateRouting, ClipTagsChooseTheSubcategoryTrack) {
    auto foley = routingTrack(1, "Steps", "Steps", ClipCategory::sfx);
    Project project;
    // Both clips carry the same tag and stand in the project's clip table, where the tag is looked
    // up by clip ID. Without the table entry a clip counts as untagged, as the extra clip further
    // down shows.
    for (int i = 0; i < 2; ++i) {
        Clip clip;
        clip.id = EntityID<Clip>{Uuid::random()};
        clip.subcategoryID = "fx-foley";
        project.clips[clip.id] = clip;
        foley.clips.push_back({clip.id, i * 1000});
    }
    auto mixed = foley;
    // The copy keeps the project name "Steps", so only the Pro Tools name tells the two tracks
    // apart in the lookup. It needs an ID of its own because routings and tracks are matched by
    // ID.
    mixed.id = routingID(2), mixed.proToolsName = "Mixed";
    mixed.clips.push_back({EntityID<Clip>{Uuid::random()}, 5000}); // a clip the table lacks: untagged
    project.tracks = {foley, mixed};
    const auto plan =
        TemplateRouting::plan({"Steps", "Mixed"}, project, routingSettings(), RoutingStyle::titleCasing, {},
                              {}, {}, [](const Track& t) { return t.proToolsName; });
    // One untagged clip beside two tagged ones is enough to lose the subcategory: Mixed falls back
    // to its category's FX, while Steps, with two clips tagged alike, goes to Foley.
    EXPECT_EQ(plan.routes, (std::vector<RoutingRoute>{{"Steps", "Foley", 1}, {"Mixed", "FX", 1}}));
}

TEST(TemplateRouting, FallbackStages) {
    // The number in a label is the stage that decides, and chosen is the number given to
    // routingTrack. An earlier stage beats an earlier candidate: for "Dialog", track 2 wins by its
    // project name though track 1 comes first and has the matching Pro Tools name. In stage 3 the
    // half "Dx_L" has the base "Dx", which the merge turns into "Dialog St".
    const struct {
        const char* label;
        std::string sessionName;
        std::vector<Track> candidates;
        std::unordered_set<std::string> sessionNames;
        std::map<std::string, std::string> merged;
        std::optional<int> chosen;
    } cases[] = {
        {"1: the project name",
         "Dialog",
         {routingTrack(1, "X", "Dialog"), routingTrack(2, "Dialog", "P")},
         {"Dialog", "X"},
         {},
         2},
        {"2: the Pro Tools name when its own name is not in the session",
         "Dialog",
         {routingTrack(1, "Speech", "Dialog")},
         {"Dialog"},
         {},
         1},
        {"2: ... or when the session is empty", "Dialog", {routingTrack(1, "Speech", "Dialog")}, {}, {}, 1},
        {"2: not when its own name stands in the session",
         "dialog",
         {routingTrack(1, "Speech", "dialog")},
         {"dialog", "Speech"},
         {},
         std::nullopt},
        {"2: not when a width twin stands in the session",
         "music",
         {routingTrack(1, "Score", "music")},
         {"music", "music (Stereo)"},
         {},
         std::nullopt},
        {"3: a channel half resolves through the merge",
         "Dialog St",
         {routingTrack(1, "Dx_L", "Dx_L")},
         {"Dialog St"},
         {{"Dx", "Dialog St"}},
         1},
        {"3: a channel half resolves to its base",
         "Music",
         {routingTrack(1, "Score", "Music.L")},
         {"Music", "Music (Stereo)"},
         {},
         1},
        {"4: the naming style of the Pro Tools name",
         "Crowd Walla",
         {routingTrack(1, "walla", "crowd walla")},
         {"Crowd Walla"},
         {},
         1},
        {"4: the naming style of the project name",
         "Crowd Walla",
         {routingTrack(1, "crowd walla", "x")},
         {"Crowd Walla"},
         {},
         1},
        {"nothing fits", "Crowd", {routingTrack(1, "Walla", "Walla")}, {"Crowd"}, {}, std::nullopt},
        {"no candidates", "Crowd", {}, {"Crowd"}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The stages are called directly, with the set of session names written by hand. That
        // allows cases a plan could not produce, such as looking for "Dialog" while the set is
        // empty.
        auto t = TemplateRouting::fallbackTrack(c.sessionName, c.candidates, c.sessionNames,
                                                RoutingStyle::titleCasing, c.merged);
        std::optional<int> chosen;
        // Turns the last digit of the ID's text back into the track number. A null result leaves
        // chosen empty, which is how the cases without a match are told apart from a wrong choice.
        if (t) chosen = t->id.rawValue.text().back() - '0';
        EXPECT_EQ(chosen, c.chosen) << c.label;
    }
}

TEST(TemplateRouting, NamingStyleFormIsFoundThroughThePlan) {
    // The session shows the upper-case form of the project name; the live name is something else.
    const RoutingScenario s{{"CROWD"}, {routingTrack(1, "crowd", "crowd 1", ClipCategory::sfx)}};
    Project project;
    project.tracks = s.tracks;
    // The live name "crowd 1" differs from "CROWD" in either case, so the exact lookup fails and
    // so does its upper-case form. Only the project name "crowd", put through the style passed
    // here, yields "CROWD"; with title casing it would give "Crowd" and no route.
    const auto plan = TemplateRouting::plan(s.session, project, routingSettings(), RoutingStyle::uppercase,
                                            {}, {}, {}, [](const Track& t) { return t.proToolsName; });
    EXPECT_EQ(plan.routes, (std::vector<RoutingRoute>{{"CROWD", "FX", 1}}));
}

} // namespace
} // namespace kadro
