#include "NorviQuillonKit/QuillonDaemon/UnixSocketListener.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/FileMode.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillon;
namespace fs = std::filesystem;

namespace {

template <class F> QuillonDaemonError socketError(F&& f) {
    return quillon::testing::thrownError<QuillonDaemonError>(
        std::forward<F>(f), QuillonDaemonError::plain(QuillonDaemonError::Case::connectionClosed));
}

// A socket file bound and abandoned, as a crashed daemon leaves it.
void leaveStaleSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

struct ListenerRoots {
    kadro::testing::ScratchFolder folder;
    fs::path support = folder / "support";
    fs::path temporary = folder / "tmp";
    PanelPaths paths{"com.kadro.tests",   "Quillon Test.app", "quillon-test",
                     "quillon-test.sock", "PanelDaemon",      "panel.sock"};

    ListenerRoots() {
        fs::create_directories(support);
        fs::create_directory(temporary);
        fs::permissions(temporary, fs::perms::owner_all, fs::perm_options::replace);
    }
    fs::path daemonFolder() const { return support / "com.kadro.tests" / "PanelDaemon"; }
    std::unique_ptr<UnixSocketListener> listen(std::int64_t maximumQueuedBytes = 1 << 20) const {
        return std::make_unique<UnixSocketListener>(paths, ::getuid(), maximumQueuedBytes, support,
                                                    temporary);
    }
};

} // namespace

TEST(UnixSocketListener, SetsUpOwnerOnlyFilesAndAdmitsOneDaemonPerUser) {
    ListenerRoots roots;
    auto listener = roots.listen();
    EXPECT_EQ(listener->socketURL(), roots.daemonFolder() / "panel.sock");
    EXPECT_EQ(kadro::testing::fileMode(roots.support / "com.kadro.tests"), 0700u);
    EXPECT_EQ(kadro::testing::fileMode(roots.daemonFolder()), 0700u);
    EXPECT_EQ(kadro::testing::fileMode(roots.daemonFolder() / "panel.sock") & 0777, 0600u);
    EXPECT_EQ(kadro::testing::fileMode(roots.daemonFolder() / "daemon.lock"), 0600u);
    EXPECT_EQ(listener->accept(), nullptr);

    // A second daemon fails at the lock and leaves the first one's socket alone.
    EXPECT_EQ(socketError([&] { roots.listen(); }),
              QuillonDaemonError::plain(QuillonDaemonError::Case::lockUnavailable));
    quillon::testing::PanelTestClient client(listener->socketURL());
    auto connection = listener->accept();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->peer().processIdentifier, ::getpid());

    // Closing removes the socket file and releases the lock; the lock file stays.
    listener->close();
    listener->close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(roots.daemonFolder() / "panel.sock")));
    EXPECT_TRUE(fs::exists(roots.daemonFolder() / "daemon.lock"));
    EXPECT_EQ(socketError([&] { listener->accept(); }),
              QuillonDaemonError::system(QuillonDaemonError::Case::acceptFailed, EBADF));
    EXPECT_NO_THROW(roots.listen());
}

TEST(UnixSocketListener, AStaleSocketIsReplacedAndAnythingElseIsLeftAlone) {
    {
        ListenerRoots roots;
        fs::create_directories(roots.daemonFolder());
        fs::permissions(roots.daemonFolder(), fs::perms::owner_all, fs::perm_options::replace);
        leaveStaleSocket(roots.daemonFolder() / "panel.sock");
        std::vector<fs::path> cleaned;
        UnixSocketListener listener(roots.paths, ::getuid(), 1024, roots.support, roots.temporary,
                                    [&](const fs::path& p) { cleaned.push_back(p); });
        EXPECT_EQ(cleaned, std::vector<fs::path>{listener.socketURL()});
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(roots.daemonFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"daemon.lock", "panel.sock"}))
            << "no quarantined file remains";
        quillon::testing::PanelTestClient client(listener.socketURL());
        EXPECT_NE(listener.accept(), nullptr);
    }
    const std::function<void(const fs::path&)> intruders[] = {
        [](const fs::path& p) { std::ofstream(p) << "x"; },
        [](const fs::path& p) { fs::create_directory(p); },
    };
    for (const auto& plant : intruders) {
        ListenerRoots roots;
        fs::create_directories(roots.daemonFolder());
        fs::permissions(roots.daemonFolder(), fs::perms::owner_all, fs::perm_options::replace);
        const fs::path socket = roots.daemonFolder() / "panel.sock";
        plant(socket);
        EXPECT_EQ(socketError([&] { roots.listen(); }),
                  QuillonDaemonError::plain(QuillonDaemonError::Case::unsafeExistingSocket));
        EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
        fs::remove(socket);
        EXPECT_NO_THROW(roots.listen()) << "a refused set-up released the lock";
    }
}

