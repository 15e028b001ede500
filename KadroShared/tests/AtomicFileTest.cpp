/*
 * Checks that AtomicFile puts a file in place whole or not at all: content goes to a temporary
 * beside the target, commit gives it its final name, and a failure or a drop removes it. The tests
 * work in a ScratchFolder and compare both the content and the full list of names, so a leftover
 * temporary shows up. Failures are provoked with a size limit, a small or read-only tmpfs, a
 * folder in the target's place and a throwing producer. Some of these change state of the whole
 * process or need the right to mount, so they restore it or choose another way.
 */
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// Lists files, folders and hidden entries of this one level, which is what makes a forgotten
// temporary visible.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A failed write leaves the old file as it was and nothing else in its folder.
void expectUntouched(const fs::path& file, const std::string& oldContent) {
    EXPECT_EQ(ScratchFolder::contents(file), oldContent);
    // Holds only where the file is the sole entry of its folder.
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{file.filename().string()});
}

// Gives the error of a failed write, or a zero errc when it succeeded. Exceptions other than
// filesystem_error pass through to the test.
std::errc errorOfWrite(const fs::path& file, const std::string& content) {
    try {
        AtomicFile::write(file, content);
    } catch (const fs::filesystem_error& e) {
        return static_cast<std::errc>(e.code().value());
    }
    return std::errc{};
}

// A small tmpfs on a folder of the scratch area, unmounted at the end; unavailable without the right to
// mount.
class SmallTmpfs {
public:
    // `options` goes to the kernel as mount data, such as "size=64k". If the mount fails, a plain
    // folder remains at the path, so callers have to ask mounted() first.
    SmallTmpfs(const fs::path& at, const char* options) : at_(at) {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallTmpfs() {
        // Detaches even if something in it is still open. Objects of this class are declared after
        // their ScratchFolder, so the mount goes before the folder is cleared.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() const {
        // A remount changes only the flags of the existing mount, so source and type can be null.
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST(AtomicFile, ReplacesTheFileWithItsModeAndLeavesNothingElse) {
    ScratchFolder scratch;
    const auto file = scratch / "take.wav";
    ScratchFolder::write(file, "old");
    AtomicFile::write(file, std::string_view("new content"), 0640);
    EXPECT_EQ(ScratchFolder::contents(file), "new content");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"take.wav"});
}

// A range of another file, from the same file system (copied by the kernel) and from another one
// (through a buffer where the kernel refuses); short only where the source ends.
TEST(AtomicFile, AppendsARangeOfAnotherFile) {
    ScratchFolder scratch;
    const SmallTmpfs other(scratch / "other", "size=1m");
    std::string content(300000, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern, so a copy from a wrong
    // offset shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a char.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 251);
    std::vector<fs::path> sources{scratch / "source.raw"};
    // Without the right to mount, only the source on the target's own file system is tried.
    if (other.mounted()) sources.push_back(scratch / "other" / "source.raw");
    for (const auto& source : sources) {
        ScratchFolder::write(source, content);
        const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const auto target = scratch / "out.raw";
        AtomicFile file(target);
        file.append(std::string_view("head"));
        EXPECT_EQ(file.appendFrom(fd, 1001, 200000), 200000u) << source;
        // Only 10 bytes lie between 299990 and the end at 300000, so the count is short and no
        // error is raised.
        EXPECT_EQ(file.appendFrom(fd, 299990, 100), 10u) << source;
        // An offset past the end adds nothing and is no error either.
        EXPECT_EQ(file.appendFrom(fd, 400000, 100), 0u) << source;
        file.commit();
        ::close(fd);
        EXPECT_EQ(ScratchFolder::contents(target), "head" + content.substr(1001, 200000) + content.substr(299990)) << source;
    }
}

TEST(AtomicFile, ANewFileFollowsTheUmaskUnlessAModeIsAsked) {
    ScratchFolder scratch;
    const auto file = scratch / "settings.json";
    struct Case {
        mode_t umask;
        std::optional<mode_t> asked;
        mode_t expected;
    };
    // Without a mode the result is 0666 less the umask: 022 gives 0644, 077 gives 0600 and 002
    // gives 0664. The cases write the same file in turn, so they also show that the replaced
    // file's mode is not carried over.
    const Case cases[] = {
        {022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {002, std::nullopt, 0664}, {022, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
        // The umask belongs to the whole process, so it is changed for the one write and put back
        // before anything is checked.
        const mode_t previous = ::umask(c.umask);
        AtomicFile::write(file, std::string_view("{}"), c.asked);
        ::umask(previous);
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.expected);
    }
}

TEST(AtomicFile, TemporaryIsHiddenUniqueBesideTheTargetAndKeepsTheExtension) {
    ScratchFolder scratch;
    const auto file = scratch / "take.wav";
    AtomicFile first(file);
    // Both are alive at once for the same target, which is what requires their names to differ.
    AtomicFile second(file);
    EXPECT_NE(first.temporaryPath(), second.temporaryPath());
    EXPECT_EQ(first.temporaryPath().parent_path(), scratch.path());
    EXPECT_EQ(first.temporaryPath().extension(), ".wav");
    EXPECT_TRUE(first.temporaryPath().filename().string().starts_with(".take."));

    // Filled by name, as a child process would, then published.
    ScratchFolder::write(first.temporaryPath(), "from a tool");
    // Publishes whatever the temporary holds by now, though nothing went through append().
    first.commit();
    EXPECT_EQ(ScratchFolder::contents(file), "from a tool");
    EXPECT_EQ(namesIn(scratch.path()).size(), 2u) << "the uncommitted second temporary is still there";
}

TEST(AtomicFile, NameChosenAtCommitMustStayInTheTemporarysFolder) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "other");
    {
        // This name settles the folder of the temporary; no file called placeholder.wav ever
        // appears.
        AtomicFile file(scratch / "placeholder.wav");
        file.append(std::string_view("joined"));
        file.commit(scratch / "take_001.wav");
    }
    EXPECT_EQ(ScratchFolder::contents(scratch / "take_001.wav"), "joined");
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"other", "take_001.wav"}));

    AtomicFile elsewhere(scratch / "placeholder.wav");
    EXPECT_THROW(elsewhere.commit(scratch / "other" / "take.wav"), fs::filesystem_error);
    // `elsewhere` is still in scope, so it is the refused commit that removed the temporary, not
    // the destructor.
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"other", "take_001.wav"}));
    EXPECT_TRUE(namesIn(scratch / "other").empty());
}

