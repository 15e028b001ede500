#pragma once
#include "NorviAnalyticsKit/AnalyticsSink.h"
#include "NorviAnalyticsKit/Client/PostHogClient.h"

#include <memory>

namespace norvi::analytics {

// Forwards everything to the product-analytics client it sets up. The client captures nothing on its
// own (no lifecycle events, no screen views, no exceptions).
class PostHogSink final : public AnalyticsSink {
public:
    PostHogSink(std::string apiKey, AnalyticsHost host, kadro::UserDefaults& defaults,
                PostHogClient::Tuning tuning = {});

    void capture(const std::string& event, const AnalyticsProperties& properties) override;
    void screen(const std::string& name, const AnalyticsProperties& properties) override;
    void identify(const std::string& userID, const AnalyticsProperties& userProperties) override;
    void reset() override;
    void registerProperties(const AnalyticsProperties& properties) override;

    PostHogClient& client() { return *client_; }

private:
    std::unique_ptr<PostHogClient> client_;
};

} // namespace norvi::analytics