TEST(UnixSocketListener, TheLockFileIsNeverOpenedThroughALink) {
    ListenerRoots roots;
    fs::create_directories(roots.daemonFolder());
    fs::permissions(roots.daemonFolder(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path target = roots.folder / "elsewhere";
    fs::create_symlink(target, roots.daemonFolder() / "daemon.lock");
    EXPECT_EQ(socketError([&] { roots.listen(); }),
              QuillonDaemonError::plain(QuillonDaemonError::Case::lockUnavailable));
    EXPECT_FALSE(fs::exists(target));
}

TEST(UnixSocketListener, RefusesUnsafeSetUps) {
    ListenerRoots roots;
    EXPECT_EQ(socketError([&] { roots.listen(0); }),
              QuillonDaemonError::plain(QuillonDaemonError::Case::queueLimitExceeded));
    EXPECT_FALSE(fs::exists(roots.support / "com.kadro.tests")) << "nothing made before the queue check";

    PanelPaths escaping = roots.paths;
    escaping.containerName = "..";
    EXPECT_EQ(socketError([&] {
                  UnixSocketListener(escaping, ::getuid(), 1024, roots.support, roots.temporary);
              }).kind(),
              QuillonDaemonError::Case::invalidPaths);

    // A daemon folder that is a link out of the application-support root is refused.
    fs::create_directories(roots.support / "com.kadro.tests");
    fs::permissions(roots.support / "com.kadro.tests", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(roots.folder / "decoy");
    fs::create_directory_symlink(roots.folder / "decoy", roots.daemonFolder());
    EXPECT_EQ(socketError([&] { roots.listen(); }).kind(), QuillonDaemonError::Case::invalidPaths);
    EXPECT_TRUE(fs::is_empty(roots.folder / "decoy"));
}

TEST(UnixSocketListener, ALongSocketPathFallsBackToTheTemporaryRootWhileTheLockStays) {
    ListenerRoots roots;
    // Deep enough that the daemon folder's socket path no longer fits a socket address.
    const fs::path deep = roots.support / std::string(100, 'd');
    fs::create_directories(deep);
    UnixSocketListener listener(roots.paths, ::getuid(), 1024, deep, roots.temporary);
    EXPECT_EQ(listener.socketURL(), roots.temporary / "quillon-test.sock");
    EXPECT_TRUE(fs::exists(deep / "com.kadro.tests" / "PanelDaemon" / "daemon.lock"));
    quillon::testing::PanelTestClient client(listener.socketURL());
    EXPECT_NE(listener.accept(), nullptr);
    listener.close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(roots.temporary / "quillon-test.sock")));
}

TEST(UnixSocketListener, AForeignTemporaryFolderMattersOnlyWhenTheFallbackNeedsIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder that belongs to another user";
    ListenerRoots roots;
    // Another user made the temporary folder first.
    ASSERT_EQ(::chown(roots.temporary.c_str(), 65534, 65534), 0);
    {
        // Under the user's own roots the primary socket is served; the temporary folder is not touched.
        kadro::ScopedPlatformFolders scoped({roots.support, roots.temporary, {}});
        UnixSocketListener listener(roots.paths, ::getuid(), 1024);
        EXPECT_EQ(listener.socketURL(), roots.daemonFolder() / "panel.sock");
        quillon::testing::PanelTestClient client(listener.socketURL());
        EXPECT_NE(listener.accept(), nullptr);
    }
    // Where the fallback is needed, the folder is refused with the reason.
    const fs::path deep = roots.support / std::string(100, 'd');
    fs::create_directories(deep);
    const auto refusal = socketError([&] { UnixSocketListener(roots.paths, ::getuid(), 1024, deep, roots.temporary); });
    EXPECT_EQ(refusal.kind(), QuillonDaemonError::Case::unsafeSocketFolder);
    EXPECT_EQ(std::string(refusal.what()),
              "unsafeSocketFolder(private folder " + roots.temporary.string() + " belongs to another user)");
    EXPECT_TRUE(fs::is_empty(roots.temporary));
}

TEST(UnixSocketListener, ClosingLeavesASocketThatReplacedOursInPlace) {
    ListenerRoots roots;
    auto listener = roots.listen();
    const fs::path socket = listener->socketURL();
    fs::remove(socket);
    leaveStaleSocket(socket);
    listener->close();
    EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
}
