// Runs of clip movements: joining over overlaps, touches and fade-covered gaps, widening over edge
// fades, their order, and the Pro Tools clip ids of spotted clips.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroApp/Pipeline/Movements/SpotMapping.h"
#include "KadroApp/tests/MovementFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using movementtest::crossFade;
using movementtest::Events;
using movementtest::fade;
using movementtest::validated;
using FadeRange = std::pair<std::int64_t, std::int64_t>;

// Shortens the runs to their start and end so that the tables below can compare them. The same
// events are given for whatever track is asked about. The lambda states its reference return type
// because it would otherwise return a copy of the events.
std::vector<FadeRange> runRanges(const std::vector<MovementBatches::ValidatedMovement>& moves,
                                 const Events& events) {
    std::vector<FadeRange> out;
    for (const auto& r :
         MovementBatches::runs(moves, [&](const std::string&) -> const Events& { return events; }))
        out.emplace_back(r.start, r.end);
    return out;
}

TEST(MovementBatches, RunsJoinOverlapsTouchesAndFadedGaps) {
    // The first two movements meet at 1000, which is enough to join them. Between 2000 and 2500
    // lies a gap, so the third joins only if fades cover that stretch.
    const auto touching =
        std::vector{validated(1, 0, 1000), validated(2, 1000, 2000), validated(3, 2500, 3000)};
    const struct {
        const char* label;
        std::vector<MovementBatches::ValidatedMovement> moves;
        Events events;
        std::vector<FadeRange> runs;
    } cases[] = {
        {"no fades", touching, {}, {{0, 2000}, {2500, 3000}}},
        {"cross fade over the gap", touching, {crossFade(2000, 2500)}, {{0, 3000}}},
        {"contained: the end is never lowered",
         {validated(1, 0, 1000), validated(2, 500, 800)},
         {},
         {{0, 1000}}},
        {"input order does not matter",
         {validated(3, 2500, 3000), validated(1, 0, 1000)},
         {},
         {{0, 1000}, {2500, 3000}}},
        {"a gap covered by two fades",
         {validated(1, 0, 1000), validated(2, 2500, 3000)},
         {fade(900, 1600), fade(1600, 2500)},
         {{0, 3000}}},
        {"a hole between the fades",
         {validated(1, 0, 1000), validated(2, 2500, 3000)},
         {fade(900, 1600), fade(1700, 2500)},
         {{0, 1000}, {1700, 3000}}}, // the second run widens over its fade
    };
    // In the last case the fades leave 1600 to 1700 open, so the runs stay apart. The second then
    // grows from 2500 back to 1700 over the fade that ends at its start. The first keeps its end
    // at 1000, because the fade from 900 to 1600 begins inside it and not at its edge.
    for (const auto& c : cases)
        EXPECT_EQ(runRanges(c.moves, c.events), c.runs) << c.label;
}

TEST(MovementBatches, WideningOverEdgeFades) {
    const struct {
        const char* label;
        Events events;
        // The range before and after. A fade is taken in when it meets the edge exactly and no
        // real clip with a length touches its far side. In the reversed list, the first walk finds
        // 5000 to 5200 and moves the end to 5200; only then does 5200 to 5400 meet the edge, which
        // needs a second walk.
        FadeRange in, out;
    } cases[] = {
        {"fade before the start", {fade(800, 1000)}, {1000, 5000}, {800, 5000}},
        {"a real clip ends where the fade starts",
         {{"Clip", 0, 800}, fade(800, 1000)},
         {1000, 5000},
         {1000, 5000}},
        {"a real clip of no length does not stop it",
         {{"Clip", 800, 800}, fade(800, 1000)},
         {1000, 5000},
         {800, 5000}},
        {"fades one after the other at the end",
         {fade(5000, 5200), fade(5200, 5400)},
         {1000, 5000},
         {1000, 5400}},
        {"in reverse list order, by a second walk",
         {fade(5200, 5400), fade(5000, 5200)},
         {1000, 5000},
         {1000, 5400}},
        {"a real clip starts where the fade ends",
         {fade(5000, 5200), {"Clip", 5200, 9000}, fade(5200, 5400)},
         {1000, 5000},
         {1000, 5000}},
        {"zero-length fade", {fade(1000, 1000), fade(900, 1000)}, {1000, 5000}, {900, 5000}},
        {"only a zero-length fade", {fade(1000, 1000)}, {1000, 5000}, {1000, 5000}},
        {"no events", {}, {7, 9}, {7, 9}},
        {"both sides", {crossFade(0, 10), {"(fade out)", 20, 30}}, {10, 20}, {0, 30}},
    };
    for (const auto& c : cases) {
        // The widening is checked by itself here and then once more through runs with a single
        // movement, so a run that left out the widening would fail the second expectation.
        EXPECT_EQ(MovementBatches::extendingOverEdgeFades(c.events, c.in.first, c.in.second), c.out)
            << c.label;
        EXPECT_EQ(runRanges({validated(1, c.in.first, c.in.second)}, c.events), std::vector{c.out})
            << c.label;
    }
}

