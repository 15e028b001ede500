/*
 * Carries the figures of one finished run as a plain value that AnalyticsEvent can hold as one of
 * its alternatives. The tables below turn its three enums into the texts that wireProperties
 * writes.
 */
#pragma once
// The parameters of the "session_processed" event sent after every job run that returns an outcome.
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Models/Analytics/AnalyticsProperties.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct SessionProcessedProperties {
    enum class RunType { import, zedizove };
    enum class Outcome { completed, failed, cancelled };
    enum class Mode { manual, matchTemplate };

    // Left untouched, the defaults describe a completed manual import with zero counts.
    RunType type = RunType::import;
    Outcome outcome = Outcome::completed;
    std::int64_t durationSeconds = 0;
    // Nothing ties this to `outcome`: a code is sent whenever it is present, even an empty string.
    std::optional<std::string> errorCode;
    std::int64_t itemsFailed = 0;
    std::int64_t itemsWarning = 0;
    std::int64_t trackCount = 0;
    Mode mode = Mode::manual;

    // Seven keys always, "error_code" only with an error code.
    AnalyticsProperties wireProperties() const;

    bool operator==(const SessionProcessedProperties&) const = default;
};

template <> struct EnumTexts<SessionProcessedProperties::RunType> {
    using T = SessionProcessedProperties::RunType;
    static constexpr auto table = textTable<T>({{T::import, "import"}, {T::zedizove, "zedizove"}});
};
template <> struct EnumTexts<SessionProcessedProperties::Outcome> {
    using T = SessionProcessedProperties::Outcome;
    static constexpr auto table =
        textTable<T>({{T::completed, "completed"}, {T::failed, "failed"}, {T::cancelled, "cancelled"}});
};
template <> struct EnumTexts<SessionProcessedProperties::Mode> {
    using T = SessionProcessedProperties::Mode;
    // The text is not always the enumerator's name: matchTemplate is sent as "match_template".
    static constexpr auto table = textTable<T>({{T::manual, "manual"}, {T::matchTemplate, "match_template"}});
};

} // namespace kadro
