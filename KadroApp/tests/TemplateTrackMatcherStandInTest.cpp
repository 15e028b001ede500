// The template track matcher against the stand-in over real gRPC: copies of the template tracks take
// the imported tracks' clips, widths and names; short duplications, refused widths, failed pastes and
// refused renames leave the tracks as imported or say which copy holds the clips.
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Format = standin::StandInTrack::Format;

// This is 2147484648, just above 2147483647, the largest signed 32-bit value. A position cut to 32
// bits on the way would move the clip and show up when the clips are compared.
constexpr std::int64_t past31 = (std::int64_t{1} << 31) + 1000; // beyond a 32-bit selection

class TemplateMatcherOverTheStandIn : public LiveSessionFixture {
protected:
    // A template DX ⊃ {DX Main, Dialog} and a mono MX; imported "Speech A" (mono) and "Score" (stereo).
    void openImported(const std::vector<std::string>& extraMono = {},
                      const std::vector<std::string>& extraStereo = {}) {
        // The order of the addTrack calls is the track order that the tests compare later, with
        // the extra tracks at the end. The numbers given to place are start, length and channels.
        // A clip is listed once per channel, so Score's two stereo clips make four entries, and
        // Line shows as "Line@48000/1".
        openSession([&](standin::StandInSession& s) {
            s.addTrack(folder("DX"));
            s.addTrack(audio("DX Main", "DX"));
            s.addTrack(audio("Dialog", "DX"));
            s.addTrack(audio("MX"));
            s.addTrack(audio("Speech A"));
            auto score = audio("Score");
            score.format = Format::stereo;
            s.addTrack(score);
            place(s, "Speech A", "Line", 48000, 24000, 1);
            place(s, "Score", "Cue 1", 0, 96000, 2);
            place(s, "Score", "Cue 2", past31, 48000, 2);
            for (const auto& name : extraMono) {
                s.addTrack(audio(name));
                place(s, name, name + " clip", 10000, 5000, 1);
            }
            for (const auto& name : extraStereo) {
                auto wide = audio(name);
                wide.format = Format::stereo;
                s.addTrack(wide);
                place(s, name, name + " clip", 0, 48000, 2);
            }
        });
    }
    // A new matcher serves each call, so nothing it might remember passes from one match to the
    // next, even in tests that run several sessions in a loop.
    TemplateTrackMatcher::Outcome match(std::vector<TemplateRouting::Route> routes) {
        TemplateTrackMatcher matcher(*facade, clock);
        return run(matcher.match(std::move(routes)));
    }
    // The pointer leads into the session passed in and is valid only as long as that session
    // lives. Tests keep the session in a local, or use the result within the same expression. A
    // missing name gives null, which some tests expect.
    const standin::StandInTrack* track(const standin::StandInSession& s, const std::string& name) {
        for (const auto& t : s.tracks)
            if (t.name == name) return &t;
        return nullptr;
    }

    // The facade is made once per test, before a session is opened. Tests that open one session
    // after another keep working through this same facade.
    void SetUp() override {
        LiveSessionFixture::SetUp();
        facade = facadeFor();
    }

    std::shared_ptr<LiveProToolsSession> facade;
};

TEST_F(TemplateMatcherOverTheStandIn, ImportedTracksBecomeNamedCopiesOfTheirTemplateTracks) {
    openImported();
    // Taken before the match, because afterwards the name "Score" belongs to the copy. Comparing
    // the two lists shows that the clips arrived at the same positions and on the same channels.
    const auto scoreClips = clipsOn("Score");
    const auto outcome = match({{"Speech A", "DX", 1}, {"Score", "MX", 2}});

    EXPECT_THAT(outcome.moved, ElementsAre("Speech A", "Score"));
    EXPECT_TRUE(outcome.renamed.empty());
    EXPECT_TRUE(outcome.warnings.empty()) << ::testing::PrintToString(outcome.warnings);
    // The copies stand directly after the track they were made from, DX Main and MX, and not at
    // the end where the imported tracks were. The names appear once each, so the emptied originals
    // are gone.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("DX", "DX Main", "Speech A", "Dialog", "MX", "Score"));
    const auto s = session();
    EXPECT_EQ(track(s, "Speech A")->parent, "DX"); // the copy of the folder's member
    EXPECT_EQ(track(s, "Speech A")->format, Format::mono);
    EXPECT_EQ(track(s, "Score")->format, Format::stereo);
    EXPECT_EQ(track(s, "MX")->format, Format::mono);
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    EXPECT_THAT(clipsOn("Score"), ::testing::UnorderedElementsAreArray(scoreClips)); // the one past 2^31 too
    EXPECT_TRUE(clipsOn("DX Main").empty());
    EXPECT_TRUE(clipsOn("MX").empty());
    EXPECT_THAT(log.messages("[Template]", "ptsl"),
                ::testing::IsSupersetOf({"[Template] \"DX\" is a folder: duplicating its member \"DX Main\"",
                                         "[Template] \"Speech A\" \u2190 \"DX\" (via \"DX Main.dup1\")",
                                         "[Template] 2/2 track(s) moved onto template copies"}));
}