TEST(MovementBatches, GapCoverage) {
    // The two fades meet at 1600, so together they cover 900 to 2500 without a hole.
    const Events chain{fade(900, 1600), fade(1600, 2500)};
    EXPECT_TRUE(MovementBatches::gapIsCoveredByFades(chain, 1000, 2500));
    EXPECT_TRUE(MovementBatches::gapIsCoveredByFades(chain, 2500, 1000)); // inverted: nothing to cover
    // One position beyond the last fade is enough to leave the gap uncovered.
    EXPECT_FALSE(MovementBatches::gapIsCoveredByFades(chain, 1000, 2501));
    // The gap starts at 800 but the first fade only at 900, so the beginning is open.
    EXPECT_FALSE(MovementBatches::gapIsCoveredByFades(chain, 800, 1000));
    EXPECT_FALSE(MovementBatches::gapIsCoveredByFades({fade(900, 1600), fade(1700, 2500)}, 1000, 2500));
    // Real clips never cover a gap, and a long fade reaches past short ones.
    EXPECT_FALSE(MovementBatches::gapIsCoveredByFades({{"Clip", 0, 3000}}, 1000, 2500));
    // The furthest end reached so far has to be kept: after the long fade it is 3000, and the
    // short one must not pull it back to 1100.
    EXPECT_TRUE(MovementBatches::gapIsCoveredByFades({fade(0, 3000), fade(1000, 1100)}, 1000, 2500));
}

TEST(MovementBatches, GroupsAndOrder) {
    // Movements 3 and 4 would fall into one group if source and target were simply joined with a
    // space, since both give "A B C". Movement 10 overlaps 2 and 9 in time but has another target,
    // so it must not join them.
    const std::vector moves{
        validated(1, 100, 200, "a", "X"),       validated(2, 0, 50, "B", "X"),
        validated(3, 0, 10, "A B", "C"),        validated(4, 0, 10, "A", "B C"),
        validated(5, 300, 400, "Dial 2", "X"),  validated(6, 300, 400, "Dial", "X"),
        validated(7, 0, 10, "\U0001F3B5", "X"), validated(8, 0, 10, "\uFF2D", "X"),
        validated(9, 500, 600, "B", "X"),       validated(10, 0, 1000, "B", "Y"), // overlaps, another group
    };
    const Events none;
    std::vector<std::tuple<std::string, std::string, std::int64_t>> order;
    for (const auto& r :
         MovementBatches::runs(moves, [&](const std::string&) -> const Events& { return none; }))
        order.emplace_back(r.source, r.target, r.start);
    // Sorted by source, then target, then start. Capitals come before small letters, and "Dial"
    // before "Dial 2". The comparison goes by UTF-16 units: U+1F3B5 begins with the surrogate
    // D83C, which is lower than FF2D, while in UTF-8 its first byte F0 is higher than EF.
    const std::
        vector<std::tuple<std::string, std::string, std::int64_t>>
            expected{
                {"A", "B C", 0},        {"A B", "C", 0},    {"B", "X", 0},        {"B", "X", 500},
                {"B", "Y", 0},          {"Dial", "X", 300}, {"Dial 2", "X", 300}, {"a", "X", 100},
                {"\U0001F3B5", "X", 0}, // a surrogate pair sorts before U+FF2D, unlike in UTF-8 byte order
                {"\uFF2D", "X", 0},
            };
    EXPECT_EQ(order, expected);
}

