#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"

#include "KadroApp/AAF/AAFCopyLedger.h"
#include "KadroApp/Pipeline/ImportRow.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportedClipCheck.h"
#include "KadroApp/Pipeline/JobEmptyTracks.h"
#include "KadroApp/Pipeline/MappedStartSnap.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionDataImport.h"
#include "KadroApp/Pipeline/SessionReport.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "KadroShared/Core/Utils/Timecode.h"

#include <algorithm>
#include <unordered_set>

namespace kadro {

namespace fs = std::filesystem;

namespace {

// Removes the renamer's copy on every way out of the step.
class CopyRemoval {
public:
    std::optional<fs::path> copy;

    ~CopyRemoval() {
        if (!copy) return;
        ImportTempFiles::discard(*copy); // a copy in an import folder goes with its folder
        std::error_code ignored;
        AAFCopyLedger::discard(*copy); // a copy beside the AAF, with its record
        fs::remove(*copy, ignored);
    }
};

// The audio tracks of `original` that the collision renames apply to.
std::vector<std::string> collidingTracks(const Project& original,
                                         const std::map<std::string, std::string>& renamed) {
    std::vector<std::string> out;
    for (const auto& t : original.tracks)
        if (t.mediaType == MediaType::audio && t.sourceTrackIndex && renamed.contains(t.proToolsName))
            out.push_back(t.proToolsName);
    return out;
}

ImportStepError uncopiedRenames(const std::vector<std::string>& tracks, const std::string& reason) {
    std::vector<IssueItem> items;
    for (const auto& t : tracks)
        items.push_back(IssueItem{t, std::nullopt, std::nullopt});
    return ImportStepError("The AAF could not be copied with the renamed tracks (" +
                               NameList::joined(tracks) + "), so nothing was imported: " + reason,
                           false, std::move(items));
}

// Warns with the names of the expected clips that the session's text after the import does not show.
void warnOfMissingClips(ImportRunContext& context, const std::vector<ImportedClipCheck::Expected>& expected,
                        const SessionReport::SessionText& text) {
    const auto& job = context.job;
    const auto rate = SessionReport::sampleRateOf(text, job.original.sampleRate);
    // Two frames: a session text in timecode places rows to the frame only.
    const auto frame = 2 * rate / std::max<std::int64_t>(1, Timecode::nearest(job.original.frameRate)) + 2;
    const auto missing = ImportedClipCheck::missing(expected, text, job.original.sampleRate, rate, frame);
    if (missing.empty()) return;
    auto [message, items] = ImportedClipCheck::warning(missing);
    context.warn(message, std::move(items));
}

} // namespace

std::map<std::int64_t, std::string>
ImportAAFStep::trackRenames(const Project& original,
                            const std::map<std::string, std::string>& renamedForImport) {
    std::map<std::int64_t, std::string> out;
    for (const auto& track : original.tracks) {
        if (track.mediaType == MediaType::video || !track.sourceTrackIndex) continue;
        if (auto renamed = renamedForImport.find(track.proToolsName); renamed != renamedForImport.end())
            out[*track.sourceTrackIndex] = renamed->second;
        else if (NumberedCopyNames::isNumbered(track.proToolsName))
            out[*track.sourceTrackIndex] = track.proToolsName;
    }
    return out;
}

std::set<std::string>
ImportAAFStep::removedTrackImportNames(const Project& original, const Project& edited,
                                       const std::map<std::string, std::string>& renamedForImport) {
    std::unordered_set<EntityID<Track>> kept;
    for (const auto& t : edited.tracks)
        kept.insert(t.id);
    std::set<std::string> out;
    for (const auto& t : original.tracks) {
        if (t.mediaType != MediaType::audio || kept.contains(t.id)) continue;
        const auto renamed = renamedForImport.find(t.proToolsName);
        out.insert(renamed != renamedForImport.end() ? renamed->second : t.proToolsName);
    }
    return out;
}

asio::awaitable<void> ImportAAFStep::run(ImportRunContext& context) {
    const ImportJob& job = context.job;
    if (job.aafPaths.empty()) throw ImportStepError("No AAF to import");
    const fs::path aaf = job.aafPaths.front();

    CopyRemoval removal;
    std::string importPath = aaf.string();
    const auto renames = trackRenames(job.original, context.renamedForImport);
    if (!renames.empty()) {
        std::string failure;
        try {
            auto copying = runOn(WorkerPool::shared(), [&] { return renamer->copy(aaf, renames, 0, 0); });
            removal.copy = co_await std::move(copying);
            importPath = removal.copy->string();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!removal.copy) {
            const auto colliding = collidingTracks(job.original, context.renamedForImport);
            if (!colliding.empty()) throw uncopiedRenames(colliding, failure);
            Log::aaf().error("[Import] Track rename failed, importing with the original names: " + failure);
        }
    }

    auto readingBefore = context.session.trackNames(true);
    const auto before = co_await std::move(readingBefore);

    // The marker goes where the host puts the AAF's start: the mapped start, the session's start for relative
    // values, else its real time labelled on the session's clock.
    auto readingLabels = SessionTimecodeLabels::read(context.session, job.edited.rate());
    const auto labels = co_await std::move(readingLabels);
    auto landingStart = SessionTimecodeLabels::startLanding(context.session, job.sessionData);
    const auto startsAt = co_await std::move(landingStart);
    const auto markerAt = labels.landing(job.edited.startTimecode, 0, job.edited.sampleRate, startsAt);
    // A mapped start keeps the clips' real-time offsets: off the frames of a session on another clock.
    const auto sessionClock = labels.sessionClock();
    std::optional<MappedStartSnap::SessionText> beforeImport;
    if (MappedStartSnap::needed(SessionDataImport::mappedStart(job.sessionData).has_value(), job.edited.rate(),
                                sessionClock)) {
        auto reading = SessionReport::read(context.session,
                                           "[Import] The session could not be read before the import, so its "
                                           "clips are not put on the session's frames: ");
        beforeImport = co_await std::move(reading);
    }

    auto checkingMedia = SessionDataImport::mediaOf(importPath);
    const auto media = co_await std::move(checkingMedia);
    // What the import waits for after Pro Tools took the data shows as the row's detail until it ends.
    auto importing = context.session.importSessionData(
        SessionDataImport::request(importPath, job.sessionData),
        [&context](const std::string& waiting) { context.reportDetail(waiting); }, media);
    co_await std::move(importing);
    // The marker only beside material that landed: a refused import leaves none.
    const std::string markerName = aaf.stem().string();
    std::string markerError;
    try {
        auto creating = context.session.createMarker(markerName, markerAt, "");
        co_await std::move(creating);
    } catch (const std::exception& e) {
        markerError = e.what();
    }
    if (!markerError.empty()) {
        // A call cut short by the stop lost no marker: the step ends as stopped.
        co_await endIfCancelled();
        Log::ptsl().error("[Marker] Could not create " + Log::quoted(markerName) + " at " + markerAt +
                          ": " + markerError);
        context.warn("The AAF's start marker could not be created at " + markerAt);
    }
    if (context.currentRow) context.reportDetail(std::string(pendingDetail(*context.currentRow)));

    auto readingAfter = context.session.trackNames(true);
    const auto after = co_await std::move(readingAfter);

    const auto removedNames = removedTrackImportNames(job.original, job.edited, context.renamedForImport);
    std::vector<std::string> resurrected, kept;
    for (const auto& name : after) {
        if (std::find(before.begin(), before.end(), name) != before.end()) continue;
        (removedNames.contains(name) ? resurrected : kept).push_back(name);
    }
    if (!resurrected.empty()) {
        Log::ptsl().info("[Import] Deleting " + std::to_string(resurrected.size()) +
                         " resurrected track(s) the user removed in Kadro: " + NameList::quoted(resurrected));
        auto deleting = context.session.deleteTracks(resurrected);
        const auto left = co_await std::move(deleting);
        if (!left.empty())
            context.warn(std::to_string(left.size()) +
                         " track(s) deleted in Kadro came back with the import and could not be removed: " +
                         NameList::joined(left));
    }
    // The AAF's empty tracks arrive as empty tracks: they go again.
    auto tidying = JobEmptyTracks::deleteEmpty(context, std::move(kept));
    kept = co_await std::move(tidying);
    if (!kept.empty())
        context.warn(std::to_string(kept.size()) +
                     " track(s) the import created anew were kept: " + NameList::joined(kept));
    // One read of the session after the import serves the snap onto its frames and the count of the clips.
    const auto expected = ImportedClipCheck::expected(job.original, job.edited, context.renamedForImport);
    if (!beforeImport && expected.empty()) co_return;
    auto readingImported =
        SessionReport::read(context.session, "[Import] Could not read the session after the import: ");
    const auto imported = co_await std::move(readingImported);
    if (beforeImport) {
        auto snapping = MappedStartSnap::run(context, *beforeImport, imported, *sessionClock);
        co_await std::move(snapping);
        if (context.currentRow) context.reportDetail(std::string(pendingDetail(*context.currentRow)));
    }
    if (imported && !expected.empty()) warnOfMissingClips(context, expected, *imported);
}

} // namespace kadro
