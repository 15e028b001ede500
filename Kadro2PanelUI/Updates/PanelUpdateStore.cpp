/*
 * Fetches the published release and keeps it when it is newer than the installed version. refresh
 * turns away overlapping and too frequent checks, then hands the answer to apply, which filters it
 * through newer and announces real changes. The state has no lock and depends on refresh running
 * on the main thread.
 */
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"

#include "Kadro2PanelUI/Updates/PanelUpdates.h"
#include "Kadro2PanelUI/Updates/PanelVersionNumber.h"

#include "KadroShared/Core/Async/MainExecutor.h"

namespace kadro {

PanelUpdateStore::PanelUpdateStore(std::shared_ptr<PanelUpdateFetching> fetcher, std::string installedVersion,
                                   std::shared_ptr<Clock> clock)
    : fetcher_(std::move(fetcher)), installedVersion_(std::move(installedVersion)), clock_(std::move(clock)) {
}

std::optional<PanelUpdate> PanelUpdateStore::newer(const std::optional<PanelUpdate>& update,
                                                   const std::string& installed) {
    if (!update) return std::nullopt;
    const auto offered = PanelVersionNumber::parse(update->version);
    const auto current = PanelVersionNumber::parse(QString::fromStdString(installed));
    // Equal versions offer nothing: with 1.2 installed, a published 1.2.0 is rejected.
    if (!offered || !current || !(*current < *offered)) return std::nullopt;
    return update;
}

asio::awaitable<void> PanelUpdateStore::refresh() {
    MainExecutor::require("PanelUpdateStore::refresh");
    if (isRefreshing_) co_return;
    if (lastRefresh_ && clock_->now() - *lastRefresh_ < refreshThrottle) co_return;
    // Set before suspending, because another refresh can be called on this thread while the fetch
    // is awaited.
    isRefreshing_ = true;
    PanelUpdateResult result = PanelUpdateError::unreachable();
    try {
        result = co_await fetcher_->latest();
    } catch (...) {
        // If the flag stayed set after an exception, later refreshes would all return at once.
        isRefreshing_ = false;
        throw;
    }
    apply(result);
    isRefreshing_ = false;
}

void PanelUpdateStore::apply(const PanelUpdateResult& result) {
    if (const auto* failure = std::get_if<PanelUpdateError>(&result)) {
        PanelUpdates::updatesLog().notice("panel update: keeping what is on screen after " +
                                          failure->description());
        return;
    }
    // A failure returns before this line, so it does not start the throttle and the next refresh
    // may try again.
    lastRefresh_ = clock_->now();
    auto update = newer(std::get<std::optional<PanelUpdate>>(result), installedVersion_);
    if (update == available_) return;
    objectWillChange();
    available_ = std::move(update);
}

} // namespace kadro
