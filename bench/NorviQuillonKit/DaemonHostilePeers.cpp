// The daemon program against each hostile peer of its socket tests: what it held (resident memory after
// the peers settled, and its peak) and how long a new panel then waits from its connect to its first pong.
// A plain program: `bench_DaemonHostilePeers [NAME PART]` prints one table row per case.
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/HostilePropertyLists.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using quillon::Bytes;
using quillon::PanelFrame;
using quillon::PanelOpcode;
using quillon::testing::PanelTestClient;
using Clients = std::vector<std::unique_ptr<PanelTestClient>>;
using Clock = std::chrono::steady_clock;

// The daemon program under scratch roots of its own.
class BenchDaemon {
public:
    BenchDaemon() {
        std::filesystem::create_directories(folder_ / "support");
        const std::map<std::string, std::string> environment{{"HOME", folder_.path().string()},
                                                              {"XDG_DATA_HOME", (folder_ / "support").string()},
                                                              {"TMPDIR", folder_.path().string()},
                                                              {"PATH", "/usr/bin:/bin"}};
        process_.emplace(kadro::testing::build::daemonProgram, std::vector<std::string>{},
                         kadro::testing::ChildProcess::Streams{.errors = folder_ / "stderr.txt"}, environment);
    }
    std::filesystem::path socket() const {
        return quillon::Kadro2Wire::standard()
            .paths()
            .socketLocation(folder_ / "support", folder_ / ("kadro-" + std::to_string(::geteuid())))
            .socket;
    }
    // The first panel, once the socket answers.
    std::unique_ptr<PanelTestClient> connect() const {
        for (int i = 0; i < 500; ++i) {
            try {
                return std::make_unique<PanelTestClient>(socket(), 60s);
            } catch (const std::system_error&) {
                std::this_thread::sleep_for(10ms);
            }
        }
        return nullptr;
    }
    pid_t pid() const { return process_->pid(); }
    void stop() {
        process_->signal(SIGTERM);
        process_->exitStatus(20s);
    }

private:
    kadro::testing::ScratchFolder folder_;
    std::optional<kadro::testing::ChildProcess> process_;
};

// VmRSS or VmHWM of the process, in MB.
double memoryOf(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}

// Connects and says HELLO until the daemon takes the panel, then pings: the seconds that took.
double newPanelWait(const std::filesystem::path& socket) {
    const auto start = Clock::now();
    while (Clock::now() - start < 90s) {
        try {
            PanelTestClient panel(socket, 60s);
            panel.handshake();
            panel.request(PanelOpcode::ping, 7);
            if (panel.next().opcode == PanelOpcode::pong)
                return std::chrono::duration<double>(Clock::now() - start).count();
        } catch (const std::exception&) {
            std::this_thread::sleep_for(50ms); // refused: a panel tries again
        }
    }
    return -1;
}

std::unique_ptr<PanelTestClient> established(const std::filesystem::path& socket) {
    auto client = std::make_unique<PanelTestClient>(socket, 60s);
    client->handshake();
    return client;
}

// The first `sent` bytes of a request frame of the largest payload, written on a thread of its own (the
// daemon may not read them); a write the daemon ends is dropped.
void stallInsideALargestFrame(PanelTestClient& client, std::size_t sent, std::vector<std::jthread>& writers) {
    static const Bytes frame = PanelFrame(PanelOpcode{0x07}, 2, Bytes(quillon::PanelWire::maxPayloadLength, 's')).encoded();
    writers.emplace_back([&client, sent] {
        try {
            client.sendBytes(std::span(frame.data(), sent));
        } catch (const std::exception&) {
        }
    });
}

struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&, Clients&, std::vector<std::jthread>&)> open;
};

