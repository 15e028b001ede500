// Renamed and timecode-shifted AAF copies of corpus files: beside the source, in an import folder
// when the source's folder takes no new file, and never a copy that failed its check.
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/AAF/AAFCopyLedger.h"
#include "KadroApp/AAF/AAFSessionReadingError.h"
#include "KadroApp/AAF/MorvaneSessionReader.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <regex>
#include <unistd.h>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Fixture with two scratch folders. Application support gets one of its own, so listings of the
// first show just the AAFs, their copies and the temporary folder. The renamer member writes real
// copies; tests that need a failing or idle writer build their own renamer around a lambda.
class TrackRenamer : public ::testing::Test {
protected:
    // A private copy of a corpus AAF in the scratch folder; empty when the corpus is absent.
    fs::path source(const char* name) {
        const auto corpus = corpusDir();
        // GTEST_SKIP returns without a value and cannot stand in a function that returns a path,
        // so the absence is passed on and the callers skip.
        if (corpus.empty()) return {};
        const fs::path to = scratch / name;
        // copy_file throws when the target exists, so one test can fetch a given name once.
        fs::copy_file(corpus / "aaf/libaaf/aaf" / name, to);
        return to;
    }

    // Reads the names back through the session reader, which makes it independent of the renamer's
    // own account. A position in this list is also the track index used in the rename map.
    std::vector<std::string> trackNames(const fs::path& aaf) {
        const auto payload = loop.await(MorvaneSessionReader({}).session(aaf));
        std::vector<std::string> names;
        for (const auto& t : payload.tracks)
            names.push_back(t.name);
        return names;
    }

    std::vector<fs::path> entries(const fs::path& folder) {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path());
        // Directory iteration has no fixed order; sorting lets two listings be compared directly.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string fileBytes(const fs::path& file) { return ScratchFolder::contents(file); }

    ScratchFolder scratch;
    ScratchFolder support;
    ScopedPlatformFolders folders{{.applicationSupport = support.path(), .temporary = scratch / "tmp"}};
    TestLoop loop;
    LogCapture log;
    MorvaneTrackRenamer renamer;
};

