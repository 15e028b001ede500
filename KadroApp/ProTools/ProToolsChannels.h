#pragma once
// The typed and the raw scripting channel with their connection rules: each registers when its flag is
// clear, runs the body, and clears the flag after any failure and passes it on (as an abort once the
// caller is cancelled). The flags live on the main executor, where every call runs.
#include "NorviProToolsKit/Client/PTSLClient.h"
#include "NorviProToolsKit/Client/PTSLExtensionClient.h"

#include "KadroShared/Core/Async/Cooperative.h"

#include <functional>
#include <memory>

namespace kadro {

class ProToolsChannels {
public:
    using Kit = norvi::protools::PTSLClient;
    using Extension = norvi::protools::PTSLExtensionClient;
    template <class T> using KitBody = std::function<asio::awaitable<T>(Kit&)>;
    template <class T> using ExtensionBody = std::function<asio::awaitable<T>(Extension&)>;
    using TracksSeen = std::function<bool(const std::vector<norvi::protools::Track>&)>;

    // The names the scripting clients register under.
    static constexpr const char* companyName = "Norvi";
    static constexpr const char* applicationName = "Kadro";

    ProToolsChannels(std::shared_ptr<Kit> kit, std::shared_ptr<Extension> extended);

    // Read on the main executor.
    bool kitIsConnected() const { return kitIsConnected_; }
    bool extensionIsConnected() const { return extensionIsConnected_; }
    // The typed client itself, for a call made without registering.
    const std::shared_ptr<Kit>& kit() const { return kit_; }

    template <class T> asio::awaitable<T> withKit(KitBody<T> body);
    template <class T> asio::awaitable<T> withExtension(ExtensionBody<T> body);

    asio::awaitable<std::vector<norvi::protools::Track>> kitTracks();
    // One read of the track list for a wait's check: `seen` answers from the tracks, `unreadable` when
    // the read fails.
    asio::awaitable<bool> checkTracks(TracksSeen seen, std::function<bool()> unreadable);
    // Whether the raw channel answers the host ready; a failed check is not ready.
    asio::awaitable<bool> hostReadyOrFalse();

private:
    std::shared_ptr<Kit> kit_;
    std::shared_ptr<Extension> extended_;
    bool kitIsConnected_ = false;
    bool extensionIsConnected_ = false;
};

template <class T> asio::awaitable<T> ProToolsChannels::withKit(KitBody<T> body) {
    std::exception_ptr failure;
    try {
        if (!kitIsConnected_) {
            auto connecting = kit_->connect(companyName, applicationName);
            co_await std::move(connecting);
            kitIsConnected_ = true;
        }
        auto work = body(*kit_);
        co_return co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    kitIsConnected_ = false;
    // A call cut short by the caller's cancellation is an abort, whatever the wire made of it.
    co_await endIfCancelled();
    std::rethrow_exception(failure);
}

template <class T> asio::awaitable<T> ProToolsChannels::withExtension(ExtensionBody<T> body) {
    std::exception_ptr failure;
    try {
        if (!extensionIsConnected_) {
            auto connecting = extended_->connect();
            co_await std::move(connecting);
            extensionIsConnected_ = true;
        }
        auto work = body(*extended_);
        co_return co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    extensionIsConnected_ = false;
    co_await endIfCancelled();
    std::rethrow_exception(failure);
}

} // namespace kadro
