/*
 * Checks how a clip is matched to a media file, first among files already known and then by
 * searching the folders around an AAF. ClipEssence::resolve and lookupMob go from exact entries to
 * weaker guesses, and pickBestEssence chooses by file size when there are several candidates.
 * SourceMediaSearch is tested both as a direct look at the disk and through folder listings, which
 * have to give the same answers and notice when a folder changes. Each test works in its own
 * temporary folder.
 */
#include "Morvane/Session/ClipEssence.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

class ClipEssenceTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    void SetUp() override {
        char pattern[] = "/tmp/clip-essence-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates missing parent folders too. The content is filler: the tests depend on names, kinds
    // and sizes, not on valid audio.
    fs::path file(const fs::path& relative, std::size_t size) {
        const auto path = dir / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }
    static AAFClipParser::Clip clip(std::optional<std::string> mob, std::optional<std::string> channel = std::nullopt,
                                    std::int64_t sourceIn = 0, std::int64_t duration = 0) {
        AAFClipParser::Clip c;
        c.mobID = std::move(mob);
        c.channelMobID = std::move(channel);
        c.sourceIn = sourceIn;
        c.duration = duration;
        return c;
    }

    fs::path dir;
};

// 64 characters, the length of a 32-byte mob ID in hex.
std::string mob(char c) { return std::string(64, c); }

} // namespace

TEST_F(ClipEssenceTest, resolutionOrder) {
    EssenceContext context;
    context.essenceMap = {{mob('a'), dir / "a.wav"}, {mob('c'), dir / "c.wav"}, {mob('f'), dir / "f.wav"}};
    context.refs.fileMobByMob = {{mob('m'), mob('f')}, {mob('n'), mob('f')}};
    context.mergedFiles = {{TrackClip{1, 2}, dir / "merged.wav"}};

    // Each step does without the winner of the one before: the merged file for track 1, clip 2;
    // the channel mob's own entry; the channel mob's file mob; the clip's mob; that mob's file
    // mob. An unknown channel mob such as z does not end the search while the clip's own mob can
    // still be tried.
    EXPECT_EQ(ClipEssence::resolve(clip(mob('a')), 1, 2, context), dir / "merged.wav");
    EXPECT_EQ(ClipEssence::resolve(clip(mob('a'), mob('c')), 0, 0, context), dir / "c.wav");
    EXPECT_EQ(ClipEssence::resolve(clip(mob('a'), mob('n')), 0, 0, context), dir / "f.wav")
        << "the channel mob's file mob";
    EXPECT_EQ(ClipEssence::resolve(clip(mob('a'), mob('z')), 0, 0, context), dir / "a.wav");
    EXPECT_EQ(ClipEssence::resolve(clip(mob('m')), 0, 0, context), dir / "f.wav");
    EXPECT_EQ(ClipEssence::resolve(clip(std::nullopt, mob('z')), 0, 0, context), std::nullopt);
}

