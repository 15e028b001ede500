#pragma once
#include <cstdint>
#include <string_view>

namespace norvi::protools {

// Where the scripting service listens by default.
struct PTSLEndpoint {
    static constexpr std::string_view host = "127.0.0.1";
    static constexpr std::int64_t port = 31416;
};

} // namespace norvi::protools
