// Keeping what a cut-off job left, over a session model: a clip spotted onto its planned track whose old
// place was never cut lies on two tracks and stays only on the planned one; a template copy that holds a
// track's moved clips takes that track's name. The journaling session notes spots, cuts and transfers.
#include "KadroApp/Pipeline/CutJobCleanup.h"
#include "KadroApp/Pipeline/JournalingSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <map>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;

// A session whose tracks and clips live in the stand-in's model, edited as the host edits them.
class ModelSession : public ScriptedProToolsSession {
public:
    standin::StandInSession model;

    ModelSession() {
        model.name = "Reel";
        onCurrentSession = [] { return std::optional(ProToolsSessionIdentity{"Reel", ""}); };
        onTrackNames = [this] {
            std::vector<std::string> names;
            for (const auto& t : model.tracks) names.push_back(t.name);
            return names;
        };
    }
    void track(const std::string& name) { model.addTrack(standin::StandInTrack{.name = name}); }
    void clip(const std::string& name, const std::string& on, std::int64_t at, std::int64_t length = 24000) {
        model.clips.push_back({name, "/Audio/" + name + ".wav", on, at, 0, length});
    }
    // Clip name -> the tracks it lies on.
    std::map<std::string, std::vector<std::string>> placed() const {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& c : model.clips) out[c.name].push_back(c.track);
        return out;
    }

    asio::awaitable<std::string> sessionReport() override {
        standin::SessionInfoTextWriter::Options options;
        options.times = standin::SessionInfoTextWriter::TimeFormat::samples;
        co_return standin::SessionInfoTextWriter::write(model, options);
    }
    asio::awaitable<void> setTimelineSelection(std::int64_t start, std::int64_t end) override {
        model.setTimelineSelection(start, end, true);
        co_return;
    }
    asio::awaitable<void> selectTracks(std::vector<std::string> names) override {
        model.selectTracks(names, standin::StandInSession::SelectionMode::replace);
        co_return;
    }
    asio::awaitable<void> cut() override {
        calls.push_back("cut");
        model.cut();
        co_return;
    }
    asio::awaitable<void> paste() override {
        model.paste();
        co_return;
    }
    asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t at) override {
        calls.push_back("spotClip(" + id + ")");
        for (auto copy : model.clips)
            if (copy.clipId == id) {
                copy.track = onTrack;
                copy.start = at;
                model.clips.push_back(copy);
                break;
            }
        co_return;
    }
    asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) override {
        calls.push_back("deleteTracks(" + named.front() + ")");
        model.deleteTracks(named);
        co_return std::vector<std::string>{};
    }
    asio::awaitable<void> renameTrack(std::string current, std::string to) override {
        calls.push_back("renameTrack(" + current + ", " + to + ")");
        model.renameTrack(current, to);
        co_return;
    }
};

JobJournal journalOf(std::vector<std::string> made) {
    JobJournal journal;
    journal.jobID = Uuid::random();
    journal.session = {"Reel", ""};
    journal.tracksAtStart = std::vector<std::string>{"Mine"};
    journal.userNames = {"Mine"};
    journal.beginStep("Applying movements", 3);
    journal.made = std::move(made);
    return journal;
}

TEST(CutJobKeep, AClipOnTwoTracksIsNamedAndStaysOnlyWhereThePlanPutIt) {
    ModelSession session;
    for (const auto* name : {"Mine", "Dialog", "Sync Dialogue 1"}) session.track(name);
    session.clip("line", "Dialog", 48000);
    session.clip("line", "Sync Dialogue 1", 48000);
    session.clip("breath", "Dialog", 0);
    session.clip("mine", "Mine", 48000);
    auto journal = journalOf({"Dialog", "Sync Dialogue 1"});
    journal.noteSpot({"7", "Sync Dialogue 1", 48000});
    TestLoop loop;

    const auto seen = loop.await(CutJobCleanup::look(session, journal));
    EXPECT_THAT(seen.doubled, ElementsAre(PanelCutJobReply::Doubled{"line", "Sync Dialogue 1", "Dialog", 48000, 72000}));

    const auto kept = loop.await(CutJobCleanup::keep(session, journal));
    EXPECT_TRUE(kept.settled);
    EXPECT_TRUE(kept.doubled.empty());
    const auto placed = session.placed();
    EXPECT_THAT(placed.at("line"), ElementsAre("Sync Dialogue 1"));
    EXPECT_THAT(placed.at("breath"), ElementsAre("Dialog"));
    EXPECT_THAT(placed.at("mine"), ElementsAre("Mine"));
}

