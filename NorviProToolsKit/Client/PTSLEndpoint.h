#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace norvi::protools {

// Where the scripting service listens by default.
struct PTSLEndpoint {
    static constexpr std::string_view host = "127.0.0.1";
    static constexpr std::int64_t port = 31416;
    // Names another port on the loopback host (tests and the stand-in).
    static constexpr const char* portVariable = "KADRO_PTSL_PORT";

    // The port a text names; none unless it is a whole number from 1 to 65535.
    static std::optional<std::int64_t> parsePort(const char* text);
    // $KADRO_PTSL_PORT when it names a port, else the default port.
    static std::int64_t configuredPort();
};

} // namespace norvi::protools
