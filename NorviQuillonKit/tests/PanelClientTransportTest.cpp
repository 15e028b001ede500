#include "NorviQuillonKit/Quillon/PanelUnixClientTransport.h"
#include "NorviQuillonKit/Quillon/PanelUnixClientTransportFactory.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonTesting/ScriptedPanelDaemon.h"
#include "NorviQuillonKit/tests/DaemonClientHarness.h"
#include "NorviQuillonKit/tests/ForeignUserListener.h"
#include "NorviQuillonKit/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>

using namespace quillon;
using namespace quillon::testing;
using namespace std::chrono_literals;

namespace {

using TransportError = QuillonError;

std::size_t transportTestOpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// One connected pair: the transport under test and the daemon's raw end.
struct TransportTestPair {
    explicit TransportTestPair(asio::io_context& io) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
            throw std::runtime_error("socketpair");
        transport = std::make_shared<PanelUnixClientTransport>(io.get_executor(), fds[0], ::getuid());
        daemon = fds[1];
    }
    ~TransportTestPair() {
        if (daemon >= 0) ::close(daemon);
    }
    void daemonWrites(std::size_t count, std::uint8_t fill = 0x5A) const {
        const Bytes bytes(count, fill);
        std::size_t sent = 0;
        while (sent < count) {
            const ssize_t n = ::send(daemon, bytes.data() + sent, count - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("daemon write failed");
            sent += static_cast<std::size_t>(n);
        }
    }
    std::shared_ptr<PanelUnixClientTransport> transport;
    int daemon = -1;
};

TransportError transportFailure(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const TransportError& error) {
        return error;
    }
    throw std::runtime_error("the transport did not fail");
}

void waitForClose(PanelTestClient& panel) {
    panel.closedWithoutMoreFrames();
}

} // namespace

TEST(PanelClientTransport, SocketPathsAtTheAddressLimit) {
    DaemonClientHarness loop;
    TempFolder folder;
    PanelUnixClientTransportFactory factory(200ms, loop.clock);
    const auto pathOf = [&](std::size_t length) {
        return folder.path() / std::string(length - folder.path().string().size() - 1, 's');
    };

    ScriptedPanelDaemon daemon(pathOf(107), {waitForClose});
    auto transport = loop.run(factory.connect(daemon.socket()));
    EXPECT_EQ(transport->peerUserIdentifier(), ::getuid());
    transport->close();
    EXPECT_TRUE(daemon.finish().empty());

    const std::size_t before = transportTestOpenDescriptors();
    EXPECT_EQ(failureOf<TransportError>(loop.start(factory.connect(pathOf(108)))),
              TransportError::connectFailed(ENAMETOOLONG));
    EXPECT_EQ(transportTestOpenDescriptors(), before);
}

TEST(PanelClientTransport, NothingListeningFailsWithTheSystemErrorAndLeavesNoDescriptor) {
    DaemonClientHarness loop;
    TempFolder folder;
    PanelUnixClientTransportFactory factory(200ms, loop.clock);
    // A socket file that is bound but never listened on refuses connections.
    const auto bound = folder.path() / "bound.sock";
    const int boundFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, bound.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(boundFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // The event loop opens its own descriptors on first use.
    EXPECT_THROW(loop.run(factory.connect(folder.path() / "warm-up.sock")), TransportError);
    const std::pair<std::filesystem::path, int> cases[] = {{folder.path() / "missing.sock", ENOENT},
                                                           {bound, ECONNREFUSED}};
    for (const auto& [path, error] : cases) {
        const std::size_t before = transportTestOpenDescriptors();
        EXPECT_EQ(failureOf<TransportError>(loop.start(factory.connect(path))),
                  TransportError::connectFailed(error))
            << path;
        EXPECT_EQ(transportTestOpenDescriptors(), before) << path;
    }
    ::close(boundFd);
}

TEST(PanelClientTransport, ConnectTimeoutIsKeptInWholeClampedMilliseconds) {
    auto clock = std::make_shared<kadro::ManualClock>();
    const std::pair<kadro::Duration, std::int32_t> cases[] = {
        {0ms, 1}, {-5s, 1}, {200ms, 200}, {1500999us, 1500}, {std::chrono::hours(24 * 30), INT32_MAX}};
    for (const auto& [timeout, milliseconds] : cases)
        EXPECT_EQ(PanelUnixClientTransportFactory(timeout, clock).connectTimeoutMilliseconds(), milliseconds);
}

TEST(PanelClientTransport, ReadsHandOutWhatIsReadyAtMostSixtyFourKiBAtATime) {
    asio::io_context io;
    TransportTestPair pair(io);
    EXPECT_TRUE(pair.transport->read().empty());

    pair.daemonWrites(100'000);
    const Bytes first = pair.transport->read();
    EXPECT_EQ(first.size(), 65'536u);
    const Bytes rest = pair.transport->read();
    EXPECT_EQ(rest.size(), 100'000u - 65'536u);
    EXPECT_TRUE(pair.transport->read().empty());
}

TEST(PanelClientTransport, BytesSentJustBeforeTheCloseAreHandedOutBeforeTheClose) {
    asio::io_context io;
    TransportTestPair pair(io);
    pair.daemonWrites(5, 0x42);
    ::close(pair.daemon);
    pair.daemon = -1;

    EXPECT_EQ(pair.transport->read(), Bytes(5, 0x42));
    EXPECT_EQ(transportFailure([&] { pair.transport->read(); }), TransportError::connectionClosed());
    EXPECT_EQ(transportFailure([&] { pair.transport->read(); }), TransportError::connectionClosed());
}

TEST(PanelClientTransport, WritesTakeWhatTheKernelAcceptsAndAClosedPeerIsNoSignal) {
    asio::io_context io;
    TransportTestPair pair(io);
    EXPECT_EQ(pair.transport->write({}), 0u);

    // The daemon never reads: writes shrink to nothing, never an error.
    const Bytes chunk(256 * 1024, 1);
    std::size_t last = chunk.size();
    for (int i = 0; i < 64 && last > 0; ++i)
        last = pair.transport->write(chunk);
    EXPECT_EQ(last, 0u);

    ::close(pair.daemon);
    pair.daemon = -1;
    EXPECT_EQ(transportFailure([&] { pair.transport->write(chunk); }), TransportError::connectionClosed());
}

TEST(PanelClientTransport, CloseIsFinalAndIdempotent) {
    asio::io_context io;
    TransportTestPair pair(io);
    pair.transport->close();
    pair.transport->close();
    EXPECT_EQ(pair.transport->descriptor(), -1);
    EXPECT_EQ(transportFailure([&] { pair.transport->read(); }), TransportError::connectionClosed());
    EXPECT_EQ(transportFailure([&] { pair.transport->write(Bytes{1}); }), TransportError::connectionClosed());
    // The daemon's end sees the close.
    std::uint8_t byte;
    EXPECT_EQ(::recv(pair.daemon, &byte, 1, 0), 0);
}

TEST(PanelClientTransport, PeerOfAnotherUsersSocketIsThatUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a listener as another user";
    DaemonClientHarness loop;
    TempFolder folder;
    ForeignUserListener listener(folder.path() / "foreign.sock");
    PanelUnixClientTransportFactory factory(200ms, loop.clock);
    auto transport = loop.run(factory.connect(folder.path() / "foreign.sock"));
    EXPECT_EQ(transport->peerUserIdentifier(), ForeignUserListener::nobody);
}