// The routing cut off after the clips moved onto the copy: the emptied track goes (or is gone already) and
// the copy takes its name; a track that still holds clips leaves its copy as it is.
TEST(CutJobKeep, ATemplateCopyHoldingATracksClipsTakesItsName) {
    struct Case {
        const char* label;
        bool originalThere;
        bool originalHoldsClips;
        std::vector<std::string> tracksAfter;
    };
    for (const auto& c : {Case{"emptied", true, false, {"Mine", "Sfx 1"}}, Case{"deleted", false, false, {"Mine", "Sfx 1"}},
                          Case{"still full", true, true, {"Mine", "SFX.dup1", "Sfx 1"}}}) {
        SCOPED_TRACE(c.label);
        ModelSession session;
        session.track("Mine");
        if (c.originalThere) session.track("Sfx 1");
        session.track("SFX.dup1");
        session.clip("door", "SFX.dup1", 0);
        if (c.originalHoldsClips) session.clip("knock", "Sfx 1", 0);
        auto journal = journalOf({"Sfx 1", "SFX.dup1"});
        // One cut and paste of two tracks, each onto its own copy.
        journal.noteTransfer({"Dialog", "Sfx 1"}, {"DX.dup1", "SFX.dup1"});
        TestLoop loop;
        const auto seen = loop.await(CutJobCleanup::look(session, journal));
        EXPECT_EQ(seen.copies.size(), c.originalHoldsClips ? 0u : 1u);
        const auto kept = loop.await(CutJobCleanup::keep(session, journal));
        EXPECT_TRUE(kept.settled);
        std::vector<std::string> names;
        for (const auto& t : session.model.tracks) names.push_back(t.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.tracksAfter);
        EXPECT_EQ(session.placed().at("door"), std::vector<std::string>{c.originalHoldsClips ? "SFX.dup1" : "Sfx 1"});
    }
}

// Spots are noted before the call and settled by a cut over where they landed; a paste after a cut notes
// which tracks the clips went between.
TEST(CutJobKeep, TheJournalNotesASpotUntilItsCutAndEachTransfer) {
    ScratchFolder folder;
    JobJournalFile file(journalOf({}), folder.path());
    ModelSession inner;
    for (const auto* name : {"Mine", "Dialog", "Sync Dialogue 1", "SFX.dup1"}) inner.track(name);
    inner.model.clips.push_back({"line", "/Audio/line.wav", "Dialog", 48000, 0, 24000, "7"});
    inner.clip("breath", "Dialog", 0, 1000);
    JournalingSession session(inner, file);
    TestLoop loop;

    loop.await(session.spotClip("7", "Sync Dialogue 1", 48000));
    EXPECT_THAT(file.journal().spots, ElementsAre(JobJournal::Spot{"7", "Sync Dialogue 1", 48000}));
    loop.await(session.setTimelineSelection(0, 1000));
    loop.await(session.selectTracks({"Dialog"}));
    loop.await(session.cut());
    EXPECT_EQ(file.journal().spots.size(), 1u) << "a cut elsewhere settles no spot";
    loop.await(session.setTimelineSelection(40000, 72000));
    loop.await(session.cut());
    EXPECT_TRUE(file.journal().spots.empty());
    loop.await(session.selectTracks({"SFX.dup1"}));
    loop.await(session.paste());
    EXPECT_THAT(file.journal().transfers,
                ElementsAre(JobJournal::Transfer{{"Dialog"}, {"SFX.dup1"}}));
}

} // namespace
} // namespace kadro::testing
