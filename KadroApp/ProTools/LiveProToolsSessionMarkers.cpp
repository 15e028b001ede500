// Memory locations, the session-info text and the time-code rate.
#include "KadroApp/ProTools/LiveProToolsSession.h"

namespace kadro {

asio::awaitable<std::vector<ProToolsMarker>> LiveProToolsSession::markers() {
    auto work = [](LiveProToolsSession& self) -> asio::awaitable<std::vector<ProToolsMarker>> {
        auto reading = self.channels_.withKit<std::vector<norvi::protools::PTSLMemoryLocation>>(
            [](Kit& kit) { return kit.getMemoryLocations(); });
        const auto locations = co_await std::move(reading);
        std::vector<ProToolsMarker> out;
        out.reserve(locations.size());
        for (const auto& location : locations)
            out.push_back(ProToolsMarker{location.name, location.startTime});
        co_return out;
    }(*this);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::createMarker(std::string named, std::string atTimecode,
                                                        std::string comment) {
    auto work = channels_.withExtension<void>([&](norvi::protools::PTSLExtensionClient& raw) {
        return raw.createMarker(named, atTimecode, comment, 1);
    });
    co_await onMain(std::move(work));
}

asio::awaitable<std::string> LiveProToolsSession::sessionReport() {
    auto work = channels_.withExtension<std::string>(
        [](norvi::protools::PTSLExtensionClient& raw) { return raw.sessionReport(); });
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::string> LiveProToolsSession::sessionTimecodeRate() {
    auto work = channels_.withExtension<std::string>(
        [](norvi::protools::PTSLExtensionClient& raw) { return raw.sessionTimecodeRate(); });
    co_return co_await onMain(std::move(work));
}

} // namespace kadro
