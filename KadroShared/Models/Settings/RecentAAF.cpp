#include "KadroShared/Models/Settings/RecentAAF.h"

#include "KadroShared/Models/Project/Hashing.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <array>
#include <memory>

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, RecentAAF>& r) {
    f.required("path", r.path);
    f.required("lastOpenedAt", r.lastOpenedAt);
    f.defaulted("trackCount", r.trackCount);
}
KADRO_RECORD_FIELDS(RecentAAF);

namespace {

constexpr std::array<const char*, 12> monthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

UDate udate(Date date) {
    return double(date.microsSinceReference) / 1000.0 + double(Date::referenceToUnixSeconds) * 1000.0;
}

UDate startOfDay(icu::Calendar& calendar, Date date, UErrorCode& status) {
    calendar.setTime(udate(date), status);
    for (auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
        calendar.set(field, 0);
    return calendar.getTime(status);
}

} // namespace

std::string RecentAAF::relativeDateLabel(Date now, const std::string& timeZone) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)), status);
    const UDate from = startOfDay(calendar, lastOpenedAt, status);
    const UDate to = startOfDay(calendar, now, status);
    calendar.setTime(from, status);
    std::int32_t days = calendar.fieldDifference(to, UCAL_DATE, status);
    if (U_FAILURE(status)) days = 0;
    if (days == 0) return "Today";
    if (days == 1) return "Yesterday";
    if (days >= 2 && days <= 6) return std::to_string(days) + " days ago";
    status = U_ZERO_ERROR;
    calendar.setTime(udate(lastOpenedAt), status);
    const std::int32_t month = calendar.get(UCAL_MONTH, status);
    const std::int32_t day = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status) || month < 0 || month > 11) return {};
    return std::string(monthAbbreviations[std::size_t(month)]) + " " + std::to_string(day);
}

std::string RecentAAF::currentTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

} // namespace kadro

KADRO_RECORD_HASH(kadro::RecentAAF);
