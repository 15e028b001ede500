/*
 * Flattens a typed event into the key and value pairs of its properties. The variant is visited
 * with EventProperties, which has one overload for each alternative; session events delegate to
 * their own wireProperties.
 */
#include "KadroShared/Models/Analytics/AnalyticsEvent.h"

namespace kadro {

namespace {

// Adds the pair only when it has a value.
template <class T> void putPresent(AnalyticsProperties& map, const char* key, const std::optional<T>& value) {
    if (value) map.emplace(key, *value);
}

template <TextEnum E> Json rawText(E value) {
    return std::string(enumText(value));
}

// An alternative added to the variant without an overload here stops std::visit from compiling.
struct EventProperties {
    AnalyticsProperties operator()(const AnalyticsEvent::AppLaunched& e) const {
        AnalyticsProperties map{{"is_first", e.isFirst}};
        // With a value of 3 the map holds "is_first" and "days_since_last"; without one it holds
        // "is_first" alone.
        putPresent(map, "days_since_last", e.daysSinceLast);
        return map;
    }
    AnalyticsProperties operator()(const AnalyticsEvent::EnvironmentReady& e) const {
        // Both versions are optional, so this map can be empty.
        AnalyticsProperties map;
        putPresent(map, "pt_version", e.ptVersion);
        putPresent(map, "ptsl_version", e.ptslVersion);
        return map;
    }
    AnalyticsProperties operator()(const AnalyticsEvent::OnboardingBlocked& e) const {
        return {{"reason", rawText(e.reason)}};
    }
    AnalyticsProperties operator()(const SessionProcessedProperties& e) const { return e.wireProperties(); }
    AnalyticsProperties operator()(const AnalyticsEvent::FirstValueReached& e) const {
        AnalyticsProperties map{{"run_type", e.runType}};
        putPresent(map, "minutes_since_first_launch", e.minutesSinceFirstLaunch);
        putPresent(map, "days_since_signup", e.daysSinceSignup);
        return map;
    }
    AnalyticsProperties operator()(const AnalyticsEvent::AppError& e) const {
        // Domain and code are written even when they are empty strings.
        return {{"severity", rawText(e.severity)}, {"domain", e.domain}, {"code", e.code}};
    }
    AnalyticsProperties operator()(const AnalyticsEvent::SignupCompleted& e) const {
        return {{"method", rawText(e.method)}};
    }
};

} // namespace

AnalyticsProperties AnalyticsEvent::properties() const {
    return std::visit(EventProperties{}, value);
}

} // namespace kadro
