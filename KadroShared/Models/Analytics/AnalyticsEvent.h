/*
 * Models an event as a variant of small parameter structs, so that it carries just the fields of
 * its own kind. The EnumTexts tables at the end supply the texts that stand for enum values in the
 * properties. A new kind needs a struct, a place in the variant and an overload in the visitor
 * behind properties().
 */
#pragma once
// The catalogue of the daemon's analytics events with their typed parameters. The event name is
// chosen where the event is sent.
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Models/Analytics/AnalyticsProperties.h"
#include "KadroShared/Models/Analytics/SessionProcessedProperties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kadro {

struct AnalyticsEvent {
    enum class BlockReason { accessibilityDenied, ptMissing, ptslUnavailable };
    // Its one value still goes out, as "severity" with the text "error".
    enum class Severity { error };
    enum class SignupMethod { email };

    struct AppLaunched {
        bool isFirst = false;
        // Empty and 0 differ: 0 is written as a value, empty omits the key.
        std::optional<std::int64_t> daysSinceLast;
        bool operator==(const AppLaunched&) const = default;
    };
    struct EnvironmentReady {
        std::optional<std::string> ptVersion;
        std::optional<std::string> ptslVersion;
        bool operator==(const EnvironmentReady&) const = default;
    };
    struct OnboardingBlocked {
        // An event whose reason is never set reports this one.
        BlockReason reason = BlockReason::accessibilityDenied;
        bool operator==(const OnboardingBlocked&) const = default;
    };
    struct FirstValueReached {
        std::string runType;
        std::optional<std::int64_t> minutesSinceFirstLaunch;
        std::optional<std::int64_t> daysSinceSignup;
        bool operator==(const FirstValueReached&) const = default;
    };
    struct AppError {
        Severity severity = Severity::error;
        std::string domain;
        std::string code;
        bool operator==(const AppError&) const = default;
    };
    struct SignupCompleted {
        SignupMethod method = SignupMethod::email;
        bool operator==(const SignupCompleted&) const = default;
    };

    // A default-made event holds the first alternative, an AppLaunched with `isFirst` false, so
    // reordering the list changes that default.
    std::variant<AppLaunched, EnvironmentReady, OnboardingBlocked, SessionProcessedProperties,
                 FirstValueReached, AppError, SignupCompleted>
        value;

    // The event's properties; absent optionals leave their keys out.
    AnalyticsProperties properties() const;

    // Events are equal when they hold the same alternative with equal fields.
    bool operator==(const AnalyticsEvent&) const = default;
};

template <> struct EnumTexts<AnalyticsEvent::BlockReason> {
    using T = AnalyticsEvent::BlockReason;
    // The texts are spelled out separately from the enumerators, so renaming ptMissing would still
    // send "pt_missing".
    static constexpr auto table = textTable<T>({{T::accessibilityDenied, "accessibility_denied"},
                                                {T::ptMissing, "pt_missing"},
                                                {T::ptslUnavailable, "ptsl_unavailable"}});
};
template <> struct EnumTexts<AnalyticsEvent::Severity> {
    static constexpr auto table =
        textTable<AnalyticsEvent::Severity>({{AnalyticsEvent::Severity::error, "error"}});
};
template <> struct EnumTexts<AnalyticsEvent::SignupMethod> {
    static constexpr auto table =
        textTable<AnalyticsEvent::SignupMethod>({{AnalyticsEvent::SignupMethod::email, "email"}});
};

} // namespace kadro
