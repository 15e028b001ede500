// The account session's file store over real folders.
#include "Kadro2PanelDaemon/Account/Backend/PanelSharedSessionStorage.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
// set-id and sticky bits beside the permissions, so a stray one also fails a comparison with 0700.
// A path that cannot be read gives 0, which matches none of the expected modes.
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Dot files are listed too, so a leftover temporary would show up here. The set makes the order of
// the directory irrelevant, and a missing folder throws.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Letters, marks, numbers, '-', '_' and '.' stay, and every other scalar becomes one underscore.
// The count goes by scalars and not bytes: the flag is eight bytes but two scalars, hence
// "__.json". The mapping is not one to one, as "a/b" and "a_b" show.
TEST(PanelSharedSessionStorage, KeysBecomeFileNamesInsideTheFolder) {
    const struct {
        std::string key;
        std::string file;
    } cases[] = {
        {"norvi-panel-session", "norvi-panel-session.json"},
        {"a/b:c", "a_b_c.json"},
        {"a/b", "a_b.json"},
        {"a_b", "a_b.json"},
        {"Crème_Ελλάδα-日本.٣", "Crème_Ελλάδα-日本.٣.json"}, // letters, marks and numbers of any script
        {"e\xCC\x81", "e\xCC\x81.json"},                     // a combining mark
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "__.json"},     // a flag: two scalars
        {"a b+c", "a_b_c.json"},
        {"", ".json"},
        {"../x", ".._x.json"},
    };
    ScratchFolder scratch;
    PanelSharedSessionStorage storage(scratch / "PanelSession");
    for (const auto& c : cases) {
        EXPECT_EQ(PanelSharedSessionStorage::fileName(c.key), c.file) << c.key;
        EXPECT_EQ(storage.url(c.key), scratch / "PanelSession" / c.file) << c.key;
    }
    storage.store("a/b", "one");
    EXPECT_EQ(storage.retrieve("a_b"), "one") << "keys that map to one file share it";
    // With its slash replaced, the key is a single path component, so it cannot climb out of the
    // folder.
    storage.store("../x", "inside");
    EXPECT_EQ(ScratchFolder::contents(scratch / "PanelSession" / ".._x.json"), "inside");
}

TEST(PanelSharedSessionStorage, StoresRetrievesAndRemovesOpaqueBytes) {
    ScratchFolder scratch;
    PanelSharedSessionStorage storage(scratch / "Norvi" / "PanelSession");
    // Nothing has been stored yet, so even the folder need not exist: reading gives no value and
    // removing does nothing.
    EXPECT_EQ(storage.retrieve("never"), std::nullopt);
    EXPECT_NO_THROW(storage.remove("never"));

    // The length is passed because the text holds a NUL, at which a plain C string would end:
    // seven bytes of JSON, the NUL and 0xff make nine. The last two also make it invalid as JSON
    // and as UTF-8, so the store has to treat values as raw bytes.
    const std::string bytes("{\"a\":1}\0\xff", 9);
    storage.store("k", bytes);
    EXPECT_EQ(storage.retrieve("k"), bytes);
    // The parent is made by the store as well, and has to be as private as the folder itself.
    EXPECT_EQ(modeOf(scratch / "Norvi"), 0700u);
    EXPECT_EQ(modeOf(storage.directory()), 0700u);
    EXPECT_EQ(modeOf(storage.url("k")), 0600u);
    storage.remove("k");
    EXPECT_EQ(storage.retrieve("k"), std::nullopt);
    EXPECT_TRUE(namesIn(storage.directory()).empty());
}

TEST(PanelSharedSessionStorage, ReplacingAnOpenFileGivesModeSixHundredAndAPrivateFolder) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "PanelSession";
    // The old file and folder are given wider modes by chmod, so the umask of the test run does
    // not decide where they start.
    ScratchFolder::write(folder / "k.json", "old");
    ::chmod((folder / "k.json").c_str(), 0644);
    ::chmod(folder.c_str(), 0755);
    PanelSharedSessionStorage storage(folder);
    storage.store("k", "new");
    EXPECT_EQ(ScratchFolder::contents(folder / "k.json"), "new");
    EXPECT_EQ(modeOf(folder / "k.json"), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    // The exact set also shows that replacing the value leaves no temporary beside it.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"k.json"});
}

