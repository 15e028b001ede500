// Movement planning: only clips whose holding track (by id) differs between the two projects move.
#include "KadroApp/Pipeline/Movements/MovementPlanner.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Byte 0 holds 2 here and 1 in plannerClipID, so track 1 and clip 1 have different ids. The number
// goes into one byte, which keeps ids distinct for 0 to 255.
EntityID<Track> plannerTrackID(int n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = 2, bytes[15] = static_cast<std::uint8_t>(n);
    return {Uuid(bytes)};
}
EntityID<Clip> plannerClipID(int n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = 1, bytes[15] = static_cast<std::uint8_t>(n);
    return {Uuid(bytes)};
}

// Track n is named "T<n>" in the project and "PT<n>" in Pro Tools; placements are (clip, start).
Track plannerTrack(int n, std::vector<std::pair<int, std::int64_t>> placements) {
    Track t;
    t.id = plannerTrackID(n);
    // The two names differ on purpose: a movement that carried this one instead of the Pro Tools
    // name would not equal the expected "PT<n>".
    t.name = "T" + std::to_string(n);
    t.proToolsName = "PT" + std::to_string(n);
    for (auto [clip, start] : placements)
        t.clips.push_back({plannerClipID(clip), start});
    return t;
}

// Clips are entered under their id as the map key and get nothing but a name, so a clip name can
// be found only through the key. Passing an empty `namedClips` leaves placements whose clip has no
// entry in the table.
Project plannerProject(std::vector<Track> tracks, std::vector<int> namedClips = {1, 2, 3}) {
    Project p;
    p.tracks = std::move(tracks);
    for (int c : namedClips)
        p.clips[plannerClipID(c)].name = "clip" + std::to_string(c);
    return p;
}

// (clip, start, source track, target track) with the tracks' Pro Tools names.
using PlannedMove = std::tuple<int, std::int64_t, int, int>;

// A null `name` means the default "clip<n>", while an empty string is a real value and is kept;
// the test of a clip missing from the table depends on that difference.
ClipMovement plannedMovement(PlannedMove p, const char* name = nullptr) {
    auto [clip, start, source, target] = p;
    return {plannerClipID(clip),
            name ? name : "clip" + std::to_string(clip),
            start,
            plannerTrackID(source),
            "PT" + std::to_string(source),
            plannerTrackID(target),
            "PT" + std::to_string(target)};
}

// Each case compares the track holding a clip in `from` with the one in `to`. Where the original
// has clip 1 on two tracks, the later track in project order is its source: with tracks 1, 2 that
// is track 2, equal to the edited one, so nothing moves; with tracks 2, 1 it is track 1 and the
// move 1 to 2 appears.
TEST(MovementPlanner, OnlyTheHoldingTrackCounts) {
    const struct {
        const char* label;
        Project from, to;
        std::vector<PlannedMove> movements;
    } cases[] = {
        {"moved along its track only",
         plannerProject({plannerTrack(1, {{1, 0}})}),
         plannerProject({plannerTrack(1, {{1, 5000}})}),
         {}},
        {"moved to another track, at its edited position",
         plannerProject({plannerTrack(1, {{1, 0}}), plannerTrack(2, {})}),
         plannerProject({plannerTrack(1, {}), plannerTrack(2, {{1, 700}})}),
         {{1, 700, 1, 2}}},
        {"deleted from the edited project",
         plannerProject({plannerTrack(1, {{1, 0}})}),
         plannerProject({plannerTrack(2, {})}),
         {}},
        {"placed only in the edited project",
         plannerProject({plannerTrack(1, {{1, 0}})}),
         plannerProject({plannerTrack(2, {{2, 0}})}),
         {}},
        {"onto a track only the edited project has",
         plannerProject({plannerTrack(1, {{1, 0}})}),
         plannerProject({plannerTrack(9, {{1, 0}})}),
         {{1, 0, 1, 9}}},
        {"the original track met last holds the clip",
         plannerProject({plannerTrack(1, {{1, 0}}), plannerTrack(2, {{1, 0}})}),
         plannerProject({plannerTrack(2, {{1, 0}})}),
         {}},
        {"the original track met last, other order",
         plannerProject({plannerTrack(2, {{1, 0}}), plannerTrack(1, {{1, 0}})}),
         plannerProject({plannerTrack(2, {{1, 0}})}),
         {{1, 0, 1, 2}}},
        {"placed twice on a new track, edited order kept",
         plannerProject({plannerTrack(1, {{1, 0}, {2, 10}})}),
         plannerProject({plannerTrack(3, {{2, 10}}), plannerTrack(2, {{1, 0}, {1, 90}})}),
         {{2, 10, 1, 3}, {1, 0, 1, 2}, {1, 90, 1, 2}}},
        {"no placed clips", plannerProject({plannerTrack(1, {})}), plannerProject({plannerTrack(1, {})}), {}},
    };
    for (const auto& c : cases) {
        std::vector<ClipMovement> want;
        for (const auto& p : c.movements)
            want.push_back(plannedMovement(p));
        // Vectors compare element by element, so the order counts too: in the case with edited
        // tracks 3 and 2, the move onto track 3 has to come first. The label tells which case
        // failed, since the loop goes on after a failure.
        EXPECT_EQ(MovementPlanner::movements(c.from, c.to), want) << c.label;
    }
}

// Checks which name ends up in a movement and that identity rests on track ids.
TEST(MovementPlanner, NamesComeFromTheEditedProject) {
    auto renamed = plannerTrack(2, {{1, 0}});
    renamed.name = "Dialogue";
    renamed.proToolsName = "PT2";
    // The clip table lacks clip 1: the movement still goes, with an empty clip name.
    const auto movements = MovementPlanner::movements(plannerProject({plannerTrack(1, {{1, 0}})}),
                                                      plannerProject({renamed}, {}));
    // The target is still expected as "PT2": the changed display name "Dialogue" must not show up
    // in the movement.
    EXPECT_EQ(movements, std::vector{plannedMovement({1, 0, 1, 2}, "")});

    // A track whose id changed is another track, even under the same names.
    auto reborn = plannerTrack(1, {{1, 0}});
    reborn.id = plannerTrackID(7);
    auto moved = plannedMovement({1, 0, 1, 1});
    // plannedMovement filled in track 1 as both source and target; only the target id becomes 7,
    // so both sides still read "PT1".
    moved.targetTrackID = reborn.id;
    EXPECT_EQ(
        MovementPlanner::movements(plannerProject({plannerTrack(1, {{1, 0}})}), plannerProject({reborn})),
        std::vector{moved});
}

} // namespace
} // namespace kadro