TEST(MovementBatches, RunMovesAreSortedAndEqualStartsKeepInputOrder) {
    const Events none;
    // The starts are 500, 0 and 500. Sorting puts movement 2 first and must leave 1 before 3,
    // although 3 ends earlier, so the sort has to be a stable one.
    const auto runs =
        MovementBatches::runs({validated(1, 500, 900), validated(2, 0, 600), validated(3, 500, 700)},
                              [&](const std::string&) -> const Events& { return none; });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].moves,
              (std::vector{validated(2, 0, 600), validated(1, 500, 900), validated(3, 500, 700)}));
    // The end is the largest of the run and not that of its last movement, which would be 700.
    EXPECT_EQ(runs[0].end, 900);
}

// Runs of one source and target join over a stretch that holds nothing on either track and that no
// other movement cuts or pastes.
TEST(MovementBatches, RunsJoinOverStretchesFreeOnBothTracks) {
    // Both go from track A to track B, with 1000 to 5000 between them. No fade lies there, so runs
    // alone leaves two runs, and whatever joins them is the work of joinedOverFreeGaps.
    const auto first = validated(1, 0, 1000), second = validated(2, 5000, 6000);
    const Events none;
    const struct {
        const char* what;
        // The two tracks are checked over different stretches. The source must be free between the
        // runs. The target must be free to the end of the later run, so a clip from 5500 blocks
        // the join although it lies past the gap, while one that starts at 6000 just touches the
        // end and does not.
        Events onSource, onTarget;
        std::vector<MovementBatches::ValidatedMovement> others;
        std::vector<FadeRange> ranges;
    } cases[] = {
        {"free", {}, {}, {}, {{0, 6000}}},
        {"a clip staying between them on the source", {{"stay", 2000, 3000}}, {}, {}, {{0, 1000}, {5000, 6000}}},
        {"a clip on the target inside the stretch", {}, {{"there", 5500, 7000}}, {}, {{0, 1000}, {5000, 6000}}},
        {"a clip on the target after it", {}, {{"later", 6000, 7000}}, {}, {{0, 6000}}},
        {"another movement pasting onto the target there", {}, {}, {validated(3, 2000, 2500, "C", "B")},
         {{0, 1000}, {5000, 6000}}},
        {"another movement elsewhere", {}, {}, {validated(3, 9000, 9500, "C", "B")}, {{0, 6000}}},
    };
    for (const auto& c : cases) {
        // Holds the two joined movements themselves as well as the others, so a movement must not
        // count as an obstacle to its own run.
        std::vector all{first, second};
        all.insert(all.end(), c.others.begin(), c.others.end());
        // Answers by reference, so the case table and the empty list have to outlive the calls
        // below. Track C, from which the other movements come, has no events.
        const MovementBatches::EventsOf events = [&](const std::string& track) -> const Events& {
            return track == "A" ? c.onSource : track == "B" ? c.onTarget : none;
        };
        std::vector<FadeRange> ranges;
        // The runs are built from the first two movements alone. The others reach the joining just
        // through the last argument, as work that could disturb the stretch.
        for (const auto& r :
             MovementBatches::joinedOverFreeGaps(MovementBatches::runs({first, second}, events), events, all))
            ranges.emplace_back(r.start, r.end);
        EXPECT_EQ(ranges, c.ranges) << c.what;
    }
    // Another target never joins.
    const MovementBatches::EventsOf nothing = [&](const std::string&) -> const Events& { return none; };
    // Same source and same free stretch as the first case above, but the target is C, so two runs
    // must remain.
    const auto elsewhere = validated(2, 5000, 6000, "A", "C");
    EXPECT_EQ(MovementBatches::joinedOverFreeGaps(MovementBatches::runs({first, elsewhere}, nothing), nothing,
                                                  {first, elsewhere})
                  .size(),
              2u);
}

