// ProToolsStandIn: a test double of the workstation's scripting service on a loopback port.
#include "StandIns/ProTools/ProToolsStandIn.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view usage =
    "Usage: ProToolsStandIn [--port N] [--host-version YEAR.MINOR.REVISION | --host-version none]\n"
    "\n"
    "A test double of Pro Tools' scripting service (the ptsl.PTSL gRPC service), not Pro Tools.\n"
    "It listens on 127.0.0.1 and keeps an in-memory session that the commands create, open, change\n"
    "and close: tracks, clips, markers, the timeline selection, the transport and session events.\n"
    "A session-data import reads an AAF's tracks and clips into the session; the session-info text\n"
    "comes back in the reply. Sessions are saved as the stand-in's own JSON at\n"
    "{location}/{name}/{name}.ptx; real Pro Tools files cannot be read. Other imports and exports are\n"
    "checked and recorded, not carried out: no audio is read or written. Commands it does not know are\n"
    "refused as not implemented.\n"
    "\n"
    "  --port N           the port to listen on (default 31416)\n"
    "  --host-version V   the scripting version the host reports (default 2025.10.0); none plays a\n"
    "                     host too old to report one\n"
    "  --templates-root D the Session Templates folder: a group is a folder in it holding\n"
    "                     {name}.ptxt (default ~/Documents/Pro Tools/Session Templates)\n"
    "  --help             this text\n";

std::optional<standin::ServiceVersion> parseVersion(const std::string& text) {
    standin::ServiceVersion v;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d%c", &v.year, &v.minor, &v.revision, &tail) == 3) return v;
    return std::nullopt;
}

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "ProToolsStandIn: " << message << "\n\n" << usage;
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    std::uint16_t port = standin::ProToolsStandIn::defaultPort;
    standin::HostProfile profile;
    std::filesystem::path templatesRoot;
    if (const char* home = std::getenv("HOME"); home && *home)
        templatesRoot = std::filesystem::path(home) / "Documents/Pro Tools/Session Templates";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else if (arg == "--port") {
            const auto text = value();
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            if (*end || n < 1 || n > 65535) fail("not a port: " + text);
            port = static_cast<std::uint16_t>(n);
        } else if (arg == "--host-version") {
            const auto text = value();
            if (text == "none") {
                profile.serviceVersion.reset();
            } else if (auto v = parseVersion(text)) {
                profile.serviceVersion = v;
            } else {
                fail("not a version: " + text);
            }
        } else if (arg == "--templates-root") {
            templatesRoot = value();
        } else {
            fail("unknown argument: " + std::string(arg));
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr); // before the server's threads start

    standin::ProToolsStandIn standIn;
    standIn.host().setProfile(profile);
    standIn.host().withSessions([&](standin::SessionStore& store) {
        store.filesOnDisk = true;
        store.templatesRoot = templatesRoot;
    });
    try {
        standIn.start(port);
    } catch (const std::exception& error) {
        std::cerr << "ProToolsStandIn: " << error.what() << "\n";
        return 1;
    }
    std::cout << "ProToolsStandIn (a test double, not Pro Tools) listening on 127.0.0.1:" << standIn.port()
              << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    standIn.stop();
    return 0;
}
