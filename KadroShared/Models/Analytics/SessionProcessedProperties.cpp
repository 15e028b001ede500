/*
 * Builds the map from the fields as they stand: counts of zero are written too, enums go out as
 * their table texts, and the error code is added last.
 */
#include "KadroShared/Models/Analytics/SessionProcessedProperties.h"

namespace kadro {

AnalyticsProperties SessionProcessedProperties::wireProperties() const {
    AnalyticsProperties map{
        {"type", std::string(enumText(type))}, {"outcome", std::string(enumText(outcome))},
        {"duration_s", durationSeconds},       {"items_failed", itemsFailed},
        {"items_warning", itemsWarning},       {"track_count", trackCount},
        {"mode", std::string(enumText(mode))},
    };
    if (errorCode) map.emplace("error_code", *errorCode);
    return map;
}

} // namespace kadro
