#include "NorviAnalyticsKit/Analytics.h"

#include "NorviAnalyticsKit/Client/AnalyticsLog.h"
#include "NorviAnalyticsKit/NoopAnalyticsSink.h"
#include "NorviAnalyticsKit/PostHogSink.h"

#include "KadroShared/Core/Network/HttpTransport.h"

namespace norvi::analytics {

Analytics::Analytics(kadro::UserDefaults& defaults, PostHogClient::Tuning tuning)
    : defaults_(defaults), tuning_(tuning), sink_(std::make_shared<NoopAnalyticsSink>()) {
    analyticsLog(); // made before a static facade, so that it outlives that facade's client
    // So is the HTTP library: a static facade's client sends its last batches at exit, which would
    // otherwise come after the TLS library's clean-up and crash in it.
    kadro::HttpTransport::prepare();
}

Analytics& Analytics::shared() {
    static Analytics analytics(kadro::UserDefaults::standard());
    return analytics;
}

void Analytics::start(const AnalyticsConfiguration& configuration) {
    const auto& key = configuration.apiKey;
    const auto& hostText = configuration.host;
    if (!key || key->empty() || !hostText || hostText->empty()) {
        analyticsLog().notice("analytics: no API key/host — running with the no-op sink");
        return;
    }
    const auto host = AnalyticsHost::parse(*hostText);
    if (!host) {
        analyticsLog().notice("analytics: the host is not an https address — running with the no-op sink");
        return;
    }
    if (isRecording()) { // checked before a second client starts its worker
        analyticsLog().notice("analytics: start called twice, ignoring the second");
        return;
    }
    auto sink = std::make_shared<PostHogSink>(*key, *host, defaults_, tuning_);
    if (!adopt(sink, true)) {
        analyticsLog().notice("analytics: start called twice, ignoring the second");
        return;
    }
    if (!configuration.superProperties.empty()) {
        AnalyticsProperties properties;
        for (const auto& [name, value] : configuration.superProperties)
            properties.emplace(name, value);
        sink->registerProperties(properties);
    }
}

void Analytics::start(std::shared_ptr<AnalyticsSink> sink) {
    adopt(std::move(sink), false);
}

bool Analytics::isRecording() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool Analytics::adopt(std::shared_ptr<AnalyticsSink> sink, bool marksStarted) {
    std::shared_ptr<AnalyticsSink> previous; // released after the lock
    std::lock_guard lock(mutex_);
    if (marksStarted && started_) return false;
    previous = std::exchange(sink_, std::move(sink));
    started_ = started_ || marksStarted;
    return true;
}

void Analytics::stop() {
    std::shared_ptr<AnalyticsSink> previous; // its client flushes once the last holder lets go
    {
        std::lock_guard lock(mutex_);
        previous = std::exchange(sink_, std::make_shared<NoopAnalyticsSink>());
        started_ = true; // a later start stays a no-op
    }
}

std::shared_ptr<AnalyticsSink> Analytics::sink() const {
    std::lock_guard lock(mutex_);
    return sink_;
}

void Analytics::capture(const std::string& event, const AnalyticsProperties& properties) {
    sink()->capture(event, properties);
}

void Analytics::screen(const std::string& name, const std::optional<std::string>& pane) {
    sink()->registerProperties({{"screen", name}});
    AnalyticsProperties properties;
    if (pane) properties.emplace("pane", *pane);
    sink()->screen(name, properties);
}

void Analytics::identify(const std::string& userID, const std::optional<std::string>& email,
                         AnalyticsProperties properties) {
    if (email) properties.insert_or_assign("email", *email);
    sink()->identify(userID, properties);
}

void Analytics::reset() {
    sink()->reset();
}

void Analytics::registerProperties(const AnalyticsProperties& properties) {
    sink()->registerProperties(properties);
}

} // namespace norvi::analytics
