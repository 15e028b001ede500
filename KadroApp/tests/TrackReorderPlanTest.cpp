// The reorder planner: which names stay, which groups move where, and what applying them gives.
#include "KadroApp/TrackShaping/TrackReorderPlan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kadro {
namespace {

using PlanOrder = std::vector<std::string>;
using PlanMove = TrackReorderPlan::Move;

TEST(TrackReorderPlan, MovesKeepTheLongestRunInPlace) {
    const struct {
        PlanOrder current, desired;
        std::vector<PlanMove> moves;
    } cases[] = {
        {{"A", "B"}, {"A", "B"}, {}},
        {{}, {}, {}},
        {{"A", "B", "C", "D"}, {"D", "A", "B", "C"}, {{{"D"}, "A", true}}},
        // The tie keeps B: A goes below it.
        {{"A", "B"}, {"B", "A"}, {{{"A"}, "B", false}}},
        // Blocks landing below one anchor are listed in reverse.
        {{"A", "B", "C", "K"},
         {"K", "C", "B", "A"},
         {{{"A"}, "K", false}, {{"B"}, "K", false}, {{"C"}, "K", false}}},
        {{"A", "B", "K"}, {"K", "A", "B"}, {{{"K"}, "A", true}}},
        // PlanOrder on one side only never move and are never anchors.
        {{"X", "A", "B", "Y"}, {"B", "Z", "A"}, {{{"A"}, "B", false}}},
    };
    for (const auto& c : cases) {
        const auto moves = TrackReorderPlan::moves(c.current, c.desired);
        EXPECT_EQ(moves, c.moves);
        // Applied in order, the moves give the wanted relative order and lose no name.
        const auto after = TrackReorderPlan::applying(moves, c.current);
        PlanOrder shared;
        for (const auto& n : after)
            if (std::find(c.desired.begin(), c.desired.end(), n) != c.desired.end()) shared.push_back(n);
        PlanOrder wanted;
        for (const auto& n : c.desired)
            if (std::find(c.current.begin(), c.current.end(), n) != c.current.end()) wanted.push_back(n);
        EXPECT_EQ(shared, wanted);
        EXPECT_EQ(after.size(), c.current.size());
    }
}

TEST(TrackReorderPlan, ContainersFollowTheFoldersInSessionOrder) {
    const std::vector<TrackReorderPlan::SessionTrack> tracks = {{"A", ""},    {"Dlg", ""}, {"B", "Dlg"},
                                                                {"C", "Dlg"}, {"D", ""},   {"E", ""}};
    const auto containers = TrackReorderPlan::containers(tracks, {"D", "C", "B", "A", "X"});
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(containers[0], (TrackReorderPlan::Container{"", {"A", "D"}, {"D", "A"}}));
    EXPECT_EQ(containers[1], (TrackReorderPlan::Container{"Dlg", {"B", "C"}, {"C", "B"}}));
}

TEST(TrackReorderPlan, ApplyingKeepsEveryName) {
    // A move whose anchor is gone, or inside its own group, leaves the order as it is.
    EXPECT_EQ(TrackReorderPlan::applying({{{"A", "C"}, "Gone", true}}, {"A", "B", "C"}), (PlanOrder{"A", "B", "C"}));
    EXPECT_EQ(TrackReorderPlan::applying({{{"A", "B"}, "B", false}}, {"A", "B", "C"}), (PlanOrder{"A", "B", "C"}));
    // The taken names keep their order in the list, not the group's.
    EXPECT_EQ(TrackReorderPlan::applying({{{"C", "A"}, "B", false}}, {"A", "B", "C", "D"}),
              (PlanOrder{"B", "A", "C", "D"}));
}

// Every order of five names against wanted orders that drop some and add a stranger: applied, the moves
// give the wanted relative order, lose no name, and leave unwanted and unmoved names as they stood.
TEST(TrackReorderPlan, GeneratedOrdersReachTheWantedOrder) {
    PlanOrder current = {"A", "B", "C", "D", "E"};
    const std::vector<PlanOrder> wantedOrders = {
        {"E", "D", "C", "B", "A"}, {"C", "A", "E", "B", "D"}, {"B", "D", "X", "A"}, {"D", "A"}, {"E"}, {}};
    const auto restricted = [](const PlanOrder& names, const auto& keep) {
        PlanOrder out;
        for (const auto& n : names)
            if (keep(n)) out.push_back(n);
        return out;
    };
    do {
        for (const auto& desired : wantedOrders) {
            const auto moves = TrackReorderPlan::moves(current, desired);
            const auto after = TrackReorderPlan::applying(moves, current);
            const auto inDesired = [&](const std::string& n) {
                return std::find(desired.begin(), desired.end(), n) != desired.end();
            };
            const auto inCurrent = [&](const std::string& n) {
                return std::find(current.begin(), current.end(), n) != current.end();
            };
            const auto moved = [&](const std::string& n) {
                return std::any_of(moves.begin(), moves.end(), [&](const PlanMove& m) {
                    return std::find(m.group.begin(), m.group.end(), n) != m.group.end();
                });
            };
            EXPECT_EQ(restricted(after, inDesired), restricted(desired, inCurrent));
            PlanOrder sortedAfter = after, sortedCurrent = current;
            std::sort(sortedAfter.begin(), sortedAfter.end());
            std::sort(sortedCurrent.begin(), sortedCurrent.end());
            EXPECT_EQ(sortedAfter, sortedCurrent);
            const auto staying = [&](const std::string& n) { return !moved(n); };
            EXPECT_EQ(restricted(after, staying), restricted(current, staying));
        }
    } while (std::next_permutation(current.begin(), current.end()));
}

} // namespace
} // namespace kadro
