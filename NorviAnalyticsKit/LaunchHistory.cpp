/*
 * Stores launch dates in user defaults and derives the launch facts from them. The previous date
 * is read before the new one overwrites it.
 */
#include "NorviAnalyticsKit/LaunchHistory.h"

namespace norvi::analytics {

namespace {
constexpr std::int64_t microsPerDay = 86'400'000'000;
}

LaunchHistory::Launch LaunchHistory::record(bool hasUsedAppBefore, kadro::UserDefaults& defaults,
                                            kadro::Date now) {
    const auto previous = defaults.date(lastLaunchKey);
    defaults.set(lastLaunchKey, now);
    // Tests for any value, so even one that is not a date stays.
    if (!defaults.object(firstLaunchKey)) defaults.set(firstLaunchKey, now);
    if (!previous) return {!hasUsedAppBefore, std::nullopt};
    // Integer division drops the part day: 47 hours give 1.
    const std::int64_t elapsed =
        std::max<std::int64_t>(0, now.microsSinceReference - previous->microsSinceReference);
    return {false, elapsed / microsPerDay};
}

std::optional<kadro::Date> LaunchHistory::firstLaunchDate(const kadro::UserDefaults& defaults) {
    return defaults.date(firstLaunchKey);
}

} // namespace norvi::analytics
