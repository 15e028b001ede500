// Channel width through the Track menu: select, let the automation press the command and answer its
// dialogs, then watch the track list until every track shows the wanted width.
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

using norvi::protools::TrackFormat;

namespace {

// Names without a track or at another width are pending; names whose width is not reported, unchecked.
void sortByWidth(const std::vector<std::string>& names, const std::vector<norvi::protools::Track>& tracks,
                 TrackFormat wanted, std::vector<std::string>& pending, std::vector<std::string>& unchecked) {
    pending.clear();
    unchecked.clear();
    for (const auto& name : names) {
        const auto it =
            std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
        if (it != tracks.end() && it->format == TrackFormat::unknown)
            unchecked.push_back(name);
        else if (it == tracks.end() || it->format != wanted)
            pending.push_back(name);
    }
}

} // namespace

asio::awaitable<void> LiveProToolsSession::changeChannelWidth(std::vector<std::string> of, bool toStereo) {
    auto work = [](LiveProToolsSession& self, std::vector<std::string> names,
                   bool toStereo) -> asio::awaitable<void> {
        names = TrackNameList::distinct(names);
        if (names.empty()) co_return;
        auto selecting = self.selectTracks(names);
        co_await std::move(selecting);
        auto pressing = self.ui_->changeSelectedTracksWidth(toStereo);
        const auto confirmations = co_await std::move(pressing);

        const auto wanted = toStereo ? TrackFormat::stereo : TrackFormat::mono;
        std::vector<std::string> pending = names, unchecked;
        const TracksSeen sorted = [&names, wanted, &pending, &unchecked](const auto& tracks) {
            sortByWidth(names, tracks, wanted, pending, unchecked);
            return pending.empty();
        };
        // An unreadable list leaves the last answer standing.
        auto watching = self.policy_.sessionChangeWait.until(
            [&self, &sorted] { return self.channels_.checkTracks(sorted, [] { return false; }); });
        if (!co_await std::move(watching)) co_await endIfCancelled(); // a stop is no width left unchanged

        const std::string width = toStereo ? "stereo" : "mono";
        const std::string confirmed = std::to_string(confirmations) + " confirmation(s)";
        if (!unchecked.empty())
            Log::ptsl().info("[PT] This Pro Tools reports no track width: " +
                             TrackNameList::quoted(unchecked) + " taken as " + width + " unchecked");
        if (!pending.empty()) {
            Log::ptsl().error("[PT] Change Track Width (" + confirmed + ") left " +
                              TrackNameList::quoted(pending) + " at the other width");
            throw ProToolsSessionError::channelWidthNotChanged(pending, toStereo);
        }
        Log::ptsl().info("[PT] " + std::to_string(names.size()) + " track(s) now " + width + " (" +
                         confirmed + ")");
    }(*this, std::move(of), toStereo);
    co_await onMain(std::move(work));
}

} // namespace kadro
