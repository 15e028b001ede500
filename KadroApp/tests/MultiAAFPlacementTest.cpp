// The placement check of the multi-AAF import: which tracks are probed, when they agree (from time code
// zero or from the session start), the residual a heal may correct, and the heal's refusals.
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"

#include <gmock/gmock.h>

namespace kadro {
namespace {

using Origin = MultiAAFPlacementCheck::Origin;
using Verification = ImportMultiAAFStep::Verification;

// Each track's first clip start as the selection reports it; a track missing here reads no selection.
class MeasuringSession : public testing::ScriptedProToolsSession {
public:
    std::map<std::string, std::int64_t> firstStarts;
    // Makes each read of the selection throw. A track absent from firstStarts is the milder case:
    // its read succeeds but reports no selection.
    bool readsFail = false;
    // Tracks in the order they were selected, repeats included, so a test can check the probing
    // order as well as the choice of tracks.
    std::vector<std::string> selected;
    // Sum of the waits asked for; no time really passes, so a retry schedule can be checked as
    // plain arithmetic.
    std::int64_t settled = 0;

    asio::awaitable<void> selectAllClips(std::string onTrack) override {
        selected.push_back(onTrack);
        // The name is moved from here, so the copy into selected has to come first.
        current_ = std::move(onTrack);
        co_return;
    }
    asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> timelineSelection() override {
        if (readsFail) throw std::runtime_error("no answer");
        const auto found = firstStarts.find(current_);
        if (found == firstStarts.end()) co_return std::nullopt;
        co_return std::pair{found->second, found->second + 48000};
    }
    asio::awaitable<void> settle(std::int64_t milliseconds) override {
        settled += milliseconds;
        co_return;
    }

private:
    std::string current_;
};

// The tolerance of 2004 samples is about 42 ms at 48000 Hz: in the table below an offset of 1000
// passes and one of 4800 does not. The label prints the bare sample number, so messages can be
// compared without time code formatting.
ImportMultiAAFStep::Placement placementOf(std::map<std::string, std::int64_t> targets,
                                          std::optional<std::int64_t> sessionStart = std::nullopt) {
    ImportMultiAAFStep::Placement p;
    p.entryName = "Reel 2/R2.aaf";
    p.targets = std::move(targets);
    p.sessionStart = sessionStart;
    p.sessionStartReal = sessionStart;
    p.tolerance = 2004;
    p.sampleRate = 48000;
    p.label = [](std::int64_t s) { return std::to_string(s); };
    return p;
}

TEST(MultiAAFPlacementTest, ProbesAgreementAndResiduals) {
    constexpr std::int64_t hour = 48000LL * 3600;
    struct Case {
        const char* title;
        std::map<std::string, std::int64_t> targets; // planned starts
        std::map<std::string, std::int64_t> measured;
        std::optional<std::int64_t> sessionStart;
        std::optional<Origin> originBefore, originAfter;
        bool error;
        std::optional<std::int64_t> residual;
        std::vector<std::string> probed;
    };
    // Offsets are measured less planned. Three late tracks give 48000, 48010 and 47995, close
    // enough for one residual of 48000; 48000 and 60000 are too far apart for one. With a session
    // start of one hour, a track planned at hour + 100 and measured at 100 is off by an hour from
    // zero but by nothing from the session start. When neither reading fits and no origin is
    // known, the offset is ambiguous, so there is an error without a residual; a session start of
    // 0 avoids this because both readings coincide.
    const std::vector<Case> cases{
        {"nothing to check", {}, {}, {}, {}, {}, false, {}, {}},
        {"three agree: the first sets the origin",
         {{"A", 100}, {"B", 200}, {"C", 300}},
         {{"A", 1100}, {"B", 200}, {"C", 300}},
         {},
         {},
         Origin::absolute,
         false,
         {},
         {"A", "B", "C"}},
        {"five tracks: the three earliest, ties by name",
         {{"E", 1}, {"D", 1}, {"C", 5}, {"B", 9}, {"A", 9}},
         {{"E", 1}, {"D", 1}, {"C", 5}},
         {},
         {},
         Origin::absolute,
         false,
         {},
         {"D", "E", "C"}},
        {"one track late by 4800", {{"A", 0}}, {{"A", 4800}}, {}, {}, {}, true, 4800, {"A"}},
        {"three late by about a second",
         {{"A", 0}, {"B", 10}, {"C", 20}},
         {{"A", 48000}, {"B", 48020}, {"C", 48015}},
         0,
         {},
         {},
         true,
         48000,
         {}},
        {"offsets too far apart",
         {{"A", 0}, {"B", 10}},
         {{"A", 48000}, {"B", 60010}},
         {},
         {},
         {},
         true,
         {},
         {}},
        {"one of three off",
         {{"A", 0}, {"B", 10}, {"C", 20}},
         {{"A", 0}, {"B", 10}, {"C", 480020}},
         {},
         {},
         Origin::absolute,
         true,
         {},
         {}},
        {"a day off", {{"A", 0}}, {{"A", 48000LL * 86400}}, {}, {}, {}, true, {}, {}},
        {"counted from the session start",
         {{"A", hour + 100}},
         {{"A", 100}},
         hour,
         {},
         Origin::sessionRelative,
         false,
         {},
         {}},
        {"no origin, a session start, all off",
         {{"A", hour}},
         {{"A", hour + 48000}},
         hour,
         {},
         {},
         true,
         {},
         {}},
        {"the origin found earlier picks the session-start offsets",
         {{"A", hour}},
         {{"A", 48000}},
         hour,
         Origin::sessionRelative,
         Origin::sessionRelative,
         true,
         48000,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MeasuringSession session;
        session.firstStarts = c.measured;
        auto origin = c.originBefore;
        testing::TestLoop loop;
        // verify both reads and updates origin: agreement sets it, while a failed check without
        // agreement leaves it as it was, so a later entry can rely on what an earlier one found.
        const auto result =
            loop.await(ImportMultiAAFStep::verify(placementOf(c.targets, c.sessionStart), origin, session));
        EXPECT_EQ(result.error.has_value(), c.error) << result.error.value_or("");
        EXPECT_EQ(result.residual, c.residual);
        EXPECT_EQ(origin, c.originAfter);
        // An empty probed list means the row does not check the probing, except where there are no
        // targets: then no track may be selected at all.
        if (!c.probed.empty() || c.targets.empty()) {
            EXPECT_EQ(session.selected, c.probed);
        }
    }
}

// The mismatch text gives the full entry name and the offset in seconds, 4800 / 48000 = 0.10. When
// nothing could be measured, the message has only the file name, R2.aaf.
TEST(MultiAAFPlacementTest, MessagesOfAMismatchAndOfNothingMeasured) {
    MeasuringSession session;
    session.firstStarts = {{"A", 4800}};
    std::optional<Origin> origin;
    testing::TestLoop loop;
    auto result = loop.await(ImportMultiAAFStep::verify(placementOf({{"A", 0}}), origin, session));
    EXPECT_EQ(
        result.error,
        "\"Reel 2/R2.aaf\" imported at the wrong position on \"A\": expected 0, measured ~4800 (off by "
        "0.10s). Check the Pro Tools session start, frame rate and drop-frame setting, then try again.");

    // A read that throws counts as a failed attempt, so verify ends with a message instead of
    // letting the exception out.
    session.readsFail = true;
    result = loop.await(ImportMultiAAFStep::verify(placementOf({{"A", 0}, {"B", 5}}), origin, session));
    EXPECT_EQ(result, (Verification{MultiAAFPlacementCheck::noTracksMessage("R2.aaf"), std::nullopt}));
    // Each track costs three waits of 50 and two pauses of 400, 950 in all. The last 50 is from
    // the first verify on this same session, whose read succeeded at once: 2 * 950 + 50 = 1950.
    EXPECT_EQ(session.settled, 2 * (3 * 50 + 2 * 400) + 50); // three attempts per track, 400 ms apart
}

// Two reasons to refuse: taking the residual of 2000 off would put B at 1000 - 2000 = -1000,
// before zero, or no start can be read. A alone could move, from 5000 to 3000, yet it stays too,
// since both tracks are measured before anything is cut. They are read as A, B although given as
// B, A.
TEST(MultiAAFPlacementTest, HealRefusesBeforeMovingAnything) {
    struct Case {
        std::map<std::string, std::int64_t> firstStarts;
        std::int64_t residual;
    };
    for (const auto& c : {Case{{{"A", 5000}, {"B", 1000}}, 2000}, Case{{}, 2000}}) {
        MeasuringSession session; // any cut or paste would fail as unscripted
        session.firstStarts = c.firstStarts;
        testing::TestLoop loop;
        const auto healing = loop.await(ImportMultiAAFStep::heal({"B", "A"}, c.residual, session));
        EXPECT_FALSE(healing.healed);
        EXPECT_EQ(session.selected, (std::vector<std::string>{"A", "B"}));
    }
}

} // namespace
} // namespace kadro
