// Movement validation against the session clip index: the voted offset, which event a movement claims,
// the search radius, short ranges widened over fades, fades at the range start and the reasons given.
#include "KadroApp/Pipeline/Movements/MovementValidation.h"
#include "KadroApp/tests/MovementFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using movementtest::crossFade;
using movementtest::Events;
using movementtest::fade;
using movementtest::movement;
using movementtest::sessionText;

using ClipDurations = std::unordered_map<EntityID<Clip>, std::int64_t>;

// An offset is the session start minus the movement's start, and the most frequent one wins. With
// two votes each for +100 and -50, the order of the movements decides.
TEST(MovementValidation, VotedOffsetTiesGoToTheFirstDifferenceSeen) {
    const auto index = SessionClipIndex(
        sessionText({{"A", {{"P", 1100, 2000}, {"Q", 2100, 3000}, {"R", 2950, 4000}, {"S", 3950, 5000}}}}));
    // All movements made here share clip id 1; they differ in name and start only.
    auto at = [](const char* name, std::int64_t start) { return movement(1, name, start, "A", "B"); };
    // Differences +100, +100, -50, -50 and then -50, +100, +100, -50.
    EXPECT_EQ(
        MovementValidation::votedOffset({at("P", 1000), at("Q", 2000), at("R", 3000), at("S", 4000)}, index),
        100);
    EXPECT_EQ(
        MovementValidation::votedOffset({at("R", 3000), at("P", 1000), at("Q", 2000), at("S", 4000)}, index),
        -50);
    // One found clip decides alone; none found gives none.
    EXPECT_EQ(MovementValidation::votedOffset({at("X", 0), at("S", 5000)}, index), -1050);
    // "P" exists on track "A", but this movement names track "Z", so it casts no vote.
    EXPECT_EQ(MovementValidation::votedOffset({at("X", 0), movement(2, "P", 0, "Z", "B")}, index),
              std::nullopt);
    EXPECT_EQ(MovementValidation::votedOffset({}, index), std::nullopt);
}

// Folds both possible results into one comparable value, so that a table row can state either an
// accepted range or a refusal.
struct ValidationOutcome {
    std::optional<std::pair<std::int64_t, std::int64_t>> range; // none: refused
    std::string reasonOrMatchedName; // the reason, or the matched name ("" for none)
    bool operator==(const ValidationOutcome&) const = default;
};

// Lets gtest print readable values on a mismatch. The range is written half-open, and a refusal
// shows its reason alone.
std::ostream& operator<<(std::ostream& os, const ValidationOutcome& o) {
    if (o.range) os << "[" << o.range->first << ", " << o.range->second << ") ";
    return os << "\"" << o.reasonOrMatchedName << "\"";
}

