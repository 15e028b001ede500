#pragma once
// The newer panel release the web service publishes, if any, checked at most once per 900 s after a
// success. Main thread only; nothing is kept between processes.
#include "Kadro2PanelUI/Updates/PanelUpdateFetching.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <memory>
#include <string>

namespace kadro {

class PanelUpdateStore final : public ObservableObject {
public:
    static constexpr Duration refreshThrottle = std::chrono::seconds(900);

    PanelUpdateStore(std::shared_ptr<PanelUpdateFetching> fetcher, std::string installedVersion,
                     std::shared_ptr<Clock> clock);

    const std::optional<PanelUpdate>& available() const { return available_; }
    const std::string& installedVersion() const { return installedVersion_; }

    // Returns at once while a check runs or within the throttle; a failure changes nothing.
    asio::awaitable<void> refresh();

    // `update` when its version parses and is greater than the installed one (which must parse too).
    static std::optional<PanelUpdate> newer(const std::optional<PanelUpdate>& update,
                                            const std::string& installed);

private:
    void apply(const PanelUpdateResult& result);

    std::shared_ptr<PanelUpdateFetching> fetcher_;
    std::string installedVersion_;
    std::shared_ptr<Clock> clock_;
    std::optional<PanelUpdate> available_;
    std::optional<Duration> lastRefresh_;
    bool isRefreshing_ = false;
};

} // namespace kadro
