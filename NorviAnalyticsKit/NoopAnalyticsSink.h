/*
 * Gives callers a sink that accepts every call and does nothing, so they need no null check while
 * there is nowhere to send events.
 */
#pragma once
#include "NorviAnalyticsKit/AnalyticsSink.h"

namespace norvi::analytics {

// Drops everything.
class NoopAnalyticsSink final : public AnalyticsSink {
public:
    void capture(const std::string&, const AnalyticsProperties&) override {}
    void screen(const std::string&, const AnalyticsProperties&) override {}
    void identify(const std::string&, const AnalyticsProperties&) override {}
    void reset() override {}
    void registerProperties(const AnalyticsProperties&) override {}
};

} // namespace norvi::analytics
