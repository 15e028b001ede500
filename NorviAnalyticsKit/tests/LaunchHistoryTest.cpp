/*
 * Checks LaunchHistory against a fixed present time, so the day counts do not depend on the clock.
 * A table runs each case on fresh defaults, with or without a stored last launch, and a separate
 * test covers a first-launch value that is already there.
 */
#include "NorviAnalyticsKit/LaunchHistory.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace norvi::analytics {
namespace {

using kadro::Date;
using kadro::Json;

constexpr double hour = 3600;
const Date now = Date::fromUnixSeconds(1'800'000'000);

TEST(LaunchHistory, Cases) {
    const struct {
        const char* name;
        // Json and not Date, so that a case can store a value that is no date; nullopt stores
        // nothing.
        std::optional<Json> lastStored;
        bool hasUsedAppBefore;
        LaunchHistory::Launch expected;
    } cases[] = {
        {"first launch", std::nullopt, false, {true, std::nullopt}},
        {"first launch of a known user", std::nullopt, true, {false, std::nullopt}},
        {"47 hours later",
         kadro::dateValue(Date::fromUnixSeconds(now.unixSeconds() - 47 * hour)),
         false,
         {false, 1}},
        {"36 hours later",
         kadro::dateValue(Date::fromUnixSeconds(now.unixSeconds() - 36 * hour)),
         false,
         {false, 1}},
        {"a future previous launch",
         kadro::dateValue(Date::fromUnixSeconds(now.unixSeconds() + hour)),
         false,
         {false, 0}},
        {"a previous launch that is no date", Json("2020-01-01T00:00:00Z"), false, {true, std::nullopt}},
    };
    for (const auto& c : cases) {
        kadro::testing::ScratchFolder folder;
        kadro::UserDefaults defaults(folder / "d.defaults.json");
        if (c.lastStored) defaults.set(LaunchHistory::lastLaunchKey, *c.lastStored);
        // 47 and 36 hours both truncate to 1 day, and an hour in the future is raised to 0.
        EXPECT_EQ(LaunchHistory::record(c.hasUsedAppBefore, defaults, now), c.expected) << c.name;
        // The last launch is overwritten in every case, even over a future date or a non-date.
        EXPECT_EQ(defaults.date(LaunchHistory::lastLaunchKey), now) << c.name;
        EXPECT_EQ(LaunchHistory::firstLaunchDate(defaults), now) << c.name;
    }
}

TEST(LaunchHistory, FirstLaunchValueIsNeverReplaced) {
    kadro::testing::ScratchFolder folder;
    kadro::UserDefaults defaults(folder / "d.defaults.json");
    defaults.set(LaunchHistory::firstLaunchKey, Json(7));
    LaunchHistory::record(false, defaults, now);
    // The plain number 7 counts as present, so record leaves it, yet it does not read back as a
    // date.
    EXPECT_EQ(defaults.object(LaunchHistory::firstLaunchKey), Json(7));
    EXPECT_EQ(LaunchHistory::firstLaunchDate(defaults), std::nullopt);
}

} // namespace
} // namespace norvi::analytics
