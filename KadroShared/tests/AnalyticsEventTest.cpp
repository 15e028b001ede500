/*
 * Pins the keys, values and spellings that analytics events turn into. One table pairs each event
 * with its full property map, and a second test goes the other way, from text to enumerator. The
 * maps are compared whole, so an extra key fails a case just as a missing one does.
 */
#include "KadroShared/Models/Analytics/AnalyticsEvent.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using E = AnalyticsEvent;
using P = SessionProcessedProperties;

TEST(AnalyticsEvent, PropertyMaps) {
    // The positional values land in the map as duration_s 12, no error code, items_failed 0,
    // items_warning 1 and track_count 4.
    const P withoutError{P::RunType::import,    P::Outcome::completed, 12, std::nullopt, 0, 1, 4,
                         P::Mode::matchTemplate};
    // Differs from the first in run type and error code alone, so the eighth key can be traced to
    // the error code.
    P withError = withoutError;
    withError.errorCode = "combining_stereo";
    withError.type = P::RunType::zedizove;
    // An absent optional leaves its key out instead of sending a null, while a zero is kept:
    // days_since_last is present for 0 and missing for nullopt.
    const struct {
        const char* name;
        AnalyticsEvent event;
        AnalyticsProperties expected;
    } cases[] = {
        {"first launch", {E::AppLaunched{true, std::nullopt}}, {{"is_first", true}}},
        {"same-day launch", {E::AppLaunched{false, 0}}, {{"is_first", false}, {"days_since_last", 0}}},
        {"environment without versions", {E::EnvironmentReady{}}, {}},
        {"environment", {E::EnvironmentReady{"2024.10", std::nullopt}}, {{"pt_version", "2024.10"}}},
        {"blocked", {E::OnboardingBlocked{E::BlockReason::ptMissing}}, {{"reason", "pt_missing"}}},
        {"first value",
         {E::FirstValueReached{"import", 5, std::nullopt}},
         {{"run_type", "import"}, {"minutes_since_first_launch", 5}}},
        {"error",
         {E::AppError{E::Severity::error, "ptsl", "42"}},
         {{"severity", "error"}, {"domain", "ptsl"}, {"code", "42"}}},
        {"signup", {E::SignupCompleted{}}, {{"method", "email"}}},
        {"session processed, seven keys",
         {withoutError},
         {{"type", "import"},
          {"outcome", "completed"},
          {"duration_s", 12},
          {"items_failed", 0},
          {"items_warning", 1},
          {"track_count", 4},
          {"mode", "match_template"}}},
        {"session processed, eight keys",
         {withError},
         {{"type", "zedizove"},
          {"outcome", "completed"},
          {"duration_s", 12},
          {"items_failed", 0},
          {"items_warning", 1},
          {"track_count", 4},
          {"mode", "match_template"},
          {"error_code", "combining_stereo"}}},
    };
    // The name is printed on failure, since the loop gives every case the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(c.event.properties(), c.expected) << c.name;
}

TEST(AnalyticsEvent, RawTextsBuildTheirCases) {
    EXPECT_EQ(enumFromText<E::BlockReason>("ptsl_unavailable"), E::BlockReason::ptslUnavailable);
    EXPECT_EQ(enumFromText<P::Mode>("match_template"), P::Mode::matchTemplate);
    // Lookup goes by the text that is sent, not by the enumerator's C++ name; an unknown text
    // gives nullopt and no exception.
    EXPECT_EQ(enumFromText<P::Mode>("matchTemplate"), std::nullopt);
    EXPECT_EQ(enumFromText<P::Outcome>("cancelled"), P::Outcome::cancelled);
}

} // namespace
} // namespace kadro
