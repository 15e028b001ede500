#pragma once
// An AAF file the user opened lately. Identified by its path.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/Date.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kadro {

struct RecentAAF {
    std::string path;
    Date lastOpenedAt;
    std::int64_t trackCount = 0;

    const std::string& id() const { return path; }
    // Whole calendar days from the day of `lastOpenedAt` to the day of `now`, in the Gregorian calendar
    // of the time zone `timeZone` (an Olson identifier): "Today", "Yesterday", "N days ago" up to six,
    // else the English month abbreviation and day of `lastOpenedAt` ("Mar 5"), also for a later date.
    std::string relativeDateLabel(Date now, const std::string& timeZone) const;
    // The system's time zone identifier.
    static std::string currentTimeZone();
    bool operator==(const RecentAAF&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, RecentAAF>& r);

} // namespace kadro

template <> struct std::hash<kadro::RecentAAF> {
    std::size_t operator()(const kadro::RecentAAF& r) const noexcept;
};
