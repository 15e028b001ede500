#pragma once
// The working state of one apply-movements run; nothing of it outlives the run but what it writes into
// the run context.
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/Movements/SessionClipIndex.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"

#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace kadro {

struct ApplyMovementsStep::Work {
    using Validated = MovementBatches::ValidatedMovement;

    Work(ImportRunContext& context, Plan plan) : context(context), plan(std::move(plan)) {}

    ImportRunContext& context;
    Plan plan;
    std::vector<JobMovements::Rename> renames;
    norvi::protools::ProToolsSessionText firstText;
    // Live track names, their track aliases and the target tracks made.
    std::unordered_set<std::string> presentNames;
    // Live names to themselves; an alias to the first live name bearing it.
    std::unordered_map<std::string, std::string> liveNameMap;
    SessionClipIndex index;
    std::int64_t offset = 0;
    MovementValidation::Result result;
    std::unordered_map<EntityID<Clip>, std::string> spotIDs;
    std::vector<Validated> cutPaste; // still to move by cut and paste
    // The session as last read, while nothing has changed it since.
    std::optional<norvi::protools::ProToolsSessionText> currentText;
    // A spot or the clearing of its old stretch failed once: the edit selection link is renewed.
    bool actionFailed = false;
    std::int64_t moved = 0;
    std::int64_t failed = 0;
    std::vector<IssueItem> failureItems;
    // Source tracks (live names) that still hold clips this run was to move.
    std::set<std::string> keptClipTracks;

    std::string liveName(const std::string& track) const {
        const auto it = liveNameMap.find(track);
        return it == liveNameMap.end() ? track : it->second;
    }
    MovementBatches::EventsOf events() const {
        return
            [this](const std::string& track) -> const std::vector<ClipEvent>& { return index.events(track); };
    }
    IssueItem item(const ClipMovement& m, const std::string& track) const {
        return ApplyMovementsStep::item(m, track, context.job.edited);
    }
    // Counts the run's clips as failed, with an issue line each on the run's live source track; a clip
    // the transfer left on neither track is named lost.
    void fail(const MovementBatches::Run& run, const std::vector<TransferredClip>& lost = {}) {
        const auto source = liveName(run.source);
        const auto target = liveName(run.target);
        failed += static_cast<std::int64_t>(run.moves.size());
        for (const auto& v : run.moves) {
            auto line = item(v.movement, source);
            const bool isLost = std::any_of(lost.begin(), lost.end(), [&](const TransferredClip& c) {
                return c.range.start < v.end && v.start < c.range.end;
            });
            if (isLost)
                line.clip = v.movement.clipName + " (lost: on neither " + source + " nor " + target + ")";
            failureItems.push_back(std::move(line));
        }
        keptClipTracks.insert(source);
    }
};

} // namespace kadro
