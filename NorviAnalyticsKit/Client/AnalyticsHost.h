#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace norvi::analytics {

// The analytics service's address as the client uses it: https only, http allowed for a loopback
// host (127.0.0.0/8, ::1, localhost), no user information.
struct AnalyticsHost {
    std::string baseURL; // without trailing "/"
    bool loopback = false;

    // None for any other address.
    static std::optional<AnalyticsHost> parse(std::string_view text);
    // 127.0.0.0/8, ::1 (bracketed or not) or "localhost".
    static bool isLoopbackHost(const std::string& host);
    std::string batchURL() const { return baseURL + "/batch/"; }
};

} // namespace norvi::analytics