ValidationOutcome acceptedRange(std::int64_t start, std::int64_t end, std::string matched = "") {
    return {std::pair{start, end}, std::move(matched)};
}
ValidationOutcome refusedWith(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// Validates the one movement of clip "Gone" (id 9) expected at 10000 on track A, bound for B.
ValidationOutcome validateSingle(const Events& events, std::optional<std::int64_t> length = std::nullopt,
                                 const char* name = "Gone") {
    // The session has rows on "A" only; "B" is known just from the track list passed to
    // validate().
    const auto index = SessionClipIndex(sessionText({{"A", events}}));
    const auto m = movement(9, name, 10000, "A", "B");
    ClipDurations durations;
    // A missing entry means that the length is unknown, which is a different input from a stored
    // 0.
    if (length) durations[m.clipID] = *length;
    const auto result = MovementValidation::validate({m}, index, {"A", "B"}, 0, durations);
    if (!result.skipped.empty()) return refusedWith(result.skipped.front().second);
    // With one movement the result is in one list or the other; `at` throws if both are empty, so
    // the test fails instead of reading past the end.
    const auto& v = result.valid.at(0);
    // No entry becomes "", as when the range was computed from the clip's length and not taken
    // from an event.
    auto matched = result.matchedNames.find(m.clipID);
    return acceptedRange(v.start, v.end, matched == result.matchedNames.end() ? "" : matched->second);
}

// The movement is expected at 10000, and events count up to 4800 samples away: 14800 is found,
// 14801 is not. A name match inside that radius beats a nearer event with another name. Without a
// match the known length gives the range: 10000 + 28000 = 38000 may touch an event starting there,
// but one starting at 37999 blocks it. Ranges of up to 1920 samples are too short, unless a fade
// in front gives room; a real clip touching that fade takes the room away.
TEST(MovementValidation, SourceRanges) {
    const struct {
        const char* label;
        Events events;
        std::optional<std::int64_t> length;
        ValidationOutcome outcome;
    } cases[] = {
        {"by name", {{"Gone-2", 9000, 12000}}, {}, acceptedRange(9000, 12000, "Gone-2")},
        {"by position, 4800 away", {{"Other", 14800, 20000}}, {}, acceptedRange(14800, 20000, "Other")},
        {"by position, 4801 away",
         {{"Other", 14801, 20000}},
         {},
         refusedWith("clip \"Gone\" not found and its length is unknown")},
        {"by position, the nearer event",
         {{"Far", 6000, 9000}, {"Near", 11000, 13000}},
         {},
         acceptedRange(11000, 13000, "Near")},
        {"by position, a tie goes to the first event in row order",
         {{"M", 11000, 13000}, {"L", 9000, 12000}},
         {},
         acceptedRange(11000, 13000, "M")},
        {"by name, but 4801 away: found by position instead",
         {{"Gone", 14801, 20000}, {"Other", 12000, 15000}},
         {},
         acceptedRange(12000, 15000, "Other")},
        {"by name, 4800 away",
         {{"Gone", 14800, 20000}, {"Other", 12000, 15000}},
         {},
         acceptedRange(14800, 20000, "Gone")},
        {"length fallback", {{"Other", 58000, 60000}}, 48000, acceptedRange(10000, 58000)},
        {"length fallback over an event",
         {{"Other", 37999, 40000}},
         28000,
         refusedWith("clip \"Gone\" not found and its length is unknown")},
        {"length fallback ending where an event starts",
         {{"Other", 38000, 40000}},
         28000,
         acceptedRange(10000, 38000)},
        {"length fallback with length 0",
         {},
         0,
         refusedWith("clip \"Gone\" not found and its length is unknown")},
        {"exactly 1920 samples", {{"Gone", 10000, 11920}}, {}, refusedWith("too short to select")},
        {"1921 samples", {{"Gone", 10000, 11921}}, {}, acceptedRange(10000, 11921, "Gone")},
        {"1920 samples after a fade",
         {fade(9900, 10000), {"Gone", 10000, 11920}},
         {},
         acceptedRange(10000, 11920)},
        {"1920 samples after a fade that follows a real clip",
         {{"Before", 5000, 9900}, fade(9900, 10000), {"Gone", 10000, 11920}},
         {},
         refusedWith("too short to select")},
        {"only fades after a fade at the start",
         {fade(10000, 13000), fade(13000, 13500), {"Short", 13500, 15420}},
         {},
         refusedWith("only a fade at this position")},
        {"a clip sharing its start with a cross fade keeps its own range",
         {{"Before", 5000, 10000}, crossFade(10000, 10500), {"Gone", 10000, 20000}, {"Later", 30000, 40000}},
         {},
         acceptedRange(10000, 20000, "Gone")},
        {"a long clip after the fade",
         {fade(10000, 13000), {"Short", 13000, 14920}, {"Long", 16000, 17921}},
         {},
         acceptedRange(10000, 17921, "(fade in)")},
    };
    // Every case gets a fresh index and empty claims, so the rows of the table do not influence
    // each other.
    for (const auto& c : cases)
        EXPECT_EQ(validateSingle(c.events, c.length), c.outcome) << c.label;
}

// Fixes the order of the checks, since a movement with several problems reports only the first:
// source track, then target track, then the clip.
TEST(MovementValidation, ChecksAndReasonsInOrder) {
    // Track "A" has no events, yet the second movement is refused for its target, so the target is
    // checked before the clip is looked up.
    const auto index = SessionClipIndex(sessionText({{"Music (Stereo)", {{"Cue", 0, 48000}}}, {"A", {}}}));
    const std::vector movements{
        movement(1, "Cue", 0, "Nope", "Gone"), // source and target missing: the source reason only
        movement(2, "Cue", 0, "A", "Gone"),    //
        movement(3, "Cue", 0, "Music", "A"),   // the alias names the track
        movement(4, "Cue", 0, "Music", "A"),   // the event is claimed: nothing else is near
    };
    const auto result = MovementValidation::validate(movements, index, {"A", "Music (Stereo)"}, 0, {});
    ASSERT_EQ(result.valid.size(), 1u);
    // The accepted movement comes back unchanged: it still says "Music", although the rows were
    // found under "Music (Stereo)".
    EXPECT_EQ(result.valid[0], (MovementBatches::ValidatedMovement{movements[2], 0, 48000}));
    const std::vector<std::pair<ClipMovement, std::string>> skipped{
        {movements[0], "source track \"Nope\" is not in the session"},
        {movements[1], "target track \"Gone\" does not exist"},
        {movements[3], "clip \"Cue\" not found and its length is unknown"},
    };
    // Skipped movements keep their input order, with the accepted third one left out.
    EXPECT_EQ(result.skipped, skipped);
}

// An event can serve one movement only. The second movement is expected at 1200, just 200 samples
// from the claimed "Door", while the other instance is 48800 away and out of reach.
TEST(MovementValidation, ClaimedEventsAndSameNamedInstances) {
    const auto index = SessionClipIndex(sessionText({{"A", {{"Door", 1000, 5000}, {"Door", 50000, 54000}}}}));
    const auto first = movement(1, "Door", 1000, "A", "B");
    // With the length of 4000 its range would be 1200 to 5200, which cuts into the claimed 1000 to
    // 5000, so the fallback is refused as well.
    const auto second = movement(2, "Door", 1200, "A", "B");
    // The far instance is no candidate, and the known length would cut the claimed clip.
    for (auto length : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{4000}}) {
        ClipDurations durations;
        if (length) durations[second.clipID] = *length;
        const auto result = MovementValidation::validate({first, second}, index, {"A", "B"}, 0, durations);
        ASSERT_EQ(result.valid.size(), 1u);
        EXPECT_EQ(result.valid[0].start, 1000);
        ASSERT_EQ(result.skipped.size(), 1u);
        EXPECT_EQ(result.skipped[0].first, second);
    }
    // Expected near 50000 through the caller's position, the second takes the other instance.
    const auto result =
        MovementValidation::validate({first, second}, index, {"A", "B"}, 0, {}, [&](const ClipMovement& m) {
            // Replaces the position only for the second movement: 49000 is 1000 samples from the
            // event at 50000 and so within reach. The first keeps its own start.
            return m.clipID == second.clipID ? std::int64_t{49000} : m.startSample;
        });
    ASSERT_EQ(result.valid.size(), 2u);
    EXPECT_EQ(result.valid[1].start, 50000);
    // A refused movement claims nothing: the next one may still take the event.
    const auto afterRefusal = MovementValidation::validate({movement(3, "Door", 1000, "A", "Gone"), first},
                                                           index, {"A", "B"}, 0, {});
    ASSERT_EQ(afterRefusal.valid.size(), 1u);
    EXPECT_EQ(afterRefusal.valid[0].start, 1000);
}

