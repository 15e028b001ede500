// A ping through the daemon socket server against a bare Unix-socket echo of the same 16 bytes.
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include "KadroShared/Core/Async/TaskGroup.h"

#include <asio/io_context.hpp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace quillon;

class NoCommands final : public PanelDaemonRouter {
public:
    asio::awaitable<Bytes> route(PanelOpcode, std::uint64_t, Bytes, Progress) override {
        throw std::runtime_error("no commands");
        co_return Bytes{};
    }
    asio::awaitable<void> cancel(std::uint64_t) override { co_return; }
    asio::awaitable<void> shutdownWhenIdle() override { co_return; }
};

int connectTo(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("connect failed");
    return fd;
}

void writeAll(int fd, const Bytes& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) throw std::runtime_error("write failed");
        sent += static_cast<std::size_t>(n);
    }
}

Bytes readExactly(int fd, std::size_t count) {
    Bytes bytes(count);
    for (std::size_t got = 0; got < count;) {
        const ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n <= 0) throw std::runtime_error("read failed");
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

// A scratch folder of mode 0700 for the run's roots.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "kadro-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void pingRoundTrip(benchmark::State& state) {
    Scratch scratch;
    kadro::ScopedPlatformFolders roots({scratch.path / "support", scratch.path / "tmp", {}});
    const PanelDaemonPackaging packaging("bench-daemon", "Bench Daemon", "com.kadro.bench.helper",
                                         "bench-daemon", "com.kadro.bench", "bench-daemon.sock");
    asio::io_context io;
    auto server =
        QuillonDaemon::makeServer(io.get_executor(), PanelPaths(packaging), std::make_shared<NoCommands>(),
                                  QuillonDaemon::capabilities, {8, 64 * 1024 * 1024, "1.0.0", 8});
    kadro::TaskGroup tasks(io.get_executor());
    tasks.spawn(server->run(), "bench daemon");
    std::thread loop([&] { io.run(); });

    const int fd = connectTo(server->socketURL());
    const PanelHello hello{
        std::string(PanelWire::helloMagic),    PanelWire::protocolVersion,
        std::string(PanelWire::kitVersion),    PanelBundleIdentifier::make("com.kadro.bench.panel").value(),
        static_cast<std::int32_t>(::getpid()), QuillonDaemon::capabilities};
    writeAll(fd, PanelCodec::frame(PanelOpcode::hello, 1, hello).encoded());
    const Bytes ackHeader = readExactly(fd, PanelFrame::headerLength);
    readExactly(fd, kadro::loadLE<std::uint32_t>(ackHeader.data()));

    const Bytes ping = PanelFrame(PanelOpcode::ping, 2).encoded();
    for (auto _ : state) {
        writeAll(fd, ping);
        benchmark::DoNotOptimize(readExactly(fd, PanelFrame::headerLength));
    }
    ::close(fd);
    tasks.spawn(server->stop(), "bench daemon stop");
    loop.join();
}

void bareEcho(benchmark::State& state) {
    Scratch scratch;
    const fs::path path = scratch.path / "echo.sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0)
        throw std::runtime_error("listen failed");
    std::thread echo([listener] {
        const int peer = ::accept(listener, nullptr, nullptr);
        std::uint8_t buffer[PanelFrame::headerLength];
        for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
            if (::write(peer, buffer, static_cast<std::size_t>(n)) != n) break;
        ::close(peer);
    });
    const int fd = connectTo(path);
    const Bytes ping = PanelFrame(PanelOpcode::ping, 2).encoded();
    for (auto _ : state) {
        writeAll(fd, ping);
        benchmark::DoNotOptimize(readExactly(fd, PanelFrame::headerLength));
    }
    ::close(fd);
    echo.join();
    ::close(listener);
}

} // namespace

BENCHMARK(pingRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bareEcho)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    return kadro::bench::runWithRatios(argc, argv,
                                       {kadro::bench::Ratio::described("panel ping through the daemon", "pingRoundTrip",
                                                                       "bareEcho", "a bare Unix-socket echo")});
}
