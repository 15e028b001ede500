#pragma once
// The dates of the first and of the last launch, kept in user defaults.
#include "KadroShared/Core/Coding/Date.h"
#include "KadroShared/Core/Managers/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvi::analytics {

struct LaunchHistory {
    LaunchHistory() = delete;

    static constexpr std::string_view lastLaunchKey = "norvi.analytics.lastLaunchAt";
    static constexpr std::string_view firstLaunchKey = "norvi.analytics.firstLaunchAt";

    struct Launch {
        bool isFirst = false;
        std::optional<std::int64_t> daysSinceLast;
        bool operator==(const Launch&) const = default;
    };

    // Stores `now` as the last launch (and as the first when nothing is stored there); whole days since
    // the previous launch, a previous date after `now` counting 0. A non-date value is no previous launch.
    static Launch record(bool hasUsedAppBefore, kadro::UserDefaults& defaults, kadro::Date now);
    // None when nothing is stored or the value is not a date.
    static std::optional<kadro::Date> firstLaunchDate(const kadro::UserDefaults& defaults);
};

} // namespace norvi::analytics
