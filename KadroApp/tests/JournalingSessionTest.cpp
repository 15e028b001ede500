// The journaling session's notes of the tracks a job makes: noted before the call, taken back when it fails.
#include "KadroApp/Pipeline/JournalingSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace kadro::testing
