// Track creation, deletion and the edit selection's links.
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/EditSelectionLinks.h"
#include "KadroApp/ProTools/TrackDeletion.h"

#include "KadroShared/Core/Utils/Log.h"

#include <stdexcept>

namespace kadro {

using norvi::protools::PTSLNewTrackType;
using norvi::protools::PTSLTrackInsertionPoint;
using norvi::protools::PTSLTrackTimebase;

namespace {

asio::awaitable<void> createAudioTrack(norvi::protools::PTSLClient& kit, std::string named,
                                       norvi::protools::PTSLTrackFormat format,
                                       PTSLTrackInsertionPoint insertion, std::optional<std::string> before) {
    auto creating = kit.createTracks(1, std::move(named), format, PTSLNewTrackType::audio,
                                     PTSLTrackTimebase::samples, insertion, std::move(before));
    co_await std::move(creating); // the created names are not needed
}

} // namespace

asio::awaitable<void> LiveProToolsSession::createTrack(std::string named, std::int64_t channelCount,
                                                       std::optional<std::string> before) {
    const auto insertion = before ? PTSLTrackInsertionPoint::before : PTSLTrackInsertionPoint::last;
    auto creating = createPlacedTrack(std::move(named), channelCount, insertion, std::move(before));
    co_await std::move(creating);
}

asio::awaitable<void> LiveProToolsSession::createTrackAfter(std::string named, std::int64_t channelCount,
                                                            std::string after) {
    auto creating = createPlacedTrack(std::move(named), channelCount, PTSLTrackInsertionPoint::after,
                                      std::move(after));
    co_await std::move(creating);
}

asio::awaitable<void> LiveProToolsSession::createPlacedTrack(std::string named, std::int64_t channelCount,
                                                             PTSLTrackInsertionPoint insertion,
                                                             std::optional<std::string> reference) {
    const auto format = norvi::protools::trackFormatFor(channelCount);
    if (!format)
        throw std::invalid_argument("Pro Tools has no track width of " + std::to_string(channelCount) +
                                    " channels for " + Log::quoted(named));
    auto work = channels_.withKit<void>([&named, &format, insertion, &reference](Kit& kit) {
        return createAudioTrack(kit, named, *format, insertion, reference);
    });
    co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> LiveProToolsSession::deleteTracks(std::vector<std::string> named) {
    auto work = [](TrackDeletion deletion,
                   std::vector<std::string> named) -> asio::awaitable<std::vector<std::string>> {
        auto deleting = deletion.perform(std::move(named));
        co_return co_await std::move(deleting);
    }(TrackDeletion(channels_, *ui_, policy_.trackGoneWait, policy_.deleteAttempts), std::move(named));
    co_return co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::linkEditSelection() {
    auto work = EditSelectionLinks::turnOn(*ui_);
    co_await onMain(std::move(work));
}

} // namespace kadro
