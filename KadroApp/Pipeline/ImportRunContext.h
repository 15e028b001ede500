#pragma once
// The state the steps of one import job share: the job, the session, the names that let later steps
// find the tracks earlier steps made or renamed, the multi-AAF state and the recorded warnings.
// Touched by one step at a time on the job's executor.
#include "KadroApp/Pipeline/ImportRow.h"
#include "KadroApp/Pipeline/MultiAAFRunState.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportWarning.h"
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Project/Track.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class ImportRunContext {
public:
    // Replaces a row's detail text and publishes a progress snapshot.
    using OnDetail = std::function<void(ImportRow, const std::string&)>;

    ImportRunContext(ImportJob job, ProToolsSessionControlling& session, OnDetail onDetail,
                     std::shared_ptr<Clock> waitClock = ContinuousClock::shared());

    // The name-conflict step renames a multi-AAF job's merged tracks that meet the session's folders.
    ImportJob job;
    ProToolsSessionControlling& session;
    // Every track of the session before the import, in session order (recorded by the name-conflict step).
    std::vector<std::string> preexistingTrackNames;
    // Every track name of the session when the job started, read after the readiness wait; absent when
    // Pro Tools could not be read then.
    std::optional<std::vector<std::string>> trackNamesAtStart;
    // A colliding `Track::proToolsName` to the name under which the track is imported.
    std::map<std::string, std::string> renamedForImport;
    // The name a project track bears now after a step renamed or re-created it.
    std::unordered_map<EntityID<Track>, std::string> liveNames;
    // A merged pair's base name to the stereo track that replaced it.
    std::map<std::string, std::string> mergedStereoNames;
    MultiAAFRunState multiAAF;
    std::vector<ImportWarning> warningDetails;
    // A track a step renamed for a while and could not give its name back.
    struct TemporaryName {
        std::string temporary;
        std::string original;
    };
    // The job's end warns of those the session still shows (its tidy may have given the names back).
    std::vector<TemporaryName> temporaryNames;
    const OnDetail onDetail;
    // The row of the running step; set before each step, never cleared.
    std::optional<ImportRow> currentRow;
    // Sleeps and readings of every wait a step makes.
    const std::shared_ptr<Clock> waitClock;

    // Records a warning for the outcome and logs its message.
    void warn(const std::string& message, std::vector<IssueItem> items = {});
    // Where the project track is found in Pro Tools now: its live name, else its collision rename, else
    // its `proToolsName`.
    std::string proToolsName(const Track& track) const;
    // The names the naming style leaves as they are: the template's tracks and the tracks the session
    // held before the job (an organise's whole session as the panel read it).
    std::set<std::string> namesTheStyleKeeps() const;
    // Replaces the running step's row detail; nothing before the first step.
    void reportDetail(const std::string& text) const;
};

} // namespace kadro
