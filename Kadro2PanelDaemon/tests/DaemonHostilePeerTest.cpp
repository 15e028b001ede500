// The daemon program against hostile peers on its real socket.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

using namespace quillon;
using namespace std::chrono_literals;
using kadro::testing::DaemonProgram;
using quillon::testing::PanelTestClient;

namespace {

// Writes what the socket takes now of what is left of `bytes`, without waiting; the bytes taken.
std::size_t sendWhatFits(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    return sent;
}

// A panel that dials as the panel does after a refusal: again a moment later, a bounded number of times.
std::unique_ptr<PanelTestClient> admittedPanel(const DaemonProgram& daemon, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto panel = std::make_unique<PanelTestClient>(daemon.socket(), 10s);
        panel->send(PanelTestClient::helloFrame(PanelTestClient::hello()));
        if (panel->next().opcode == PanelOpcode::helloAck) return panel;
        std::this_thread::sleep_for(500ms);
    }
    return nullptr;
}

} // namespace

// Eight panels say HELLO and stall in the middle of a 32 MiB frame: the daemon holds no more of their
// frames than its budget, and a new panel gets in long before their frames' deadline.
TEST(DaemonHostilePeer, PanelsStalledInTheMiddleOfLargeFramesHoldTheBudgetAndKeepNoPanelOut) {
    DaemonProgram daemon;
    auto first = daemon.start(10s);
    ASSERT_NE(first, nullptr) << "the daemon's socket never answered";
    std::vector<std::unique_ptr<PanelTestClient>> stalling;
    stalling.push_back(std::move(first));
    while (stalling.size() < 8)
        stalling.push_back(std::make_unique<PanelTestClient>(daemon.socket(), 10s));
    Bytes frame = PanelFrame(PanelOpcode{0x10}, 1, Bytes(PanelWire::maxPayloadLength, 'x')).encoded();
    frame.resize(frame.size() / 2); // half of it, then nothing
    std::vector<std::size_t> sent(stalling.size());
    for (auto& client : stalling)
        client->handshake();

    // Pushed until the daemon takes no more for a second.
    for (auto quietSince = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - quietSince < 1s;) {
        bool took = false;
        for (std::size_t i = 0; i < stalling.size(); ++i) {
            const std::size_t n = sendWhatFits(stalling[i]->fd(), std::span(frame).subspan(sent[i]));
            sent[i] += n;
            took = took || n > 0;
        }
        if (took) quietSince = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(20ms);
    }
    std::size_t total = 0;
    for (const std::size_t n : sent)
        total += n;
    // Two of the frames fit the budget; the others wait in their sockets (before: all 128 MiB were taken).
    EXPECT_LT(total, 48u << 20) << "the daemon took " << total << " bytes";

    // The frame deadline is 30 s; the panel is admitted within a few tries.
    auto panel = admittedPanel(daemon, 12);
    ASSERT_NE(panel, nullptr) << "no panel got in";
    panel->request(PanelOpcode::ping, 2);
    EXPECT_EQ(panel->next().opcode, PanelOpcode::pong);
    const PanelFrame refusal = stalling.front()->next();
    EXPECT_EQ(PanelTestClient::errorOf(refusal).code(), PanelDaemonErrorCode::frameTimeout);
    EXPECT_EQ(PanelTestClient::errorOf(refusal).message(), "A frame stalled while other panels waited.");
    EXPECT_EQ(daemon.shutDown(*panel), 0);
}

namespace {

// Connects to `socket` as user "nobody" from a child process and waits for the daemon to hang up;
// whether it did.
bool connectAsNobodyAndAwaitTheClose(const std::filesystem::path& socket) {
    constexpr uid_t nobody = 65534;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on.
        char byte;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        timeval guard{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        ::_exit(::recv(fd, &byte, 1, 0) == 0 ? 0 : 2);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(DaemonHostilePeer, APeerOfAnotherUserIsClosedWithALineSayingWho) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    DaemonProgram daemon;
    auto panel = daemon.start(10s);
    ASSERT_NE(panel, nullptr) << "the daemon's socket never answered";
    // Opened up for the test, so that another user reaches the socket and only the daemon's own check is left.
    namespace fs = std::filesystem;
    for (fs::path p = daemon.socket().parent_path(); p != p.root_path(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(daemon.socket(), fs::perms::all, fs::perm_options::add);

    ASSERT_TRUE(connectAsNobodyAndAwaitTheClose(daemon.socket()));
    EXPECT_TRUE(kadro::testing::waitUntil(
        [&] { return daemon.systemLog().find("refused a connection from another user: uid 65534, pid ") !=
                     std::string::npos; },
        10s))
        << daemon.systemLogEnd();
    panel->handshake();
    EXPECT_EQ(daemon.shutDown(*panel), 0);
}

TEST(DaemonHostilePeer, ASocketFolderOpenToOthersStopsTheDaemonNamingTheFolderAndTheReason) {
    DaemonProgram daemon;
    const auto folder = daemon.socket().parent_path();
    daemon.makePrivateFolder(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0755), std::filesystem::perm_options::replace);
    const auto outcome = daemon.runAnother();
    const auto* exited = std::get_if<kadro::HelperProcess::Exited>(&outcome);
    ASSERT_NE(exited, nullptr) << "the daemon did not end";
    EXPECT_EQ(exited->status, 1);
    EXPECT_NE(exited->stderr.find("cannot serve: unsafeSocketFolder(private folder " + folder.string() +
                                  " has mode 0755, not 0700)"),
              std::string::npos)
        << exited->stderr;
}