// Files committed with their content flushed only are in place at once; their folder's flush is
// one call after the last, and a folder that is gone is reported.
TEST(AtomicFile, ContentOnlyCommitsAreNamedAtOnceAndTheirFolderFlushedAfter) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "take.wav", "old");
    // The first name replaces an existing file, the second creates a new one.
    for (const auto* name : {"take.wav", "take_002.wav"}) {
        AtomicFile file(scratch / "placeholder.wav");
        file.append(std::string_view("new"));
        file.commit(scratch / name, AtomicFile::Flush::content);
    }
    EXPECT_EQ(ScratchFolder::contents(scratch / "take.wav"), "new");
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"take.wav", "take_002.wav"}));
    EXPECT_NO_THROW(AtomicFile::flushFolder(scratch.path()));
    EXPECT_THROW(AtomicFile::flushFolder(scratch / "gone"), fs::filesystem_error);
}

TEST(AtomicFile, NamedTemporaryIsMadeAnewAndNeverThroughALink) {
    ScratchFolder scratch;
    const auto file = scratch / "k.json";
    {
        AtomicFile named(file, 0600, ".k.json.tmp");
        EXPECT_EQ(named.temporaryPath(), scratch / ".k.json.tmp");
        named.append(std::string_view("v"));
        named.commit();
    }
    EXPECT_EQ(ScratchFolder::contents(file), "v");

    ScratchFolder::write(scratch / "victim", "kept");
    fs::create_symlink(scratch / "victim", scratch / ".k.json.link");
    ScratchFolder::write(scratch / ".k.json.taken", "other");
    // The name is taken by a symbolic link in one case and by a plain file in the other. Both make
    // the constructor throw, and it must neither write through the link nor delete the file it did
    // not make.
    for (const std::string name : {".k.json.link", ".k.json.taken"})
        EXPECT_THROW(AtomicFile(file, 0600, name), fs::filesystem_error) << name;
    EXPECT_EQ(ScratchFolder::contents(scratch / "victim"), "kept");
    EXPECT_EQ(ScratchFolder::contents(scratch / ".k.json.taken"), "other");
}