TEST_F(TemplateMatcherOverTheStandIn, AllGroupsMoveInOnePassOfTheSession) {
    using FaultKind = standin::StagedFault::Kind;
    // The tracks go in two lanes, each in one cut and one paste: Speech A and Score onto DX Main.dup1
    // and MX.dup2, Speech B and Speech C onto DX Main.dup2 and MX.dup1 (their copies' order).
    const struct {
        // The read counts add up as follows. A run without trouble reads twice. In the failing one
        // the second lane reads after its first paste, after the repeat and after the put-back,
        // which makes 2 + 3 = 5.
        std::string title;
        bool secondPastesFail;
        std::vector<std::string> moved;
        std::size_t reads; // session texts exported
    } cases[] = {
        {"every move lands: one read before, one after that the deletion goes by",
         false,
         {"Speech A", "Speech B", "Speech C", "Score"},
         2},
        {"the second lane's pastes never act: only its move reads again (after each failed paste and its "
         "put-back), and its tracks alone stay as imported",
         true,
         {"Speech A", "Score"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        openImported({"Speech B", "Speech C"});
        const auto readsBefore = requestsOf(ptsl::CId_ExportSessionInfoAsText).size();
        const auto deletionsBefore = requestsOf(ptsl::CId_DeleteTracks).size();
        const auto cutsBefore = requestsOf(ptsl::CId_Cut).size();
        // Paste 1 belongs to the first lane. Pastes 2 and 3 are the second lane's first try and
        // its repeat, so both have to fail before the clips are put back on their own tracks by
        // the paste that follows.
        if (c.secondPastesFail) {
            standIn.host().stage(ptsl::CId_Paste, {.kind = FaultKind::failWithoutActing}, 2);
            standIn.host().stage(ptsl::CId_Paste, {.kind = FaultKind::failWithoutActing}, 3);
        }
        // The routes alternate between the two template tracks on purpose for the order check:
        // moved lists the tracks by group, Speech A and Speech B for DX, then Speech C and Score
        // for MX, and not in route order.
        const auto outcome =
            match({{"Speech A", "DX", 1}, {"Speech C", "MX", 1}, {"Speech B", "DX", 1}, {"Score", "MX", 2}});

        EXPECT_EQ(outcome.moved, c.moved);
        EXPECT_EQ(requestsOf(ptsl::CId_ExportSessionInfoAsText).size() - readsBefore, c.reads);
        EXPECT_EQ(requestsOf(ptsl::CId_Cut).size() - cutsBefore, 2u) << "one cut per lane";
        EXPECT_EQ(requestsOf(ptsl::CId_DeleteTracks).size() - deletionsBefore, 1u)
            << "the emptied tracks at once";
        EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
        EXPECT_THAT(clipsOn("Speech B"), ElementsAre("Speech B clip@10000/1"));
        EXPECT_THAT(clipsOn("Speech C"), ElementsAre("Speech C clip@10000/1"));
        EXPECT_EQ(clipsOn("Score").size(), 4u);
        const auto s = session();
        EXPECT_EQ(track(s, "Speech A")->parent, "DX");
        // A track that stays as imported stands at the top level, so its parent is empty. Speech C
        // cannot show the difference this way: MX has no folder, and its parent is empty whether
        // it moved or not.
        EXPECT_EQ(track(s, "Speech B")->parent, c.secondPastesFail ? "" : "DX");
        EXPECT_EQ(track(s, "Score")->format, Format::stereo);
        EXPECT_EQ(track(s, "Speech C")->parent, "");
        if (c.secondPastesFail) {
            ASSERT_EQ(outcome.warnings.size(), 2u);
            EXPECT_THAT(outcome.warnings[0],
                        ::testing::StartsWith("\"Speech B\" could not be moved onto its template copy ("));
            EXPECT_THAT(outcome.warnings[1],
                        ::testing::StartsWith("\"Speech C\" could not be moved onto its template copy ("));
            EXPECT_EQ(track(s, "DX Main.dup2"), nullptr) << "its empty copy is gone";
            EXPECT_EQ(track(s, "MX.dup1"), nullptr);
        } else {
            EXPECT_TRUE(outcome.warnings.empty()) << ::testing::PrintToString(outcome.warnings);
            EXPECT_THAT(sessionTrackNames(), ElementsAre("DX", "DX Main", "Speech A", "Speech B", "Dialog",
                                                         "MX", "Speech C", "Score"));
        }
    }
}

TEST_F(TemplateMatcherOverTheStandIn, AShortDuplicationLeavesTheWholeGroupAsImported) {
    openImported({"Speech B"});
    // Two copies are asked for and one is made. Both routes lead to DX and form one group with one
    // duplication, so the shortage ends the group as a whole: Speech A is not moved onto the one
    // copy that exists.
    withUI([](auto& ui) { ui.duplicatesLeftOut = 1; });
    const auto outcome = match({{"Speech A", "DX", 1}, {"Speech B", "DX", 1}});

    EXPECT_TRUE(outcome.moved.empty());
    EXPECT_THAT(
        outcome.warnings,
        ElementsAre("Duplicating \"DX Main\" \u00d72 failed (Pro Tools duplicated 1 of 2 tracks; the copies "
                    "it made were removed): [\"Speech A\", \"Speech B\"] left as imported"));
    // The list equals the imported one in names and order, which shows that the single copy was
    // removed again and that the original tracks were not touched.
    EXPECT_THAT(sessionTrackNames(),
                ElementsAre("DX", "DX Main", "Dialog", "MX", "Speech A", "Score", "Speech B"));
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    EXPECT_THAT(clipsOn("Speech B"), ElementsAre("Speech B clip@10000/1"));
}

TEST_F(TemplateMatcherOverTheStandIn, ACopyLeftAtTheOtherWidthIsRemovedAndItsTrackKept) {
    openImported();
    // MX is mono and Score stereo, so its copy has to be widened, and that is what gets refused.
    // Speech A goes onto a mono copy of a mono track, needs no change and is moved regardless.
    withUI([](auto& ui) { ui.widthRefusingTracks = {"MX.dup1"}; });
    const auto outcome = match({{"Speech A", "DX", 1}, {"Score", "MX", 2}});

    EXPECT_THAT(outcome.moved, ElementsAre("Speech A"));
    EXPECT_THAT(outcome.warnings,
                ElementsAre("The copies for [\"Score\"] could not be made stereo: left as imported"));
    EXPECT_THAT(sessionTrackNames(), ElementsAre("DX", "DX Main", "Speech A", "Dialog", "MX", "Score"));
    EXPECT_EQ(clipsOn("Score").size(), 4u);
    EXPECT_EQ(track(session(), "Score")->format, Format::stereo);
}

// The copies of every template track change width in one gesture; a copy left at the other width is
// set aside within its own group.
TEST_F(TemplateMatcherOverTheStandIn, CopiesOfEveryTemplateTrackChangeWidthTogether) {
    // Room is stereo and routed to DX, whose member DX Main is mono, just as Score is stereo and
    // MX mono. Both groups therefore need the same change of width, which makes one shared gesture
    // possible.
    openImported({}, {"Room"});
    withUI([](auto& ui) { ui.widthRefusingTracks = {"MX.dup1"}; });
    const auto outcome = match({{"Room", "DX", 2}, {"Score", "MX", 2}});

    // One duplication per template track, then a single width change for the copies of both. A
    // second "width" here would mean that the groups were widened separately.
    EXPECT_THAT(withUI([](auto& ui) { return ui.performed; }),
                ElementsAre("duplicate", "duplicate", "width"));
    EXPECT_THAT(outcome.moved, ElementsAre("Room"));
    EXPECT_THAT(outcome.warnings,
                ElementsAre("The copies for [\"Score\"] could not be made stereo: left as imported"));
    EXPECT_EQ(track(session(), "Room")->format, Format::stereo);
    EXPECT_EQ(track(session(), "Room")->parent, "DX");
    EXPECT_EQ(clipsOn("Score").size(), 4u);
}

TEST_F(TemplateMatcherOverTheStandIn, APasteIsRepeatedOnlyWhenTheSessionShowsItDidNotAct) {
    using FaultKind = standin::StagedFault::Kind;
    // The matcher sees a failed reply in both cases, so the reply cannot tell whether the clips
    // arrived. The session does: with the clips already on the copy one paste is enough, without
    // them a second one is due.
    const struct {
        std::string title;
        FaultKind fault;
        std::size_t pastes;
    } cases[] = {
        {"acted, then its reply failed: not repeated", FaultKind::actThenFail, 1},
        {"failed without acting: pasted once more", FaultKind::failWithoutActing, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        openImported();
        const auto pastesBefore = requestsOf(ptsl::CId_Paste).size();
        standIn.host().stage(ptsl::CId_Paste, {.kind = c.fault});
        const auto outcome = match({{"Speech A", "DX", 1}});

        EXPECT_THAT(outcome.moved, ElementsAre("Speech A"));
        EXPECT_TRUE(outcome.warnings.empty()) << ::testing::PrintToString(outcome.warnings);
        EXPECT_EQ(requestsOf(ptsl::CId_Paste).size() - pastesBefore, c.pastes);
        EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    }
}

TEST_F(TemplateMatcherOverTheStandIn, PastesThatNeverActPutTheClipsBackAndDropTheCopy) {
    openImported();
    // Both pastes onto the copy fail without acting; the put-back (the third) works.
    standIn.host().stage(ptsl::CId_Paste, {}, 1);
    standIn.host().stage(ptsl::CId_Paste, {}, 2);
    const auto outcome = match({{"Speech A", "DX", 1}});

    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_THAT(outcome.warnings[0],
                ::testing::StartsWith("\"Speech A\" could not be moved onto its template copy ("));
    EXPECT_THAT(outcome.warnings[0], ::testing::EndsWith("): left as imported"));
    EXPECT_THAT(sessionTrackNames(), ElementsAre("DX", "DX Main", "Dialog", "MX", "Speech A", "Score"));
    EXPECT_THAT(clipsOn("Speech A"), ElementsAre("Line@48000/1"));
    // Two failed pastes onto the copy and one that puts the clips back make three. A third try
    // onto the copy would raise the count.
    EXPECT_EQ(requestsOf(ptsl::CId_Paste).size(), 3u);
}

TEST_F(TemplateMatcherOverTheStandIn, ACopyThatKeepsItsNameIsReportedAsTheTracksNewName) {
    openImported();
    standIn.host().stage(ptsl::CId_RenameTargetTrack, {}, 0);
    const auto outcome = match({{"Speech A", "DX", 1}});

    EXPECT_THAT(outcome.moved, ElementsAre("Speech A"));
    // The track still counts as moved, because its clips are on the copy. The map goes from the
    // imported name to the name that now holds the clips, so a caller can go on looking under "DX
    // Main.dup1".
    EXPECT_EQ(outcome.renamed, (std::map<std::string, std::string>{{"Speech A", "DX Main.dup1"}}));
    EXPECT_THAT(
        outcome.warnings,
        ElementsAre(
            "The copy holding \"Speech A\"'s clips could not be renamed: it is still \"DX Main.dup1\""));
    EXPECT_THAT(clipsOn("DX Main.dup1"), ElementsAre("Line@48000/1"));
}

TEST_F(TemplateMatcherOverTheStandIn, AnEmptiedTrackThatStaysLeavesItsClipsOnTheNamedCopy) {
    openImported();
    // The delete request fails, and deletions through the menu are ignored as well. With only one
    // of the two blocked, the emptied track could still disappear by the other way.
    standIn.host().stage(ptsl::CId_DeleteTracks, {}, 0);
    withUI([](auto& ui) { ui.ignoredMenuDeletes = 10; });
    const auto outcome = match({{"Speech A", "DX", 1}});

    EXPECT_THAT(outcome.moved, ElementsAre("Speech A"));
    // The emptied track still bears the name "Speech A", so the copy cannot take it and keeps "DX
    // Main.dup1". The rename itself is not made to fail in this test.
    EXPECT_EQ(outcome.renamed, (std::map<std::string, std::string>{{"Speech A", "DX Main.dup1"}}));
    EXPECT_THAT(outcome.warnings,
                ElementsAre("The emptied \"Speech A\" could not be deleted: its clips are on "
                            "\"DX Main.dup1\", which keeps that name"));
    EXPECT_TRUE(clipsOn("Speech A").empty());
    EXPECT_THAT(clipsOn("DX Main.dup1"), ElementsAre("Line@48000/1"));
}

// Whatever their widths, the tracks routed to one template track land after it in route order, inside
// its folder: a surround track is made where it stands, not ahead of the template track.
TEST_F(TemplateMatcherOverTheStandIn, TracksOfEveryWidthLandAfterTheirTemplateTrackInRouteOrder) {
    // Lookups use at, which throws for a channel count that is not listed. A new case with another
    // width needs an entry here first.
    const std::map<std::int64_t, Format> formats{
        {1, Format::mono}, {2, Format::stereo}, {6, Format::fiveOne}, {8, Format::sevenOne}};
    const struct {
        std::string title;
        std::vector<std::pair<std::string, std::int64_t>> tracks; // route order, channels
    } cases[] = {
        {"a 5.1 between two stereo tracks, then a mono",
         {{"Sfx 1", 2}, {"Sfx 2", 6}, {"Sfx 3", 2}, {"Sfx 4", 1}}},
        {"surround tracks first and last, the template track last in its folder",
         {{"Sfx 1", 6}, {"Sfx 2", 1}, {"Sfx 3", 8}}},
        {"surround tracks only", {{"Sfx 1", 8}, {"Sfx 2", 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        openSession([&](standin::StandInSession& s) {
            s.addTrack(folder("FX"));
            s.addTrack(audio("Other SFX", "FX"));
            s.addTrack(audio("MX"));
            for (const auto& [name, channels] : c.tracks) {
                auto t = audio(name);
                t.format = formats.at(channels);
                s.addTrack(t);
                place(s, name, name + " clip", 48000, 24000, channels);
            }
        });
        std::vector<TemplateRouting::Route> routes;
        // Builds the expected track list along with the routes: the folder, the template track,
        // the routed tracks in route order, then MX. For the first case that is FX, Other SFX, Sfx
        // 1, Sfx 2, Sfx 3, Sfx 4, MX.
        std::vector<std::string> landed{"FX", "Other SFX"};
        for (const auto& [name, channels] : c.tracks) {
            routes.push_back({name, "Other SFX", channels});
            landed.push_back(name);
        }
        landed.push_back("MX");
        const auto outcome = match(routes);

        EXPECT_TRUE(outcome.warnings.empty()) << ::testing::PrintToString(outcome.warnings);
        EXPECT_EQ(sessionTrackNames(), landed);
        const auto s = session();
        for (const auto& [name, channels] : c.tracks) {
            // This has to be an assertion that ends the test, since the next lines dereference the
            // pointer.
            ASSERT_NE(track(s, name), nullptr) << name;
            EXPECT_EQ(track(s, name)->parent, "FX") << name;
            EXPECT_EQ(track(s, name)->format, formats.at(channels)) << name;
            // One clip was placed on each track, and it is listed once per channel: a 5.1 track
            // must show 6 entries and a mono track 1. Fewer would mean that channels were lost on
            // the way.
            EXPECT_EQ(clipsOn(name).size(), static_cast<std::size_t>(channels)) << name;
        }
    }
}

} // namespace
} // namespace kadro::testing