const Case cases[] = {
    {"none (baseline)", [](const auto&, Clients&, auto&) {}},
    {"8 connections that never say HELLO",
     [](const auto& socket, Clients& c, auto&) {
         for (int i = 0; i < 8; ++i) c.push_back(std::make_unique<PanelTestClient>(socket, 60s));
     }},
    {"8 HELLOs stalled after their header",
     [](const auto& socket, Clients& c, auto&) {
         const Bytes hello = PanelTestClient::helloFrame(PanelTestClient::hello()).encoded();
         for (int i = 0; i < 8; ++i) {
             c.push_back(std::make_unique<PanelTestClient>(socket, 60s));
             c.back()->sendBytes(std::span(hello.data(), PanelFrame::headerLength + 4));
         }
     }},
    {"HELLO of 175,000 nested XML levels",
     [](const auto& socket, Clients& c, auto&) {
         c.push_back(std::make_unique<PanelTestClient>(socket, 60s));
         quillon::PanelFrame frame = PanelTestClient::helloFrame(PanelTestClient::hello());
         frame.payload = kadro::testing::nestedXmlPropertyList(175'000);
         try {
             c.back()->send(frame);
         } catch (const std::exception&) {
         }
     }},
    {"header declaring 4 GiB",
     [](const auto& socket, Clients& c, auto&) {
         c.push_back(established(socket));
         Bytes header = PanelFrame(PanelOpcode::ping, 4, Bytes{1}).encoded();
         header.resize(PanelFrame::headerLength);
         kadro::storeLE<std::uint32_t>(header.data(), 0xFFFFFFFFu);
         c.back()->sendBytes(header);
     }},
    {"panel that never reads, 5 M pings",
     [](const auto& socket, Clients& c, auto& writers) {
         c.push_back(established(socket));
         Bytes pings;
         for (std::uint64_t id = 0; id < 5'000'000; ++id) {
             const Bytes ping = PanelFrame(PanelOpcode::ping, id + 10).encoded();
             pings.insert(pings.end(), ping.begin(), ping.end());
         }
         writers.emplace_back([client = c.back().get(), pings = std::move(pings)] {
             try {
                 client->sendBytes(pings);
             } catch (const std::exception&) {
             }
         });
     }},
    {"8 panels stalled 16 MiB into a 32 MiB frame",
     [](const auto& socket, Clients& c, auto& writers) {
         for (int i = 0; i < 8; ++i) c.push_back(established(socket));
         for (auto& client : c) stallInsideALargestFrame(*client, 16 << 20, writers);
     }},
    {"8 panels stalled 1 byte short of a 32 MiB frame",
     [](const auto& socket, Clients& c, auto& writers) {
         for (int i = 0; i < 8; ++i) c.push_back(established(socket));
         for (auto& client : c)
             stallInsideALargestFrame(*client, PanelFrame::headerLength + quillon::PanelWire::maxPayloadLength - 1,
                                      writers);
     }},
};

} // namespace

// With an argument, only the cases whose name holds it.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    std::printf("| case | daemon RSS before / after peers / peak (MB) | new panel's wait (s) | RSS 35 s later (MB) |\n");
    std::printf("|---|---|---|---|\n");
    for (const auto& c : cases) {
        if (std::string(c.name).find(only) == std::string::npos) continue;
        BenchDaemon daemon;
        auto first = daemon.connect();
        if (!first) return 1;
        first->handshake();
        const pid_t pid = daemon.pid();
        std::this_thread::sleep_for(500ms);
        const double before = memoryOf(pid, "VmRSS");
        first.reset(); // its slot goes to the peers, which keep the daemon up
        Clients hostile;
        std::vector<std::jthread> writers;
        c.open(daemon.socket(), hostile, writers);
        std::this_thread::sleep_for(1s);
        const double after = memoryOf(pid, "VmRSS");
        const double wait = newPanelWait(daemon.socket());
        std::this_thread::sleep_for(35s);
        const double later = memoryOf(pid, "VmRSS");
        std::printf("| %s | %.0f / %.0f / %.0f | %.2f | %.0f |\n", c.name, before, after, memoryOf(pid, "VmHWM"), wait,
                    later);
        std::fflush(stdout);
        for (auto& client : hostile) client->close();
        writers.clear();
        daemon.stop();
    }
    return 0;
}