TEST_F(TrackRenamer, CopyBesideTheSourceCarriesTheNewNames) {
    const auto src = source("PR_Audio_Levels-noBTM.aaf");
    if (src.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping";
    const std::string before = fileBytes(src);
    auto expected = trackNames(src);
    // Index 1 is written below, so there must be at least two tracks.
    ASSERT_GE(expected.size(), 2u);
    expected[1] = "Dialog (imported)";

    const fs::path copy = renamer.copy(src, {{1, "Dialog (imported)"}}, 0, 0);

    EXPECT_EQ(copy.parent_path(), scratch.path());
    // The middle part is eight upper-case hexadecimal digits, for example
    // PR_Audio_Levels-noBTM.kadro-0A1B2C3D.aaf.
    EXPECT_TRUE(std::regex_match(copy.filename().string(),
                                 std::regex(R"(PR_Audio_Levels-noBTM\.kadro-[0-9A-F]{8}\.aaf)")))
        << copy;
    // The whole list is compared, so the test also fails if a track that was not in the map
    // changes its name.
    EXPECT_EQ(trackNames(copy), expected);
    EXPECT_EQ(fileBytes(src), before);
    EXPECT_THAT(
        log.messages("[Import]", "aaf"),
        ElementsAre("[Import] Temporary AAF with 1 track(s) renamed, timecode shifted by 0 frame(s): " +
                    copy.string()));
}

TEST_F(TrackRenamer, EmptyRenameMapStillCopiesAndAZeroShiftIgnoresTheRate) {
    const auto src = source("DR_Empty.aaf");
    if (src.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping";
    const fs::path a = renamer.copy(src, {}, 0, 0);
    // A negative rate does not matter as long as no shift is asked for.
    const fs::path b = renamer.copy(src, {}, 0, -25);
    // Two copies of one source lie side by side, so their names must differ or the second would
    // meet the first.
    EXPECT_NE(a, b);
    EXPECT_EQ(fileBytes(a).size(), fileBytes(src).size());
    EXPECT_EQ(log.messages("[Import]", "aaf").size(), 2u);
}

TEST_F(TrackRenamer, TimecodeShiftIsAcceptedWhenTheWriterMovedIt) {
    const auto src = source("MC_TC_25.aaf");
    if (src.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping";
    // 50 frames at a rate of 25 move the timecode by two seconds.
    const fs::path copy = renamer.copy(src, {}, 50, 25);
    // That the copy exists is the evidence: one whose timecode did not move is refused and
    // removed, as the next test shows.
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_THAT(log.messages("[Import]", "aaf").back(),
                ::testing::HasSubstr("timecode shifted by 50 frame(s)"));
}

TEST_F(TrackRenamer, UnshiftedCopyIsRemovedBesideAndInTheImportFolder) {
    ScratchFolder::write(scratch / "Reel.aaf", "source");
    int calls = 0;
    std::vector<std::uint32_t> rates;
    // Writes the copy but moves no timecode; with `failBeside` the first call fails like a read-only folder.
    auto writerMovingNothing = [&](bool failBeside) {
        // failBeside is captured by value because the parameter is gone once the renamer is
        // returned. The counters are captured by reference, so they add up over the renamers made
        // here.
        return MorvaneTrackRenamer([&, failBeside](const fs::path&, const fs::path& to, const auto&,
                                                   std::int64_t, std::uint32_t rate) {
            rates.push_back(rate);
            if (failBeside && calls++ == 0) throw std::runtime_error("read-only");
            ScratchFolder::write(to, "copy");
            // Reports that nothing was moved. This is refused when a shift was asked for and
            // accepted when the shift is 0.
            return MorvaneTrackRenamer::Written{0, 0};
        });
    };
    const auto listing = entries(scratch.path());
    // The writing succeeds and the check on the result refuses the copy. That is no reason to try
    // the import folder, so the writer is called just once here.
    EXPECT_THROW(writerMovingNothing(false).copy(scratch / "Reel.aaf", {}, 10, -25),
                 AAFSessionReadingError);
    EXPECT_EQ(entries(scratch.path()), listing) << "no .kadro- copy stays beside the AAF";

    // Here the first call throws, the second writes into the import folder, and its copy is
    // refused there for the same missing shift.
    EXPECT_THROW(writerMovingNothing(true).copy(scratch / "Reel.aaf", {}, 10, 25),
                 AAFSessionReadingError);
    EXPECT_TRUE(entries(ImportTempFiles::root()).empty()) << "the job folder goes with the refused copy";
    // The first renamer accounts for the 0, which was asked for as -25. The second accounts for
    // both 25s, one for the attempt beside the source and one in the import folder.
    EXPECT_EQ(rates, (std::vector<std::uint32_t>{0, 25, 25})) << "a negative rate reaches the writer as 0";

    // No shift asked: a writer that moves nothing is fine.
    EXPECT_TRUE(fs::exists(writerMovingNothing(false).copy(scratch / "Reel.aaf", {}, 0, 0)));
}

TEST_F(TrackRenamer, UnwritableFolderFallsBackToANewImportFolder) {
    const auto src = source("PR_Audio_Levels-noBTM.aaf");
    if (src.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus or $KADRO_CORPUS_DIR); skipping";
    // The descriptor's folder under /proc takes no new file, for any user; the AAF reads through it.
    const int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const fs::path viaDescriptor = "/proc/self/fd/" + std::to_string(fd);

    // The descriptor has to stay open until both copies are made, since the source path exists
    // only as long as it does.
    const fs::path first = renamer.copy(viaDescriptor, {{0, "A"}}, 0, 0);
    const fs::path second = renamer.copy(viaDescriptor, {{0, "A"}}, 0, 0);
    ::close(fd);

    const fs::path root = fs::canonical(ImportTempFiles::root());
    EXPECT_EQ(first.parent_path().parent_path(), root);
    // Both copies have the same file name, so they must not share a job folder.
    EXPECT_NE(first.parent_path(), second.parent_path());
    // Unlike a copy beside the source, one in the import folder needs no added mark, because its
    // folder is its own. With descriptor 7 the file is simply called "7".
    EXPECT_EQ(first.filename(), std::to_string(fd)) << "named exactly like the source";
    EXPECT_EQ(trackNames(first).front(), "A");
    const auto lines = log.messages("[Import] Could not write the temporary AAF beside ", "aaf");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0],
                ::testing::EndsWith("): writing it into the import's temporary folder, where Pro Tools "
                                    "may not find media stored next to the AAF"));
}

TEST_F(TrackRenamer, FailureInTheImportFolderLeavesNothingBehind) {
    const fs::path missing = scratch / "missing.aaf";
    // The source does not exist, so the attempt beside it and the one in the import folder both
    // fail. The type of the exception is left open.
    EXPECT_ANY_THROW(renamer.copy(missing, {{0, "A"}}, 0, 0));
    EXPECT_EQ(entries(scratch.path()), std::vector<fs::path>{scratch / "tmp"}) << "no copy beside";
    // entries throws when the folder is missing, so this also shows that the import root was made
    // and just the job folder was taken away.
    EXPECT_TRUE(entries(ImportTempFiles::root()).empty()) << "no job folder left";
}

TEST_F(TrackRenamer, ACopyBesideTheSourceIsRecordedUntilDiscardedAndASweepRemovesOnlyRecordedCopies) {
    ScratchFolder::write(scratch / "Reel.aaf", "source");
    bool failBeside = false;
    const MorvaneTrackRenamer writing([&](const fs::path&, const fs::path& to, const auto&, std::int64_t,
                                          std::uint32_t) {
        // Looks at the target and not at a call count, so the attempt beside the source fails
        // while the import folder still works. The flag is captured by reference and switched on
        // further down for the same renamer.
        if (failBeside && to.parent_path() == scratch.path()) throw std::runtime_error("read-only");
        ScratchFolder::write(to, "copy");
        return MorvaneTrackRenamer::Written{0, 0};
    });
    const auto recorded = [this]() -> std::size_t {
        // Before the first record the ledger's folder may not exist, and listing it would throw.
        // One entry stands for one recorded copy.
        return fs::exists(AAFCopyLedger::folder()) ? entries(AAFCopyLedger::folder()).size() : 0;
    };

    const fs::path discarded = writing.copy(scratch / "Reel.aaf", {}, 0, 0);
    EXPECT_EQ(recorded(), 1u);
    // Removes the copy and its record together; the two expectations below check one each.
    AAFCopyLedger::discard(discarded);
    EXPECT_FALSE(fs::exists(discarded));
    EXPECT_EQ(recorded(), 0u);

    // A job that never got to its clean-up, beside a file of the same form that no job wrote.
    const fs::path left = writing.copy(scratch / "Reel.aaf", {}, 0, 0);
    // The name fits the pattern of a copy exactly, so discard and sweep must go by the record and
    // not by the name.
    const fs::path stranger = scratch / "Other.kadro-12345678.aaf";
    ScratchFolder::write(stranger, "someone else's");
    AAFCopyLedger::discard(stranger);
    EXPECT_TRUE(fs::exists(stranger)) << "a file never recorded is not removed";
    // The count covers just the copy left behind; the discarded one no longer has a record and the
    // stranger never had one.
    EXPECT_EQ(AAFCopyLedger::sweep(), 1u);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(stranger));
    EXPECT_EQ(recorded(), 0u);

    failBeside = true;
    const fs::path elsewhere = writing.copy(scratch / "Reel.aaf", {}, 0, 0);
    EXPECT_NE(elsewhere.parent_path(), scratch.path());
    // The ledger stands for copies beside a source. The attempt that failed there must not leave
    // an entry for a file that was never written.
    EXPECT_EQ(recorded(), 0u) << "a copy that could not be written beside leaves no record";
}

TEST_F(TrackRenamer, BesideNameKeepsStemAndExtension) {
    // Just a path is worked out: /x need not exist, and nothing is written.
    EXPECT_TRUE(std::regex_match(MorvaneTrackRenamer::besideName("/x/Reel 3.aaf").string(),
                                 std::regex(R"(/x/Reel 3\.kadro-[0-9A-F]{8}\.aaf)")));
    // Without an extension the dot before it still stands, so "/x/Reel" gives a name like
    // "/x/Reel.kadro-0A1B2C3D.".
    EXPECT_TRUE(std::regex_match(MorvaneTrackRenamer::besideName("/x/Reel").string(),
                                 std::regex(R"(/x/Reel\.kadro-[0-9A-F]{8}\.)")));
}

} // namespace
} // namespace kadro::testing