TEST(AtomicFile, DroppedWithoutCommitRemovesTheTemporary) {
    ScratchFolder scratch;
    {
        AtomicFile file(scratch / "a.json");
        file.append(std::string_view("partial"));
    }
    EXPECT_TRUE(namesIn(scratch.path()).empty());
}

TEST(AtomicFile, LongestFileNameStillGetsATemporary) {
    ScratchFolder scratch;
    // 251 + 4 characters make 255, the usual limit for a file name on Linux. The temporary adds a
    // dot and a unique part, so it cannot carry the whole stem.
    const auto file = scratch / (std::string(251, 'n') + ".wav");
    AtomicFile::write(file, std::string_view("x"));
    EXPECT_EQ(ScratchFolder::contents(file), "x");
}

TEST(AtomicFile, FailedRenameLeavesNothingBehind) {
    ScratchFolder scratch;
    const auto target = scratch / "busy";
    // Makes the target a folder with something in it, which a file cannot be renamed over. The
    // content is written without trouble, and the failure comes only at the last step.
    ScratchFolder::write(target / "inside", "kept");
    EXPECT_NE(errorOfWrite(target, "content"), std::errc{});
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"busy"});
    EXPECT_EQ(ScratchFolder::contents(target / "inside"), "kept");
}

TEST(AtomicFile, FailingProducerLeavesTheOldFile) {
    ScratchFolder scratch;
    const auto file = scratch / "settings.json";
    ScratchFolder::write(file, "old");
    EXPECT_THROW(AtomicFile::write(file,
                                   [](const AtomicFile::Sink& sink) {
                                       // Four bytes are handed over before the throw, so the
                                       // temporary already exists and has to be removed.
                                       sink(std::span<const std::uint8_t>(
                                           reinterpret_cast<const std::uint8_t*>("half"), 4));
                                       throw std::runtime_error("producer failed");
                                   }),
                 std::runtime_error);
    expectUntouched(file, "old");
}

// The file-size limit fails a write as a full disk would, for any user.
TEST(AtomicFile, WriteFailingPartWayLeavesTheOldFile) {
    ScratchFolder scratch;
    const auto file = scratch / "essence.wav";
    ScratchFolder::write(file, "old");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error instead.
    auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 1 MiB against a limit of 4096 bytes: the write can begin but not finish.
    const auto error = errorOfWrite(file, std::string(1 << 20, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are back before the checks, so a failing check can still write its report.
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(error, std::errc::file_too_large);
    expectUntouched(file, "old");
}

TEST(AtomicFile, FullDiskLeavesTheOldFile) {
    ScratchFolder scratch;
    SmallTmpfs disk(scratch / "disk", "size=64k,mode=0700");
    // Without the mount the folder would lie on the ordinary disk, where 1 MiB fits and nothing
    // would fail.
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small tmpfs here";
    const auto file = scratch / "disk" / "essence.wav";
    ScratchFolder::write(file, "old");
    EXPECT_EQ(errorOfWrite(file, std::string(1 << 20, 'x')), std::errc::no_space_on_device);
    expectUntouched(file, "old");
}

TEST(AtomicFile, ReadOnlyFolderLeavesTheOldFile) {
    ScratchFolder scratch;
    const auto folder = scratch / "folder";
    const auto file = folder / "settings.json";
    SmallTmpfs disk(folder, "size=64k,mode=0700");
    // Written after the mount, which would otherwise hide the file, and before the folder turns
    // read-only.
    ScratchFolder::write(file, "old");
    if (disk.mounted()) {
        ASSERT_TRUE(disk.makeReadOnly());
    } else {
        // Permission bits do not stop the superuser, so the chmod below would prove nothing.
        if (::geteuid() == 0)
            GTEST_SKIP() << "the superuser writes into any folder it cannot remount read-only";
        // 0500 leaves reading and searching, so the folder can still be listed below, but no
        // temporary can be created in it.
        ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    }
    // Any error will do, since the two ways fail differently: a read-only file system in one, a
    // denied permission in the other.
    EXPECT_NE(errorOfWrite(file, "new"), std::errc{});
    expectUntouched(file, "old");
}

} // namespace
} // namespace kadro
