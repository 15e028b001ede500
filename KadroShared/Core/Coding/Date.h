#pragma once
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

// A moment in time at microsecond resolution, counted from the property-list reference date
// 2001-01-01T00:00:00Z. Whole microseconds make a date written to a property list and read back
// compare equal to the one written.
struct Date {
    std::int64_t microsSinceReference = 0;

    static constexpr std::int64_t referenceToUnixSeconds = 978307200;

    static Date now();
    static Date fromTimePoint(std::chrono::system_clock::time_point tp);
    static Date fromUnixSeconds(double seconds);
    static Date fromReferenceSeconds(double seconds);
    double unixSeconds() const;
    double referenceSeconds() const { return static_cast<double>(microsSinceReference) / 1e6; }
    std::chrono::system_clock::time_point timePoint() const;

    // ISO 8601 in UTC: "2025-03-07T13:05:09Z", with ".042" milliseconds when not whole.
    std::string iso8601() const;
    // Reads "YYYY-MM-DDTHH:MM:SS[.fff…][Z|±hh:mm|±hhmm]".
    static std::optional<Date> fromIso8601(std::string_view text);

    auto operator<=>(const Date&) const = default;
};

} // namespace kadro

template <> struct std::hash<kadro::Date> {
    std::size_t operator()(kadro::Date d) const noexcept { return std::hash<std::int64_t>{}(d.microsSinceReference); }
};