TEST(SpotMapping, OnlyUnambiguousMatchedNamesGetAnId) {
    const auto door = validated(1, 0, 10), bang = validated(2, 0, 10), wind = validated(3, 0, 10),
               fallback = validated(4, 0, 10), absent = validated(5, 0, 10);
    // The fallback movement is left out on purpose, so it has no name to look up. "Rain" has a
    // name but no row in the clip list.
    const std::unordered_map<EntityID<Clip>, std::string> matched{{door.movement.clipID, "Door"},
                                                                  {bang.movement.clipID, "Bang"},
                                                                  {wind.movement.clipID, "Wind"},
                                                                  {absent.movement.clipID, "Rain"}};
    const std::vector<norvi::protools::PTSLClipListEntry> clipList{
        {"1", "Door", {}, {}, {}, {}}, {"2", "Door", {}, {}, {}, {}}, {"", "Bang", {}, {}, {}, {}},
        {"7", "Bang", {}, {}, {}, {}}, {"", "Bang", {}, {}, {}, {}},  {"9", "Wind", {}, {}, {}, {}},
        {"3", "wind", {}, {}, {}, {}},
    };
    const auto ids = SpotMapping::clipIDs({door, bang, wind, fallback, absent}, matched, clipList);
    // Door has two rows with different ids and gets none. Bang has three rows and still gets 7, so
    // a repeated name is not refused for that alone. Wind gets 9, because names are compared with
    // their case and "wind" is another clip.
    const std::unordered_map<EntityID<Clip>, std::string> expected{{bang.movement.clipID, "7"},
                                                                   {wind.movement.clipID, "9"}};
    EXPECT_EQ(ids, expected);
}

// Names repeat across tracks (takes of a cut): the one row lying exactly on the clip's range gives its id.
TEST(SpotMapping, ARepeatedNameGivesTheIdOfTheOneRowOnTheClipsRange) {
    using Entry = norvi::protools::PTSLClipListEntry;
    // The clip lies on 100 to 200; the third and fourth values of the rows below are compared with
    // this range.
    const auto take = validated(1, 100, 200);
    const std::unordered_map<EntityID<Clip>, std::string> matched{{take.movement.clipID, "take0"}};
    const struct {
        const char* what;
        std::vector<Entry> clipList;
        // Empty when no id may be given, which is the expected answer if the name repeats and the
        // positions do not settle on a single row.
        std::optional<std::string> id;
    } cases[] = {
        {"one row on the range", {{"1", "take0", 0, 100, {}, {}}, {"2", "take0", 100, 200, {}, {}}}, "2"},
        {"a row without an end", {{"1", "take0", 0, 100, {}, {}}, {"2", "take0", 100, {}, {}, {}}}, "2"},
        {"two rows on the range", {{"1", "take0", 100, 200, {}, {}}, {"2", "take0", 100, 200, {}, {}}}, {}},
        {"same start, other end", {{"1", "take0", 100, 150, {}, {}}, {"2", "take0", 0, 100, {}, {}}}, {}},
        {"rows without positions", {{"1", "take0", {}, {}, {}, {}}, {"2", "take0", {}, {}, {}, {}}}, {}},
    };
    for (const auto& c : cases) {
        // With a row that has no end, the matching start of 100 is enough. A row from 100 to 150
        // has an end that contradicts the clip's 200 and is turned down. Two rows on the exact
        // range leave the choice open again, so neither id is used.
        const auto ids = SpotMapping::clipIDs({take}, matched, c.clipList);
        const auto it = ids.find(take.movement.clipID);
        // A clip without an id is missing from the map altogether; it is turned into an empty
        // optional here to fit the table.
        EXPECT_EQ(it == ids.end() ? std::nullopt : std::optional(it->second), c.id) << c.what;
    }
}

} // namespace
} // namespace kadro
