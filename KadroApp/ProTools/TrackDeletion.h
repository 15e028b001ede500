#pragma once
// The deletion of tracks by name. It trusts no single answer: it checks the track list, falls back from
// the scripting command to the Track menu, empties each track before its menu delete and returns the
// names that survived.
#include "KadroApp/ProTools/ProToolsChannels.h"
#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <string>
#include <vector>

namespace kadro {

class TrackDeletion {
public:
    // Each outlives the deletion; all on the main executor. `attempts` below 1 counts as 1.
    TrackDeletion(ProToolsChannels& channels, ProToolsUIAutomating& ui, const ConditionWait& trackGoneWait,
                  int attempts);

    // The names of `named` still there afterwards.
    asio::awaitable<std::vector<std::string>> perform(std::vector<std::string> named);

private:
    using Kit = ProToolsChannels::Kit;
    using TracksSeen = ProToolsChannels::TracksSeen;

    // Of `names`, those the track list still shows; with `waiting`, until they are gone or the
    // track-gone wait ends.
    asio::awaitable<std::vector<std::string>> present(std::vector<std::string> names, bool waiting);
    asio::awaitable<std::vector<std::string>> deleteThroughMenu(std::vector<std::string> remaining);
    asio::awaitable<void> clearClips(std::string onTrack);
    asio::awaitable<bool> deleteThroughTrackMenu(std::string name);
    asio::awaitable<bool> isGone(std::string name);

    ProToolsChannels& channels_;
    ProToolsUIAutomating& ui_;
    const ConditionWait& trackGoneWait_;
    int attempts_;
};

} // namespace kadro
