// The journal's reading of what a job did: the user's own tracks stay the user's under every name the job
// gave them, the job's tracks are followed through renames and deletions, and the journal survives its
// coding.
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

JobJournal journalOverMineAndDX() {
    ImportJob job;
    job.targetSession = ProToolsSessionIdentity{"Reel", "/Sessions/Reel/Reel.ptx"};
    return JobJournal::of(job, 5, std::vector<std::string>{"Mine", "DX"}, Date::now());
}

TEST(JobJournalNotes, RenamesAndDeletionsAreFollowedForTheJobsTracksAndTheUsers) {
    auto journal = journalOverMineAndDX();
    journal.beginStep("Importing", 2);
    journal.noteRename("DX", "DX.1"); // the user's track set aside
    journal.noteRename("DX.1", "DX.2");
    journal.noteMade("A_stereo_merge");
    journal.noteRename("A_stereo_merge", "A");
    journal.noteRename("B.L", "B"); // an imported track the journal did not see made
    journal.beginStep("Combining stereo", 4);
    journal.beginStep("Combining stereo", 4); // a second step of the same row goes on in it
    journal.noteMade("C_stereo_merge");
    journal.noteDeleted({"C_stereo_merge"});
    journal.noteMerge({"C.L", "C.R"}, "C");

    EXPECT_EQ(journal.made, (std::vector<std::string>{"A", "B"}));
    for (const auto* name : {"Mine", "DX", "DX.1", "DX.2"})
        EXPECT_TRUE(journal.isUserTrack(name)) << name;
    for (const auto* name : {"A", "B", "A_stereo_merge"})
        EXPECT_FALSE(journal.isUserTrack(name)) << name;
    EXPECT_EQ(journal.userRenames, (std::vector<JobJournal::Rename>{{"DX", "DX.2"}}));
    ASSERT_EQ(journal.steps.size(), 2u);
    EXPECT_EQ(journal.cutStep(), "Combining stereo");
    EXPECT_EQ(journal.steps.back().number, 4);

    journal.noteRename("DX.2", "DX.3");
    journal.takeBackRename("DX.2", "DX.3"); // refused: the rename before it stands
    EXPECT_EQ(journal.userRenames, (std::vector<JobJournal::Rename>{{"DX", "DX.2"}}));
    journal.noteRename("DX.2", "DX"); // named back: no rename is left to undo
    EXPECT_TRUE(journal.userRenames.empty());
    journal.takeBackRename("DX.2", "DX"); // naming back refused: the track still bears the job's name
    EXPECT_EQ(journal.userRenames, (std::vector<JobJournal::Rename>{{"DX", "DX.2"}}));
    journal.noteRename("A", "A2");
    journal.takeBackRename("A", "A2"); // a track of the job's is known by both names
    EXPECT_EQ(journal.made, (std::vector<std::string>{"A2", "B", "A"}));
    EXPECT_TRUE(journal.steps.back().renamed.empty());
    EXPECT_EQ(decode<JobJournal>(encode(journal)), journal);
}

} // namespace
} // namespace kadro
