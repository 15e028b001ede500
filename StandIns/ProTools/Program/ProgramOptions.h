#pragma once
// The stand-in program's command line. parse() refuses a bad flag or value with std::invalid_argument
// whose text is the one line to show.
#include "StandIns/ProTools/Host/HostProfile.h"
#include "StandIns/ProTools/Session/StandInTimecodeRate.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace standin {

struct ProgramOptions {
    // A session the program creates at start: "{folder}/{name}/{name}.ptx".
    struct NewSession {
        std::string name;
        std::filesystem::path folder;
        std::int64_t sampleRate = 48000;
        StandInTimecodeRate timecodeRate{25};
        std::int64_t start = 0; // the session start, in samples from time code zero
    };

    static const std::string_view usage;

    bool help = false;
    // Prints this session file as session-info text and exits.
    std::optional<std::filesystem::path> print;
    std::uint16_t port = 31416; // 0: any free port
    std::optional<ServiceVersion> hostVersion = ServiceVersion{2025, 10, 0};
    wire::PrintStyle printStyle = wire::PrintStyle::allFields;
    wire::UnknownKeys unknownKeys = wire::UnknownKeys::refuse;
    std::filesystem::path templatesRoot; // empty: ~/Documents/Pro Tools/Session Templates
    // The user-interface socket's folder; empty: $KADRO_UI_SOCKET_DIR, else the runtime folder's.
    std::filesystem::path uiSocketFolder;
    bool testMode = false;
    // The helper's Accessibility trust starts off.
    bool untrusted = false;
    std::optional<std::filesystem::path> session;
    std::optional<NewSession> newSession;
    std::optional<std::filesystem::path> log;
    std::optional<std::filesystem::path> dump;

    // `arguments` without the program's name.
    static ProgramOptions parse(std::span<const char* const> arguments);
};

} // namespace standin
