/*
 * Pins down the JSON form, equality and hashing of two multi-AAF records: a staging track with the
 * action planned for it, and the consolidation of one track onto another. Each record is encoded,
 * compared with literal JSON and decoded back, so a renamed key or a lost member shows up on
 * either side. The action gets closer checks, because its kind is told by which key is present and
 * not by a value.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFStagingTrack.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFTrackConsolidation.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kadro {
namespace {

using Action = MultiAAFStagingTrack::Action;

// Each action is an object with a single key whose value is itself an object, empty when there is
// nothing to carry. The key for remove() is "delete", not the name of the function.
TEST(MultiAAFStagingTrack, CodesEachActionAsOneKeyedMember) {
    struct Case {
        Action action;
        const char* json;
    };
    for (const auto& c :
         {Case{Action::move("DX"), R"({"move": {"to": "DX"}})"}, Case{Action::remove(), R"({"delete": {}})"},
          Case{Action::keep(), R"({"keep": {}})"}}) {
        const MultiAAFStagingTrack track{"Dial.1", 2, c.action};
        const Json j = encode(track);
        EXPECT_EQ(j, Json({{"name", "Dial.1"}, {"entryIndex", 2}, {"action", Json::parse(c.json)}}));
        EXPECT_EQ(decode<MultiAAFStagingTrack>(j), track);
    }
    testing::expectEachKeyRequired<MultiAAFStagingTrack>(encode(MultiAAFStagingTrack{"A", 0, Action::keep()}),
                                                         {"name", "entryIndex", "action"});
}

// Only known keys are counted: "archive" alone counts as none and "move" with "keep" as two, and
// both fail, while "delete" beside "extra" counts as one and decodes. What stands inside "delete"
// or "keep" is ignored.
TEST(MultiAAFStagingTrack, ActionNeedsExactlyOneKnownMember) {
    struct Case {
        const char* json;
        std::optional<Action> decoded; // none: "Invalid number of keys found, expected one."
    };
    for (const auto& c : {Case{R"({"move": {"to": "A"}, "keep": {}})", std::nullopt},
                          Case{R"({"archive": {}})", std::nullopt}, Case{R"({})", std::nullopt},
                          Case{R"({"delete": {"x": 1}, "extra": 3})", Action::remove()},
                          Case{R"({"keep": {"to": "A"}})", Action::keep()}}) {
        SCOPED_TRACE(c.json);
        if (c.decoded) {
            EXPECT_EQ(decode<Action>(Json::parse(c.json)), *c.decoded);
            continue;
        }
        try {
            decode<Action>(Json::parse(c.json));
            // Reached only when decode returns normally, so a wrongly accepted input fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.problem(), "Invalid number of keys found, expected one.");
        }
    }
    // Once "move" is chosen its target is required, and the error gives the nested path for a
    // missing value as well as for one of the wrong type.
    testing::expectDecodingFailure<Action>(Json::parse(R"({"move": {}})"), "move.to");
    testing::expectDecodingFailure<Action>(Json::parse(R"({"move": {"to": 3}})"), "move.to");
}

TEST(MultiAAFStagingTrack, EqualityAndHashCoverTheMoveTarget) {
    std::unordered_set<MultiAAFStagingTrack> set{{"A", 0, Action::move("DX")},
                                                 {"A", 0, Action::move("FX")},
                                                 {"A", 0, Action::move("DX")},
                                                 {"A", 0, Action::remove()}};
    // Four records go in and three remain: the repeated move to DX collapses, while DX, FX and
    // remove() stay apart.
    EXPECT_EQ(set.size(), 3u);
    // Neither of these has a target, so the kind itself must take part in the comparison.
    EXPECT_NE(Action::remove(), Action::keep());
}

TEST(MultiAAFTrackConsolidation, CodesAndRequiresEveryMember) {
    const MultiAAFTrackConsolidation c{"Dial", "Dial.2", "DX"};
    const Json j = encode(c);
    EXPECT_EQ(j, Json::parse(R"({"originalTrackName": "Dial", "fromTrack": "Dial.2", "toTrack": "DX"})"));
    EXPECT_EQ(decode<MultiAAFTrackConsolidation>(j), c);
    testing::expectEachKeyRequired<MultiAAFTrackConsolidation>(j,
                                                               {"originalTrackName", "fromTrack", "toTrack"});
    EXPECT_EQ((std::unordered_set<MultiAAFTrackConsolidation>{c, c}).size(), 1u);
}

} // namespace
} // namespace kadro
