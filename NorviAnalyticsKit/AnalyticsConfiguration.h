#pragma once
#include <map>
#include <optional>
#include <string>

namespace norvi::analytics {

struct AnalyticsConfiguration {
    std::optional<std::string> apiKey;
    std::optional<std::string> host;                    // https, or http on a loopback address only
    std::map<std::string, std::string> superProperties; // registered once at start
    bool capturesCrashes = false;

    bool operator==(const AnalyticsConfiguration&) const = default;
};

} // namespace norvi::analytics
