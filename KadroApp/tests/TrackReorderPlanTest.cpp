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

TEST(TrackReorderPlan, ApplyingDropsAGroupWhoseAnchorIsGone) {
    EXPECT_EQ(TrackReorderPlan::applying({{{"A", "C"}, "Gone", true}}, {"A", "B", "C"}), PlanOrder{"B"});
    // The taken names keep their order in the list, not the group's.
    EXPECT_EQ(TrackReorderPlan::applying({{{"C", "A"}, "B", false}}, {"A", "B", "C", "D"}),
              (PlanOrder{"B", "A", "C", "D"}));
}

} // namespace
} // namespace kadro
