#include "KadroApp/ProTools/ProToolsChannels.h"

namespace kadro {

ProToolsChannels::ProToolsChannels(std::shared_ptr<Kit> kit, std::shared_ptr<Extension> extended)
    : kit_(std::move(kit)), extended_(std::move(extended)) {}

asio::awaitable<std::vector<norvi::protools::Track>> ProToolsChannels::kitTracks() {
    return withKit<std::vector<norvi::protools::Track>>([](Kit& kit) { return kit.getTrackList(); });
}

asio::awaitable<bool> ProToolsChannels::checkTracks(TracksSeen seen, std::function<bool()> unreadable) {
    std::vector<norvi::protools::Track> tracks;
    try {
        auto reading = kitTracks();
        tracks = co_await std::move(reading);
    } catch (const std::exception&) {
        co_return unreadable();
    }
    co_return seen(tracks);
}

asio::awaitable<bool> ProToolsChannels::hostReadyOrFalse() {
    try {
        auto asking = withExtension<bool>([](Extension& raw) { return raw.isHostReady(); });
        co_return co_await std::move(asking);
    } catch (const std::exception&) {
        co_return false; // the guard cleared the flag
    }
}

} // namespace kadro
