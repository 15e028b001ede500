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
    // Connects through `connect` while `connected` is clear, then runs `work`; clears it after a failure.
    template <class T, class Connect, class Work>
    static asio::awaitable<T> guarded(bool& connected, Connect connect, Work work);

    std::shared_ptr<Kit> kit_;
    std::shared_ptr<Extension> extended_;
    bool kitIsConnected_ = false;
    bool extensionIsConnected_ = false;
};

template <class T> asio::awaitable<T> ProToolsChannels::withKit(KitBody<T> body) {
    return guarded<T>(
        kitIsConnected_, [this] { return kit_->connect(companyName, applicationName); },
        [this, body = std::move(body)] { return body(*kit_); });
}

template <class T> asio::awaitable<T> ProToolsChannels::withExtension(ExtensionBody<T> body) {
    return guarded<T>(
        extensionIsConnected_, [this] { return extended_->connect(); },
        [this, body = std::move(body)] { return body(*extended_); });
}

template <class T, class Connect, class Work>
asio::awaitable<T> ProToolsChannels::guarded(bool& connected, Connect connect, Work work) {
    std::exception_ptr failure;
    try {
        if (!connected) {
            auto connecting = connect();
            co_await std::move(connecting);
            connected = true;
        }
        auto working = work();
        co_return co_await std::move(working);
    } catch (...) {
        failure = std::current_exception();
    }
    connected = false;
    // A call cut short by the caller's cancellation is an abort, whatever the wire made of it.
    co_await endIfCancelled();
    std::rethrow_exception(failure);
}

} // namespace kadro
