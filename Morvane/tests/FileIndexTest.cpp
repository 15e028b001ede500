/*
 * Builds small folder trees in scratch directories and looks names up through an index made with a
 * root and a depth limit. The cases pin down exact name matching, the depth limit, what counts as
 * a file, and that later lookups do not see new files.
 */
#include "Morvane/Extraction/RecursiveFileIndex.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using morvane::RecursiveFileIndex;
using morvane::testing::ScratchDir;

namespace {
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}
} // namespace

TEST(RecursiveFileIndex, FindsByExactNameWithinDepth) {
    ScratchDir root("index");
    touch(root.path / "x.wav");
    touch(root.path / "._x.wav");
    touch(root.path / "a/b/c/d/four.wav");
    touch(root.path / "a/b/c/d/e/five.wav");
    fs::create_directories(root.path / "folder.wav/inner");
    touch(root.path / "folder.wav/inner/y.wav");

    RecursiveFileIndex index(root.path, 5);
    EXPECT_EQ(index.firstFile("x.wav"), root.path / "x.wav");
    EXPECT_EQ(index.firstFile("._x.wav"), root.path / "._x.wav");
    EXPECT_EQ(index.firstFile("X.WAV"), std::nullopt);
    // The limit counts path components below the root: a/b/c/d/four.wav has five and is found,
    // while five.wav lies one folder deeper, has six and is missed.
    EXPECT_EQ(index.firstFile("four.wav"), root.path / "a/b/c/d/four.wav");
    EXPECT_EQ(index.firstFile("five.wav"), std::nullopt);
    // A folder is no match even with an audio extension, yet the files inside it are still listed.
    EXPECT_EQ(index.firstFile("folder.wav"), std::nullopt);
    EXPECT_EQ(index.firstFile("y.wav"), root.path / "folder.wav/inner/y.wav");
}

TEST(RecursiveFileIndex, ListsOnceAndNotAgain) {
    ScratchDir root("index");
    RecursiveFileIndex index(root.path, 5);
    EXPECT_EQ(index.firstFile("late.wav"), std::nullopt);
    touch(root.path / "late.wav");
    EXPECT_EQ(index.firstFile("late.wav"), std::nullopt);

    // late.wav exists by now, so this miss comes from the depth of 0.
    RecursiveFileIndex none(root.path, 0);
    EXPECT_EQ(none.firstFile("late.wav"), std::nullopt);
    RecursiveFileIndex missing(root.path / "absent", 5);
    EXPECT_EQ(missing.firstFile("late.wav"), std::nullopt);
}

TEST(RecursiveFileIndex, LinksToFoldersAreNotFollowed) {
    ScratchDir root("index");
    ScratchDir outside("index-outside");
    touch(outside.path / "secret.wav");
    fs::create_directory_symlink(outside.path, root.path / "link");
    RecursiveFileIndex index(root.path, 5);
    EXPECT_EQ(index.firstFile("secret.wav"), std::nullopt);
    // The link itself is still found under its own name.
    EXPECT_EQ(index.firstFile("link"), root.path / "link");
}
