#pragma once
// Puts the project's tracks in the session into the project's order: a full reorder through the live
// session, or, for organise jobs without template tracks, single-track placements around the session's
// top-level folders, which stay where they are.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"
#include "KadroApp/TrackShaping/CategoryOrderPlan.h"

#include "KadroShared/Models/Project/Project.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionControlling;

class ReorderTracksStep : public ConfiguredStep {
public:
    using Placement = CategoryOrderPlan::Placement;
    using LiveName = std::function<std::string(const Track&)>;

    ReorderTracksStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy, bool includesVideo)
        : ConfiguredStep(std::move(name), row, failurePolicy), includesVideo_(includesVideo) {}

    bool includesVideo() const { return includesVideo_; }
    asio::awaitable<void> run(ImportRunContext& context) override;

    // The session tracks the template matching will take over.
    static std::set<std::string> templateMatched(const ImportRunContext& context,
                                                 const std::vector<std::string>& sessionNames);
    // The project's tracks in the session, by live name in project order, without names that were
    // there before the import or repeat an earlier track's name.
    static std::vector<std::string> desiredOrder(const Project& of, const LiveName& liveName,
                                                 const std::set<std::string>& preexisting,
                                                 const std::vector<std::string>& sessionNames, bool includesVideo);
    // The track above which the placement's track must land now; none for the end of the top level.
    static asio::awaitable<std::optional<std::string>> anchor(Placement of, ProToolsSessionControlling& on);

private:
    asio::awaitable<void> placeAroundFolders(ImportRunContext& context, std::vector<ProToolsTrackInfo> live,
                                             const std::vector<std::string>& names);

    bool includesVideo_;
};

} // namespace kadro
