#pragma once
// What the facade forwards to: the no-op sink until analytics starts, then the service's client.
#include "KadroShared/Models/Analytics/AnalyticsProperties.h"

#include <string>

namespace norvi::analytics {

using kadro::AnalyticsProperties;

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void capture(const std::string& event, const AnalyticsProperties& properties) = 0;
    virtual void screen(const std::string& name, const AnalyticsProperties& properties) = 0;
    virtual void identify(const std::string& userID, const AnalyticsProperties& userProperties) = 0;
    virtual void reset() = 0;
    // Properties sent with every later event.
    virtual void registerProperties(const AnalyticsProperties& properties) = 0;
};

} // namespace norvi::analytics
