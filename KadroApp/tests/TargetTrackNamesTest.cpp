// Names for the tracks a job renames: free names that keep split pairs on one base, and the rename
// that retries once under the next free variant when Pro Tools refuses the wanted name.
#include "KadroApp/Pipeline/Movements/TargetTrackNames.h"
#include "KadroApp/ProTools/RetryingTrackRename.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

TEST(TargetTrackNames, FreeNames) {
    const struct {
        const char* wanted;
        std::set<std::string> taken, reserved;
        const char* name;
    } cases[] = {
        {"Dialog", {}, {}, "Dialog"},
        {"Dialog_L", {"dialog"}, {}, "Dialog 1_L"},
        {"Dialog_R",
         {"dialog", "Dialog 1_l"},
         {},
         "Dialog 2_R"},                    // a candidate whose other half is held is not free
        {"Music", {}, {"Music"}, "Music"}, // a name never blocks itself through the reserved set
        {"Music_L", {}, {"Music_R", "Music"}, "Music_L"},
        {"Music", {}, {"MUSIC 1", "music_l"}, "Music"},
        {"Score", {}, {"score"}, "Score 1"}, // only the exact reserved spelling is its own
        {"FX (2)", {"fx (2)"}, {}, "FX (3)"},
        {"FX 2", {"FX 2", "fx 2 (2)"}, {}, "FX 2 (3)"},
        {"Amb", {"Amb", "amb 1"}, {"Amb 2"}, "Amb 3"},
        {"Dial_l", {"dial_l"}, {}, "Dial_l 1"}, // a lower-case "_l" is no pair suffix
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> chosen;
        EXPECT_EQ(TargetTrackNames::freeName(c.wanted, c.taken, c.reserved, chosen), c.name) << c.wanted;
    }
    // The second half takes the base the first got, without any test.
    std::map<std::string, std::string> chosen;
    EXPECT_EQ(TargetTrackNames::freeName("Dialog_L", {"dialog"}, {}, chosen), "Dialog 1_L");
    EXPECT_EQ(chosen, (std::map<std::string, std::string>{{"Dialog", "Dialog 1"}}));
    EXPECT_EQ(TargetTrackNames::freeName("Dialog_R", {"dialog 1_r", "dialog"}, {}, chosen), "Dialog 1_R");
}

class RetryingRename : public LiveSessionFixture {
protected:
    void SetUp() override {
        LiveSessionFixture::SetUp();
        facade = facadeFor();
        openSession([](standin::StandInSession& s) {
            for (const char* n : {"A", "B", "B 1", "C"})
                s.addTrack(audio(n));
        });
    }
    std::shared_ptr<LiveProToolsSession> facade;
};

TEST_F(RetryingRename, RefusedNameIsRetriedOnceUnderTheNextFreeVariant) {
    std::set<std::string> taken{"A", "B", "B 1", "C"};
    EXPECT_EQ(run(renameTrack(*facade, "A", "B", taken)), "B 2");
    EXPECT_THAT(sessionTrackNames(), ::testing::ElementsAre("B 2", "B", "B 1", "C"));
    EXPECT_EQ(taken, (std::set<std::string>{"B", "B 1", "B 2", "C"}));
    const auto lines = log.messages("[Names] ", "ptsl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("[Names] \"A\" → \"B\" refused ("));
    EXPECT_THAT(lines[0], ::testing::EndsWith("): retrying as \"B 2\""));

    EXPECT_EQ(run(renameTrack(*facade, "C", "D", taken)), "D");
    EXPECT_EQ(taken, (std::set<std::string>{"B", "B 1", "B 2", "D"}));
}

TEST_F(RetryingRename, SameNameMakesNoCallAndASecondRefusalThrows) {
    std::set<std::string> taken;
    const auto before = sent(PTSLCommand::renameTargetTrack).size();
    EXPECT_EQ(run(renameTrack(*facade, "A", "A", taken)), "A");
    EXPECT_EQ(sent(PTSLCommand::renameTargetTrack).size(), before);
    // Without taken names the retry is "B 1", which Pro Tools refuses too.
    EXPECT_ANY_THROW(run(renameTrack(*facade, "A", "B", taken)));
    EXPECT_TRUE(taken.empty());
    EXPECT_THAT(sessionTrackNames(), ::testing::ElementsAre("A", "B", "B 1", "C"));
    EXPECT_EQ(sent(PTSLCommand::renameTargetTrack).size(), before + 2);
}

} // namespace
} // namespace kadro::testing