TEST(PanelSharedSessionStorage, DeletedFolderIsMadeAgain) {
    ScratchFolder scratch;
    PanelSharedSessionStorage storage(scratch / "Norvi" / "PanelSession");
    storage.store("k", "1");
    // The parent goes too, and the same storage object is used again, so a store has to make both
    // levels itself and cannot rely on what an earlier call made.
    fs::remove_all(scratch / "Norvi");
    storage.store("k", "2");
    EXPECT_EQ(storage.retrieve("k"), "2");
    EXPECT_EQ(modeOf(storage.directory()), 0700u);
}

TEST(PanelSharedSessionStorage, OpeningSweepsLeftoverTemporariesOnly) {
    ScratchFolder scratch;
    const fs::path folder = scratch / "PanelSession";
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    // A temporary's name is a dot, the value's file name, another dot and a UUID.
    const std::string stale = ".norvi-panel-session.json.0F5E8C3A-1B2C-4D5E-8F90-A1B2C3D4E5F6";
    // Near misses that must survive: ".json" is the file of the empty key, "..x.json" that of the
    // key "..x", and ".k.json.not-a-uuid" has the leading dot but no UUID at its end.
    const std::set<std::string> kept = {".json", "..x.json", ".k.json.not-a-uuid", "k.json"};
    ScratchFolder::write(folder / stale, "half");
    for (const auto& name : kept)
        ScratchFolder::write(folder / name, "value");
    // Construction alone does the sweep; no store or retrieve is needed.
    PanelSharedSessionStorage storage(folder);
    EXPECT_EQ(namesIn(folder), kept);
}

// Opening a linked folder does not throw; the refusal comes with each call. A store throws, while
// a read finds nothing and a remove does nothing, even though the link leads to a real k.json.
TEST(PanelSharedSessionStorage, LinkedFolderIsRefused) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "elsewhere");
    ScratchFolder::write(scratch / "elsewhere" / "k.json", "planted");
    fs::create_symlink(scratch / "elsewhere", scratch / "PanelSession");
    PanelSharedSessionStorage storage(scratch / "PanelSession");
    EXPECT_THROW(storage.store("k", "secret"), fs::filesystem_error);
    EXPECT_EQ(storage.retrieve("k"), std::nullopt);
    storage.remove("k");
    EXPECT_EQ(ScratchFolder::contents(scratch / "elsewhere" / "k.json"), "planted");
}

TEST(PanelSharedSessionStorage, AnotherUsersFolderIsRefused) {
    ScratchFolder scratch;
    fs::path foreignFolder = "/usr/share"; // the system's, when we are not root
    // Root owns /usr/share, so for root that folder would not be foreign. A scratch folder is
    // handed to another user instead, with mode 0700 so that its owner is the only thing wrong
    // with it.
    if (::geteuid() == 0) {
        foreignFolder = scratch / "PanelSession";
        fs::create_directories(foreignFolder);
        ::chmod(foreignFolder.c_str(), 0700);
        ASSERT_EQ(::chown(foreignFolder.c_str(), 65534, 65534), 0);
    }
    PanelSharedSessionStorage foreign(foreignFolder);
    EXPECT_THROW(foreign.store("k", "secret"), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(foreignFolder / "k.json"));
}

TEST(PanelSharedSessionStorage, FolderThatCannotBeMadeFailsWithItsOwnError) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "file", "x");
    // The parent is a regular file, so the folder can never be made. The constructor lets that
    // pass and the store reports it.
    PanelSharedSessionStorage storage(scratch / "file" / "PanelSession");
    try {
        storage.store("k", "v");
        FAIL() << "stored under a file";
    } catch (const fs::filesystem_error& error) {
        // Comparing with std::errc matches by meaning, so the system category's ENOTDIR counts as
        // equal.
        EXPECT_TRUE(error.code() == std::errc::not_a_directory) << error.code().message();
    }
}

} // namespace
} // namespace kadro
