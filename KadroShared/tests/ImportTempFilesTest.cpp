#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

class ImportTempFilesTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    ScopedPlatformFolders folders{{.temporary = scratch / "tmp"}};
    fs::path root = scratch / "tmp" / "Kadro-ImportTemp";

    fs::path touch(const fs::path& p) {
        std::ofstream(p) << "x";
        return p;
    }
};

TEST_F(ImportTempFilesTest, JobFoldersAreNewEmptyAndPrivate) {
    EXPECT_EQ(ImportTempFiles::root(), root);
    const fs::path a = ImportTempFiles::directory(), b = ImportTempFiles::directory();
    EXPECT_NE(a, b);
    for (const auto& job : {a, b}) {
        EXPECT_EQ(job.parent_path(), root);
        EXPECT_TRUE(fs::is_directory(job));
        EXPECT_TRUE(fs::is_empty(job));
        const auto uuid = Uuid::parse(job.filename().string());
        ASSERT_TRUE(uuid);
        EXPECT_EQ(uuid->text(), job.filename().string());
    }
    EXPECT_EQ(fs::status(scratch / "tmp").permissions(), fs::perms::owner_all);

    fs::remove_all(root);
    EXPECT_TRUE(fs::is_directory(ImportTempFiles::directory())); // the root comes back
}

TEST_F(ImportTempFilesTest, CreationFailuresReachTheCaller) {
    privateTemporaryRoot();
    touch(root); // a file where the common folder belongs
    EXPECT_THROW(ImportTempFiles::directory(), fs::filesystem_error);
}

TEST_F(ImportTempFilesTest, DiscardRemovesTheJobFolderOrOnlyTheFileAndNothingOutside) {
    const fs::path job = ImportTempFiles::directory();
    const fs::path aaf = touch(job / "copy.aaf");
    touch(job / "extracted.wav");
    const fs::path loose = touch(root / "loose.aaf");
    fs::create_directories(root / "nested" / "deeper");
    const fs::path deep = touch(root / "nested" / "deeper" / "deep.aaf");
    fs::create_directory(scratch / "outside");
    const fs::path outside = touch(scratch / "outside" / "user.aaf");
    fs::create_directory_symlink(scratch / "outside", root / "LINKED");

    ImportTempFiles::discard(aaf);
    EXPECT_FALSE(fs::exists(job));
    ImportTempFiles::discard(loose);
    EXPECT_FALSE(fs::exists(loose));
    EXPECT_TRUE(fs::is_directory(root));
    ImportTempFiles::discard(deep);
    EXPECT_FALSE(fs::exists(deep));
    EXPECT_TRUE(fs::is_directory(root / "nested" / "deeper"));

    ImportTempFiles::discard(outside);            // outside the root: left alone
    ImportTempFiles::discard(root / "LINKED" / "user.aaf"); // through a link that leads outside
    ImportTempFiles::discard(root / "..");
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_directory(root));
    ImportTempFiles::discard(root / "gone" / "missing.aaf");
    ImportTempFiles::discard(job / "missing.aaf");
}

TEST_F(ImportTempFilesTest, DiscardFollowsARootReachedThroughALink) {
    const fs::path job = ImportTempFiles::directory();
    touch(job / "copy.aaf");
    fs::create_directory_symlink(scratch / "tmp", scratch / "alias");
    ImportTempFiles::discard(scratch / "alias" / "Kadro-ImportTemp" / job.filename() / "copy.aaf");
    EXPECT_FALSE(fs::exists(job));
}

} // namespace
} // namespace kadro
