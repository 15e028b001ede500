// The journaling session's notes of the tracks a job makes: noted before the call, taken back when it
// fails; and the job's hold before its gestures.
#include "KadroApp/Pipeline/JournalingSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <gmock/gmock.h>

#include <chrono>

namespace kadro::testing {
namespace {

// Makes a track before or after another; the track named "Refused" fails, as Pro Tools refuses it.
class MakingSession : public ScriptedProToolsSession {
public:
    std::vector<std::string> seenNoted; // the journal's made tracks as each call began
    std::function<std::vector<std::string>()> noted;

    asio::awaitable<void> createTrack(std::string named, std::int64_t, std::optional<std::string>) override {
        return made(std::move(named));
    }
    asio::awaitable<void> createTrackAfter(std::string named, std::int64_t, std::string) override {
        return made(std::move(named));
    }

private:
    asio::awaitable<void> made(std::string named) {
        const auto now = noted();
        seenNoted.insert(seenNoted.end(), now.begin(), now.end());
        if (named == "Refused") throw std::runtime_error("refused");
        co_return;
    }
};

TEST(JournalingSession, ATrackMadeBeforeOrAfterAnotherIsNotedFirstAndTakenBackWhenRefused) {
    for (const bool after : {false, true}) {
        SCOPED_TRACE(after ? "after a track" : "before a track");
        ScratchFolder folder;
        JobJournal journal;
        journal.jobID = Uuid::random();
        journal.beginStep("MatchTemplate", 1);
        JobJournalFile file(journal, folder.path());
        MakingSession inner;
        inner.noted = [&] { return file.journal().made; };
        JournalingSession session(inner, file);
        TestLoop loop;
        const auto make = [&](const std::string& name) {
            return after ? session.createTrackAfter(name, 6, "Other SFX")
                         : session.createTrack(name, 6, std::string("Other SFX"));
        };

        loop.await(make("Sfx 5 (template)"));
        EXPECT_THROW(loop.await(make("Refused")), std::runtime_error);
        EXPECT_THAT(inner.seenNoted, ::testing::ElementsAre("Sfx 5 (template)", "Sfx 5 (template)", "Refused"));
        EXPECT_THAT(file.journal().made, ::testing::ElementsAre("Sfx 5 (template)"));
    }
}

// A clipboard move: cut, select, paste, each call counted.
class MovingSession : public ScriptedProToolsSession {
public:
    std::vector<std::string> calls;
    asio::awaitable<void> cut() override { return call("cut"); }
    asio::awaitable<void> paste() override { return call("paste"); }
    asio::awaitable<void> selectTracks(std::vector<std::string>) override { return call("select"); }

private:
    asio::awaitable<void> call(std::string name) {
        calls.push_back(std::move(name));
        co_return;
    }
};

// Held, the session starts no gesture but the paste of clips already cut: they never wait on the
// clipboard while the user decides.
TEST(JournalingSession, AHeldJobStartsNoGestureButThePasteOfWhatItCut) {
    ScratchFolder folder;
    JobJournal journal;
    journal.jobID = Uuid::random();
    JobJournalFile file(journal, folder.path());
    MovingSession inner;
    JournalingSession session(inner, file);
    JobHold hold(ContinuousClock::shared());
    session.holdWith(hold);
    TestLoop loop;

    loop.await(session.cut());
    hold.set(true);
    loop.await(session.paste());
    auto selecting = asio::co_spawn(loop.context(), session.selectTracks({"DX"}), asio::use_future);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    loop.runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_THAT(inner.calls, ::testing::ElementsAre("cut", "paste")) << "a gesture started while held";
    hold.set(false);
    loop.runUntil([&] { return inner.calls.size() == 3; });
    selecting.get();
}

} // namespace
} // namespace kadro::testing