TEST_F(ClipEssenceTest, pickBestEssenceBySize) {
    const auto small = file("small.wav", 2'000'044), large = file("large.wav", 5'000'044);
    const std::vector<fs::path> both{large, small};
    // The smallest file that is long enough wins, even though the larger is listed first:
    // 2'000'044 bytes are enough for a length of 600'000 but not for 1'000'000, where the larger
    // file takes over.
    EXPECT_EQ(ClipEssence::pickBestEssence(both, 600'000), small);
    EXPECT_EQ(ClipEssence::pickBestEssence(both, 1'000'000), large);
    EXPECT_EQ(ClipEssence::pickBestEssence(both, 2'000'000), large) << "none long enough: the largest";
    EXPECT_EQ(ClipEssence::pickBestEssence(both, INT64_MAX), large) << "a corrupt length passes nothing first";
    // A single candidate is returned even when it is missing; with two missing ones there is no
    // size to choose by.
    EXPECT_EQ(ClipEssence::pickBestEssence({dir / "missing.wav"}, 1), dir / "missing.wav");
    EXPECT_EQ(ClipEssence::pickBestEssence({dir / "missing.wav", dir / "gone.wav"}, 1), std::nullopt);
    EXPECT_EQ(ClipEssence::pickBestEssence({}, 1), std::nullopt);

    fs::create_directories(dir / "folder.wav");
    // A FIFO must be recognised without being opened, since opening one for reading normally
    // blocks until a writer appears.
    ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    EXPECT_EQ(ClipEssence::regularFileSize(dir / "folder.wav"), 0u);
    EXPECT_EQ(ClipEssence::pickBestEssence({dir / "folder.wav", dir / "fifo.wav", small}, 1), small)
        << "only regular files have a size";
}

TEST_F(ClipEssenceTest, guessesNeverReplaceAnExactMatch) {
    const auto own = file("own.wav", 100), sibling = file("sibling.wav", 9'000'044), prefixed = file("prefixed.wav", 500);
    const std::string m = std::string(40, '1') + std::string(24, 'a');
    // The clip's own file is far too small for the 1'000'000 asked for below and the sibling is
    // large enough, so a choice by size would take the sibling.
    EssenceContext::EssenceMap essence{{m, own}, {mob('s'), sibling}};
    MobReferenceMaps refs;
    refs.mobsByFileMob = {{mob('f'), {m, mob('s'), mob('f')}}};
    EXPECT_EQ(ClipEssence::lookupMob(m, 1'000'000, essence, refs), own) << "exact entry before the better-sized sibling";

    const std::string other = std::string(40, '1') + std::string(24, 'b');
    EXPECT_EQ(ClipEssence::lookupMob(other, 1'000'000, essence, refs), own) << "shares the first 20 bytes";
    // A prefix match needs the full 20 bytes, which are 40 hex digits; 39 give nothing.
    EXPECT_EQ(ClipEssence::lookupMob(other.substr(0, 39), 1, essence, refs), std::nullopt);
    essence.erase(m);
    EXPECT_EQ(ClipEssence::lookupMob(m, 1'000'000, essence, refs), sibling) << "a group member's file";
    // With the exact entry and the sibling gone, an entry that shares just the 40-digit prefix is
    // the last resort.
    essence[std::string(40, '1') + "c"] = prefixed;
    essence.erase(mob('s'));
    EXPECT_EQ(ClipEssence::lookupMob(m, 1, essence, refs), prefixed);
}

TEST_F(ClipEssenceTest, findSourceMediaAroundAFolder) {
    const auto inAudioFiles = file("Audio Files/clip.wav", 1);
    const auto upperInMXF = file("MXF/take.WAV", 1);
    file("Media/shot.mxf.wav", 1);
    fs::create_directories(dir / "Audio/folder.wav");
    // A name without an extension is tried with one added, so take finds take.WAV, but shot.mxf
    // already has one and does not become shot.mxf.wav. A path from elsewhere is reduced to its
    // last part.
    EXPECT_EQ(SourceMediaSearch::findNear("clip.wav", dir), inAudioFiles);
    EXPECT_EQ(SourceMediaSearch::findNear("take", dir), upperInMXF);
    EXPECT_EQ(SourceMediaSearch::findNear("shot.mxf", dir), std::nullopt);
    EXPECT_EQ(SourceMediaSearch::findNear("", dir), std::nullopt);
    EXPECT_EQ(SourceMediaSearch::findNear("/elsewhere/deep/clip.wav", dir), inAudioFiles);
    EXPECT_EQ(SourceMediaSearch::findNear("Audio Files/", dir), std::nullopt) << "a folder is not media";
    EXPECT_EQ(SourceMediaSearch::findNear("folder.wav", dir), std::nullopt);
    EXPECT_EQ(SourceMediaSearch::findNear("..", dir / "MXF"), std::nullopt);
    ASSERT_EQ(mkfifo((dir / "Audio Files/pipe.wav").c_str(), 0600), 0);
    EXPECT_EQ(SourceMediaSearch::findNear("pipe.wav", dir), std::nullopt) << "a FIFO is not media";
    // Reading /dev/zero never ends, so the link's target has to be examined, not just the link's
    // name.
    fs::create_symlink("/dev/zero", dir / "Audio Files/device.wav");
    EXPECT_EQ(SourceMediaSearch::findNear("device.wav", dir), std::nullopt) << "nor a link to a device";
}

// Listed once, the folders give the answers the disk gives, links to regular files included.
TEST_F(ClipEssenceTest, listedSearchAnswersAsTheDisk) {
    file("Audio Files/clip.wav", 1);
    file("MXF/take.WAV", 1);
    file("take.wav.wav", 1);
    file("Media/shot.mxf.wav", 1);
    file("Media/Clip.wav", 1);
    fs::create_directories(dir / "Audio/folder.wav");
    fs::create_symlink(file("elsewhere/real.wav", 1), dir / "Audio/linked.wav");
    ASSERT_EQ(mkfifo((dir / "Audio Files/pipe.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "Audio Files/device.wav");
    SourceMediaSearch listed(SourceMediaSearch::folders(dir, true), true);
    // The expected answers come from the disk search itself, so names such as CLIP.WAV work on
    // file systems that ignore case and on those that don't.
    for (const auto* name : {"clip.wav", "Clip.wav", "CLIP.WAV", "take", "take.wav", "shot.mxf", "", "/elsewhere/deep/clip.wav",
                             "Audio Files/", "folder.wav", "..", "pipe.wav", "device.wav", "linked.wav", "linked",
                             "missing.wav"})
        EXPECT_EQ(listed.find(name), SourceMediaSearch::findNear(name, dir)) << name;

    // The listing is taken once: a file that appears later is for the next document.
    file("Audio/late.wav", 1);
    EXPECT_EQ(listed.find("late.wav"), std::nullopt);
    EXPECT_EQ(SourceMediaSearch(SourceMediaSearch::folders(dir, true), true).find("late.wav"), dir / "Audio/late.wav");
}

// The existing media folders, read from a kept listing of the AAF's folder: a link to a folder counts,
// a file under a folder's name does not, and a folder made after the listing was kept is found.
TEST_F(ClipEssenceTest, existingFoldersFollowTheListingOfTheAAFsFolder) {
    fs::create_directories(dir / "Audio Files");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "MXF");
    file("Media", 1);
    // Dates the folder a minute back, so it looks long unchanged. Two calls within one second set
    // the same modification time, so that time alone cannot reveal the folder made in between; the
    // status change time can, since utimensat moves it to now.
    const auto settle = [&] {
        const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), old, 0), 0);
    };
    settle();
    const std::vector<fs::path> before{dir, dir / "Audio Files", dir / "MXF"};
    EXPECT_EQ(SourceMediaSearch::folders(dir, true), before);
    fs::create_directories(dir / "Audio");
    settle();
    const std::vector<fs::path> after{dir, dir / "Audio Files", dir / "MXF", dir / "Audio"};
    EXPECT_EQ(SourceMediaSearch::folders(dir, true), after);
    EXPECT_EQ(SourceMediaSearch::folders(dir / "gone", true), std::vector<fs::path>{});
}

// A listing kept from an earlier document serves the next one until its folder changes.
TEST_F(ClipEssenceTest, keptListingGoesWhenItsFolderChanges) {
    file("Media/first.wav", 1);
    const auto media = dir / "Media";
    const auto settle = [&] {
        const timespec old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, media.c_str(), old, 0), 0);
    };
    // Each call builds a new search, so a listing that carries over must have been kept outside
    // the object.
    const auto search = [&](const char* name) {
        return SourceMediaSearch(SourceMediaSearch::folders(dir, true), true).find(name);
    };
    settle();
    EXPECT_EQ(search("first.wav"), media / "first.wav");
    file("Media/second.wav", 1);
    EXPECT_EQ(search("second.wav"), media / "second.wav");
    // Dated back again, the folder may show the same modification time as when it was listed
    // without second.wav, and that older listing must not return.
    settle();
    EXPECT_EQ(search("second.wav"), media / "second.wav");
    fs::remove(media / "first.wav");
    EXPECT_EQ(search("first.wav"), std::nullopt);
}
