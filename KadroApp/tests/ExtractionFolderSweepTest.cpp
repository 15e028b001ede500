// Start-up sweep of old import folders: only folders past the age go, links and files stay.
#include "KadroApp/AAF/ExtractionFolderSweep.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sweep reports how many folders it removed. Of the four entries under the root, only "old" is
// both a real folder and past the age, so the count is 1.
TEST(ExtractionFolderSweep, RemovesOnlyFoldersOlderThanTheAge) {
    ScratchFolder scratch;
    const fs::path root = scratch / "Kadro-ImportTemp";
    const fs::path outside = scratch / "outside";
    for (const char* name : {"old", "fresh"})
        fs::create_directories(root / name / "sub");
    fs::create_directories(outside);
    ScratchFolder::write(root / "old" / "sub" / "a.wav", "x");
    ScratchFolder::write(root / "old.aaf", "a plain file");
    fs::create_directory_symlink(outside, root / "link");

    const auto now = fs::file_time_type::clock::now();
    const auto eightDays = now - 24h * 8;
    // Ages are set after everything is written, because creating an entry inside a folder renews
    // that folder's own write time.
    for (const char* name : {"old", "old.aaf"})
        fs::last_write_time(root / name, eightDays);
    // The link's target is old as well, so a sweep that followed links would take "link" for an
    // expired folder.
    fs::last_write_time(outside, eightDays);

    EXPECT_EQ(ExtractionFolderSweep::sweep(root, now, ExtractionFolderSweep::defaultAge), 1u);
    EXPECT_FALSE(fs::exists(root / "old"));
    // symlink_status looks at the link itself, so this holds whatever became of its target.
    for (const char* kept : {"fresh", "old.aaf", "link"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(root / kept))) << kept;
    EXPECT_TRUE(fs::exists(outside));
}

TEST(ExtractionFolderSweep, MissingRootSweepsNothing) {
    ScratchFolder scratch;
    EXPECT_EQ(ExtractionFolderSweep::sweep(scratch / "absent", fs::file_time_type::clock::now(), 1h), 0u);
}

} // namespace
} // namespace kadro::testing