// Two source tracks merged onto one target: a clip landing over one already bound there from the other
// track is refused with the reason, so pasting never overwrites it; touching ranges and clips of the
// same source track are no clash.
TEST(MovementValidation, OverlappingClipsOfTwoMergedSourceTracksAreNotBothPasted) {
    // On the shared target "Lav take" (3000 to 7000) would cover parts of both "Take" and "Next".
    // "Late" starts at 9000, exactly where "Next" ends, and is accepted.
    const auto index = SessionClipIndex(sessionText({{"Boom", {{"Take", 1000, 5000}, {"Next", 5000, 9000}}},
                                                     {"Lav", {{"Lav take", 3000, 7000}, {"Late", 9000, 12000}}}}));
    // The order matters: the "Boom" clips come first and hold their place, so the later "Lav" clip
    // is the one refused. Both sources carry the same track id in these fixtures, so only the
    // names can tell them apart.
    const std::vector movements{
        movement(1, "Take", 1000, "Boom", "DX"),
        movement(2, "Next", 5000, "Boom", "DX"),
        movement(3, "Lav take", 3000, "Lav", "DX"),
        movement(4, "Late", 9000, "Lav", "DX"),
    };
    const auto result = MovementValidation::validate(movements, index, {"Boom", "Lav", "DX"}, 0, {});
    std::vector<std::int64_t> starts;
    for (const auto& v : result.valid)
        starts.push_back(v.start);
    EXPECT_EQ(starts, (std::vector<std::int64_t>{1000, 5000, 9000}));
    const std::vector<std::pair<ClipMovement, std::string>> skipped{
        {movements[2], "overlaps \"Take\" from \"Boom\" on \"DX\""}};
    // The reason names a single clash, "Take", although "Next" overlaps as well.
    EXPECT_EQ(result.skipped, skipped);
}

// The offset is added to a movement's start before the search: 0 + 96000 finds "Take-1" and 100000
// + 96000 finds "Take-2".
TEST(MovementValidation, OffsetAndTheLaterMatchOfAClipId) {
    const auto index =
        SessionClipIndex(sessionText({{"A", {{"Take-1", 96000, 100000}, {"Take-2", 196000, 200000}}}}));
    auto first = movement(1, "Take-1", 0, "A", "B");
    auto again = movement(1, "Take-2", 100000, "A", "B"); // the same clip id placed twice
    const auto result = MovementValidation::validate({first, again}, index, {"A", "B"}, 96000, {});
    ASSERT_EQ(result.valid.size(), 2u);
    EXPECT_EQ(result.valid[0].start, 96000);
    EXPECT_EQ(result.valid[1].start, 196000);
    // Names are kept per clip id, not per movement, so two accepted placements of one clip share
    // an entry and the later match replaces "Take-1".
    EXPECT_EQ(result.matchedNames.size(), 1u);
    EXPECT_EQ(result.matchedNames.at(first.clipID), "Take-2");
}

} // namespace
} // namespace kadro
