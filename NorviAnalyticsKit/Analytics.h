#pragma once
// The analytics facade: the one road to the product-analytics service. An instance holds the current
// sink and whether analytics started; shared() is the process's own. Callable from any thread: the
// lock guards only the sink and the flag and is never held while a sink runs.
#include "NorviAnalyticsKit/AnalyticsConfiguration.h"
#include "NorviAnalyticsKit/AnalyticsSink.h"
#include "NorviAnalyticsKit/Client/PostHogClient.h"

#include "KadroShared/Core/Managers/UserDefaults.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace norvi::analytics {

class Analytics {
public:
    // `defaults` keeps the client's anonymous id; `tuning` shapes its queue and its exit flush.
    explicit Analytics(kadro::UserDefaults& defaults, PostHogClient::Tuning tuning = {});

    static Analytics& shared();

    // Installs the service's sink once: needs a key and an https host (http on loopback only).
    void start(const AnalyticsConfiguration& configuration);
    // Installs `sink` without marking analytics started.
    void start(std::shared_ptr<AnalyticsSink> sink);
    bool isRecording() const;
    // Sends what is queued, within the client's exit-flush deadline, and records nothing more: for the
    // end of a process, before its exit handlers shut down the libraries a delivery uses.
    void stop();

    void capture(const std::string& event, const AnalyticsProperties& properties = {});
    // Registers {"screen": name} for every later event, then records the screen view.
    void screen(const std::string& name, const std::optional<std::string>& pane = std::nullopt);
    // A given e-mail address is stored under "email", replacing any there.
    void identify(const std::string& userID, const std::optional<std::string>& email,
                  AnalyticsProperties properties = {});
    void reset();
    void registerProperties(const AnalyticsProperties& properties);

private:
    bool adopt(std::shared_ptr<AnalyticsSink> sink, bool marksStarted);
    std::shared_ptr<AnalyticsSink> sink() const;

    kadro::UserDefaults& defaults_;
    const PostHogClient::Tuning tuning_;
    mutable std::mutex mutex_;
    std::shared_ptr<AnalyticsSink> sink_;
    bool started_ = false;
};

} // namespace norvi::analytics
