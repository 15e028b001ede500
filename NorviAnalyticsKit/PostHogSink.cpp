/*
 * Passes the sink calls on unchanged to a client that the constructor creates and the sink owns.
 * Destroying the sink destroys the client, so it can block while the exit flush runs. The defaults
 * are held by reference and must outlive the sink.
 */
#include "NorviAnalyticsKit/PostHogSink.h"

namespace norvi::analytics {

PostHogSink::PostHogSink(std::string apiKey, AnalyticsHost host, kadro::UserDefaults& defaults,
                         PostHogClient::Tuning tuning)
    : client_(std::make_unique<PostHogClient>(std::move(apiKey), std::move(host), defaults, tuning)) {}

void PostHogSink::capture(const std::string& event, const AnalyticsProperties& properties) {
    client_->capture(event, properties);
}

void PostHogSink::screen(const std::string& name, const AnalyticsProperties& properties) {
    client_->screen(name, properties);
}

void PostHogSink::identify(const std::string& userID, const AnalyticsProperties& userProperties) {
    client_->identify(userID, userProperties);
}

void PostHogSink::reset() {
    client_->reset();
}

void PostHogSink::registerProperties(const AnalyticsProperties& properties) {
    client_->registerProperties(properties);
}

} // namespace norvi::analytics
