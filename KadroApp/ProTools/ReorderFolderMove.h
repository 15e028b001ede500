#pragma once
// One move of a group of tracks through the temporary "NorviMove" folder: create the folder next to
// the place the group must go, move the group in and out again with "Move to", delete the folder. Each
// step is checked from the track list; a folder that still holds any track is never deleted, as Pro
// Tools deletes a folder's members with it.
#include "KadroApp/ProTools/ProToolsChannels.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <map>

namespace kadro {

class ReorderFolderMove {
public:
    // Each outlives the move; all on the main executor.
    ReorderFolderMove(ProToolsChannels& channels, ProToolsUIAutomating& ui,
                      ProToolsSessionControlling& session, const ConditionWait& landingWait);

    // Moves `group` to `insertion` of `relativeTo` and out through `exit` ("Top" or a folder); a failed
    // step is logged and leaves the folder as it is unless it is empty.
    asio::awaitable<void> perform(std::vector<std::string> group,
                                  norvi::protools::PTSLTrackInsertionPoint insertion,
                                  std::optional<std::string> relativeTo, bool leaderIsFirstTrack,
                                  std::string exit);
    // Deletes a temporary folder found in `tracks` when empty, else fails; the tracks afterwards.
    asio::awaitable<std::vector<norvi::protools::Track>>
    removeReorderFolder(std::vector<norvi::protools::Track> tracks, std::string reason);

private:
    using ParentMap = std::map<std::string, std::string>;

    // Select, scroll, select the group, "Move to" `destination`; a failure is logged.
    asio::awaitable<void> moveGroupTo(std::vector<std::string> group, std::string destination,
                                      bool leaderIsFirstTrack);
    // Where each of `names` lies, read until `settled` holds or the landing wait ends; none when the
    // track list could not be read.
    asio::awaitable<std::optional<ParentMap>> parents(std::vector<std::string> names,
                                                      std::function<bool(const ParentMap&)> settled);
    // Deletes the temporary folder only when a fresh track list shows it empty.
    asio::awaitable<void> deleteEmptyReorderFolder();

    ProToolsChannels& channels_;
    ProToolsUIAutomating& ui_;
    ProToolsSessionControlling& session_;
    const ConditionWait& landingWait_;
};

} // namespace kadro
