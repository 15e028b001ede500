#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/TempFolder.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillon;

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

template <class F> QuillonWireError peerError(F&& f) {
    return quillon::testing::thrownError<QuillonWireError>(std::forward<F>(f),
                                                           QuillonWireError::credentialsUnavailable(0));
}

} // namespace

TEST(PanelPeerCredentials, SameUserOnAConnectedPair) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Fd a{pair[0]}, b{pair[1]};
    auto peer = PanelPeerCredentials::requireSameUser(a.fd);
    EXPECT_EQ(peer.processIdentifier, ::getpid());
    EXPECT_EQ(peer.userIdentifier, ::geteuid());
    EXPECT_EQ(PanelPeerCredentials::of(b.fd), peer);
}

TEST(PanelPeerCredentials, UnconnectedSocketHasNoPeer) {
    Fd s{::socket(AF_UNIX, SOCK_STREAM, 0)};
    EXPECT_EQ(peerError([&] { PanelPeerCredentials::requireSameUser(s.fd); }).kind(),
              QuillonWireError::Case::credentialsUnavailable);
    EXPECT_EQ(peerError([] { PanelPeerCredentials::of(-1); }),
              QuillonWireError::credentialsUnavailable(EBADF));
}

TEST(PanelPeerCredentials, AnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    constexpr uid_t nobody = 65534;
    quillon::testing::TempFolder tmp;
    ::chmod(tmp.path().c_str(), 0777);
    const auto path = tmp.path() / "s.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());

    Fd listener{::socket(AF_UNIX, SOCK_STREAM, 0)};
    ASSERT_EQ(::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::chmod(path.c_str(), 0777);
    ASSERT_EQ(::listen(listener.fd, 1), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        char byte;
        (void)::read(s, &byte, 1); // hold the connection until the parent has checked it
        ::_exit(0);
    }
    Fd accepted{::accept(listener.fd, nullptr, nullptr)};
    ASSERT_GE(accepted.fd, 0);
    EXPECT_EQ(peerError([&] { PanelPeerCredentials::requireSameUser(accepted.fd); }),
              QuillonWireError::differentUser(nobody));
    EXPECT_EQ(PanelPeerCredentials::of(accepted.fd).processIdentifier, child);
    ::close(accepted.fd);
    accepted.fd = -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
