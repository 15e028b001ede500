/*
 * Imports the AAFs of an arrangement one after another into the open session and checks where each
 * one landed. After the manifest and session checks, every entry is planned, copied if tracks need
 * renaming, given landing tracks and a marker, imported, verified, if need be imported again or
 * healed, and consolidated onto its merged tracks. An entry that fails is noted and the next one
 * follows, whereas a cancellation or an ImportStepError ends the run. Plans, failed entries, the
 * session's rate and the host's origin are kept in context.multiAAF, which the marker step reads
 * too.
 */
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"

#include "KadroApp/AAF/AAFCopyLedger.h"
#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/JobEmptyTracks.h"
#include "KadroApp/Pipeline/MultiAAF/LostClipsWarning.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFConsolidation.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFImportPlanner.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFManifestCheck.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovements.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFTimecode.h"
#include "KadroApp/Pipeline/SessionDataImport.h"
#include "KadroApp/Pipeline/SessionReport.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"

#include <utility>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using norvi::protools::ProToolsSessionText;
using norvi::protools::SessionTextParser;
using Origin = MultiAAFPlacementCheck::Origin;

// A cancellation is never an entry's failure.
void rethrowIfCancelled() {
    // The bare throw needs an exception in flight, so call this only from inside a catch block.
    // The handlers around a co_await that catch std::exception call it first; otherwise a stop
    // would be logged or reported as an ordinary failure.
    if (isAbortFailure(std::current_exception())) throw;
}

// The temporary AAF copies of one entry, thrown away when the entry ends.
class EntryCopies {
public:
    // Takes the renamed copy and, after a fallback, the shifted one as well. The object lives in
    // importEntry(), so the files outlast both imports and are removed even when the entry ends by
    // an exception.
    std::vector<fs::path> paths;
    ~EntryCopies() {
        for (const auto& p : paths) {
            ImportTempFiles::discard(p); // a copy in an import folder goes with its folder
            std::error_code ignored;
            AAFCopyLedger::discard(p); // a copy beside the AAF, with its record
            // The error_code overload keeps a failed removal from throwing out of the destructor,
            // which would terminate the process.
            fs::remove(p, ignored);
        }
    }
};

// The shortest decimal form of a rate, with at least one decimal (25.0, 29.97).
std::string rateText(double fps) {
    std::string s = fmt::format("{}", fps);
    // A whole rate prints without a decimal point and gets ".0". The letters in the search leave
    // exponent forms, "inf" and "nan" as they are.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string kiloHertz(double hz) {
    return fmt::format("{:.1f} kHz", hz / 1000);
}

// An entry that ends here, with the message it fails with.
struct EntryFailure {
    // The type does not derive from std::exception, so handlers for std::exception let it through
    // and it reaches the loop in run().
    std::string message;
};

// The state of one pass over the whole arrangement. It keeps references to the step and the
// context, which must outlive it, and its name sets, origin and failures build up from entry to
// entry, so an object serves a single run() call.
class MultiAAFImportRun {
public:
    // Dereferences multiAAFManifest without a test; ImportMultiAAFStep::run checks it before
    // constructing this object.
    MultiAAFImportRun(const ImportMultiAAFStep& step, ImportRunContext& context)
        : step_(step), context_(context), session_(context.session), job_(context.job),
          manifest_(*context.job.multiAAFManifest), state_(context.multiAAF) {}

    // The session checks come first, so a wrong sample rate or start stops the run before any AAF
    // is imported. Inside the loop only EntryFailure is caught: any other exception leaves at
    // once, without the tidying and the summary.
    asio::awaitable<void> run() {
        auto checking = checkSession();
        co_await std::move(checking);
        const auto n = manifest_.entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A stop comes between two AAFs.
            co_await endIfCancelled();
            auto waiting = ImportPipeline::waitUntilReady(session_, step_.healthWait, std::chrono::seconds(1),
                                                          context_.waitClock);
            const bool ready = co_await std::move(waiting);
            // A stop may arrive during the wait. Testing for it before looking at ready makes the
            // step end as stopped, not with "Pro Tools not responding".
            co_await endIfCancelled();
            if (!ready) throw ImportStepError("Pro Tools not responding");
            entryLabel_ = manifest_.entries[i].name + " (" + std::to_string(i + 1) + "/" + std::to_string(n) + ")";
            context_.reportDetail(entryLabel_);
            std::optional<EntryFailure> failure;
            try {
                auto importing = importEntry(static_cast<std::int64_t>(i));
                co_await std::move(importing);
            } catch (const EntryFailure& f) {
                failure = f;
            }
            if (failure) fail(static_cast<std::int64_t>(i), failure->message);
        }
        // Runs after failed entries too, since their imports may have left empty tracks behind.
        auto tidying = deleteEmptyTracks();
        co_await std::move(tidying);
        if (failures_.empty()) {
            context_.reportDetail(n == 1 ? "1 AAF imported" : std::to_string(n) + " AAFs imported");
            co_return;
        }
        std::string joined;
        for (const auto& f : failures_)
            joined += (joined.empty() ? "" : " · ") + f;
        // fail() runs at most once per entry, so the subtraction cannot go below zero: three
        // entries with one failure read "Imported 2 of 3 AAFs".
        throw ImportStepError("Imported " + std::to_string(n - failures_.size()) + " of " +
                                  std::to_string(n) + " AAFs — " + joined,
                              state_.anyImported);
    }

private:
    // ---- before the first AAF ----

    asio::awaitable<void> checkSession() {
        // Stays empty when the report cannot be read or parsed. The sample rate and start checks
        // are then skipped, and sessionStart_ stays empty for the rest of the run.
        std::optional<ProToolsSessionText> text;
        try {
            auto reading = session_.sessionReport();
            const std::string report = co_await std::move(reading);
            text = SessionTextParser::parse(report);
        } catch (const std::exception&) {
            rethrowIfCancelled();
        }
        if (text) checkSampleRate(*text);
        // Has to be done before the first entry, because timingOf() works from the session data
        // held in state_.
        auto rating = readFrameRate();
        co_await std::move(rating);
        if (text) sessionStart_ = sessionStartOf(*text);
        if (sessionStart_ && !manifest_.entries.empty()) checkFirstStart();

        auto naming = session_.trackNames(false);
        const auto names = co_await std::move(naming);
        startNames_.insert(names.begin(), names.end());
        for (const auto& t : job_.edited.tracks)
            editedNames_.insert(t.proToolsName);
        // Names used by the merged project or already in the session are marked as taken before
        // the first plan draws on the pool.
        pool_.usedNames = editedNames_;
        pool_.usedNames.insert(names.begin(), names.end());
        presentNames_ = startNames_;
        shared_ = MultiAAFImportPlanner::sharedMergedTrackNames(manifest_.entries);
        // A merged track the session already had takes nothing directly: its material is moved later.
        for (const auto& e : manifest_.entries)
            for (const auto& p : e.placements)
                if (startNames_.contains(p.mergedTrackName)) shared_.insert(p.mergedTrackName);
    }

    // An unreadable rate passes.
    void checkSampleRate(const ProToolsSessionText& text) const {
        const auto rate = SessionReport::sampleRateOf(text, manifest_.targetSampleRate);
        // The manifest counts positions in samples at targetSampleRate, so a session at another
        // rate affects every entry and ends the run instead of failing one AAF.
        if (rate == manifest_.targetSampleRate) return;
        const auto target = kiloHertz(static_cast<double>(manifest_.targetSampleRate));
        throw ImportStepError("Pro Tools session is " + kiloHertz(static_cast<double>(rate)) +
                              " but the merged project is " + target + ". Set the session to " + target +
                              " and try again.");
    }

    // A rate that cannot be read or recognised leaves state_.sessionRate as it was. A rate that
    // differs from the project's is logged and accepted, since entry timing is computed for the
    // session's rate.
    asio::awaitable<void> readFrameRate() {
        std::string text;
        try {
            auto reading = session_.sessionTimecodeRate();
            text = co_await std::move(reading);
        } catch (const std::exception&) {
            rethrowIfCancelled();
        }
        const auto rate = MultiAAFPlacementCheck::sessionFrameRate(text);
        if (!rate) co_return;
        // The margin treats 23.976 and 24000/1001 as the same rate, while 29.97 against 30 differs
        // by 0.03 and is logged.
        if (std::abs(rate->value() - manifest_.targetFrameRate) >= 0.01)
            Log::ptsl().info("[MultiImport] The session runs at " + rateText(rate->value()) +
                             " fps, the merged project at " + rateText(manifest_.targetFrameRate));
        state_.sessionRate = *rate;
    }

    std::optional<std::int64_t> sessionStartOf(const ProToolsSessionText& text) const {
        const auto label = TimecodeLabel::parsing(text.sessionStartTimecode);
        if (!label) return std::nullopt;
        // Counted at the manifest's rates, the scale of startSampleTarget, so the two can be
        // compared directly. A start of 01:00:00:00 at 25 fps and 48000 Hz is 172800000 samples.
        // placementOf() derives the real position on the session's clock separately.
        return label->samples(manifest_.targetSampleRate, manifest_.targetFrameRate);
    }

    // Needs a known session start and at least one entry, both tested by the caller. A first AAF
    // exactly at the session start is accepted.
    void checkFirstStart() const {
        // The entries may stand in any order, so the earliest start is searched for instead of
        // taken from the front.
        std::int64_t first = manifest_.entries.front().startSampleTarget;
        for (const auto& e : manifest_.entries)
            first = std::min(first, e.startSampleTarget);
        if (first >= *sessionStart_) return;
        const auto at = label(first), start = label(*sessionStart_);
        throw ImportStepError("The first arranged AAF starts at " + at +
                              ", before the Pro Tools session start (" + start +
                              ") — Pro Tools cannot place content there. Set the first AAF's timecode to " +
                              start + " or later in the arrange screen, or move the session start to " + at +
                              " or earlier (Setup > Session), and try again.");
    }

    // ---- one entry ----

    asio::awaitable<void> importEntry(std::int64_t i) {
        const auto& entry = manifest_.entries[static_cast<std::size_t>(i)];
        const auto plan = MultiAAFImportPlanner::plan(entry, pool_, shared_);
        // Stored before anything can fail, so that deleteEmptyTracks() also knows the staging
        // names of entries that did not make it.
        state_.plans[i] = plan;
        auto targets = MultiAAFMovements::stagedTrackTargets(job_.edited, manifest_, i, plan);
        // Tracks the session held before the run may carry clips of their own, so they are neither
        // measured by verify() nor handed to heal().
        std::erase_if(targets, [&](const auto& t) { return startNames_.contains(t.first); });
        checkTargets(entry, targets);

        EntryCopies copies;
        const auto timing = timingOf(entry);
        // Tested before a copy, a track or a marker is made, so an entry without a readable start
        // leaves nothing of its own in the session.
        if (!timing.sourceStart)
            throw EntryFailure{Log::quoted(entry.name) + " has no readable start timecode (" +
                               Log::quoted(entry.startTimecode) + ") — cannot place it on the timeline."};
        std::string importPath = entry.path;
        if (!plan.trackRenames.empty()) {
            // The zeros ask for renaming without moving the timecode; importShifted() is the
            // caller that passes a shift.
            auto copying = copyOf(entry, plan, 0, 0);
            auto copy = co_await std::move(copying);
            if (!copy.path)
                throw EntryFailure{"Could not prepare " + Log::quoted(entry.name) +
                                   " for import — track rename failed: " + copy.error};
            copies.paths.push_back(*copy.path);
            importPath = copy.path->string();
        }
        auto request = requestFor(entry, importPath, timing);
        auto creating = createLandingTracks(entry, plan);
        co_await std::move(creating);
        auto marking = createMarker(entry, timing);
        co_await std::move(marking);
        // importOnce() takes its own copy of the request, so this one is still whole if the
        // fallback below needs it.
        auto importing = importOnce(entry, request);
        co_await std::move(importing);

        const auto placement = placementOf(entry, targets, timing);
        auto linking = linkSelectionOnce();
        co_await std::move(linking);
        auto verifying = ImportMultiAAFStep::verify(placement, origin_, session_);
        auto check = co_await std::move(verifying);
        // The fallback is chosen by comparing message texts, so verify() has to report exactly
        // what noTracksMessage() returns. With a shift of zero the first import already kept
        // absolute timecode, and a second one would only repeat it.
        if (check.error && *check.error == MultiAAFPlacementCheck::noTracksMessage(entry.name) &&
            timing.shift != 0) {
            auto falling = importShifted(entry, plan, timing, request, copies);
            co_await std::move(falling);
            auto again = ImportMultiAAFStep::verify(placement, origin_, session_);
            check = co_await std::move(again);
        }
        // A residual is a measured offset that healing can work with. An error without one skips
        // this block and fails the entry below.
        if (check.error && check.residual) {
            std::vector<std::string> tracks;
            for (const auto& [name, start] : targets)
                tracks.push_back(name);
            auto healing = ImportMultiAAFStep::heal(tracks, *check.residual, session_);
            const auto healed = co_await std::move(healing);
            if (!healed.healed)
                throw EntryFailure{*check.error +
                                   (healed.lostClips.empty()
                                        ? ""
                                        : " Clips on neither place after healing: " + healed.lostClips)};
            // Healing is not taken at its word: this new check replaces the old one and decides
            // whether the entry passes.
            auto again = ImportMultiAAFStep::verify(placement, origin_, session_);
            check = co_await std::move(again);
        }
        if (check.error) throw EntryFailure{*check.error};
        noteHostOrigin(placement);

        // Has to wait until the placement holds, because verify() and heal() look for the clips on
        // the tracks named in targets.
        auto consolidating = consolidate(i, plan);
        co_await std::move(consolidating);
        // Set last, so an entry counts only after its placement held. A consolidation that failed
        // has been reported by then and does not prevent it.
        state_.anyImported = true;
    }

    // The placement check reads the timeline selection that selecting a track's clips makes: with the
    // edit selection unlinked from it, every probe would read a stale selection and wait out its retries.
    asio::awaitable<void> linkSelectionOnce() {
        // The flag is set before the request goes out, so later entries skip it. The call has to
        // precede the first verify().
        if (std::exchange(selectionLinked_, true)) co_return;
        auto linking = session_.linkEditSelection();
        co_await std::move(linking);
    }

    // The host counts positions from the session start unless a placement showed it counting from
    // time code zero.
    void noteHostOrigin(const ImportMultiAAFStep::Placement& placement) {
        // Called only after a placement held, when origin_ reflects what was measured. With a
        // session start of 01:00:00:00 at 25 fps and 48000 Hz, hostOrigin becomes 0 for an
        // absolute host and 172800000 otherwise. If the start is unknown and the origin is not
        // absolute, the earlier value stays.
        if (origin_ == Origin::absolute)
            state_.hostOrigin = 0;
        else if (placement.sessionStartReal)
            state_.hostOrigin = *placement.sessionStartReal;
    }

    // Compares the starts of the entry's tracks, where checkFirstStart() compared the starts of
    // whole AAFs, and ends only this entry. An unknown session start or an empty target list
    // passes.
    void checkTargets(const MultiAAFManifestEntry& entry,
                      const std::map<std::string, std::int64_t>& targets) const {
        if (!sessionStart_ || targets.empty()) return;
        // The map is ordered by track name, not by position, so finding the earliest start takes a
        // full pass.
        std::int64_t first = targets.begin()->second;
        for (const auto& [name, start] : targets)
            first = std::min(first, start);
        if (first < *sessionStart_)
            throw EntryFailure{Log::quoted(entry.name) + " starts before the Pro Tools session start (" +
                               label(first) + " < " + label(*sessionStart_) +
                               "). Move the session start earlier and try again."};
    }

    MultiAAFEntryTiming timingOf(const MultiAAFManifestEntry& entry) const {
        try {
            return MultiAAFEntryTiming::of(entry, manifest_, state_.session());
        } catch (const std::exception& e) { // out of 64 bits at the session's rate
            throw EntryFailure{Log::quoted(entry.name) +
                               ": its position cannot be computed at the session's frame rate (" + e.what() +
                               ")"};
        }
    }

    // The path is empty exactly when copying failed, and error then holds the reason. The callers
    // word their own failure from it.
    struct Copy {
        std::optional<fs::path> path;
        std::string error;
    };

    asio::awaitable<Copy> copyOf(const MultiAAFManifestEntry& entry, const MultiAAFEntryImportPlan& plan,
                                 std::int64_t shiftFrames, std::int64_t shiftRate) const {
        Copy out;
        try {
            // The lambda refers to entry and plan, which stay valid because this coroutine and
            // importEntry() are suspended until the work is done. The renamer is captured as a
            // shared pointer of its own.
            auto copying = runOn(WorkerPool::shared(), [&, renamer = step_.renamer] {
                // Into a job folder of its own: the editor's AAF folder is not the job's to write in.
                return renamer->copyToJobFolder(entry.path, plan.trackRenames, shiftFrames, shiftRate);
            });
            out.path = co_await std::move(copying);
        } catch (const std::exception& e) {
            rethrowIfCancelled();
            out.error = e.what();
        }
        co_return out;
    }

    norvi::protools::PTSLSessionImport requestFor(const MultiAAFManifestEntry& entry, const std::string& path,
                                                  const MultiAAFEntryTiming& timing) const {
        auto request = SessionDataImport::request(path, job_.sessionData);
        // Conversion is requested only when the rates differ, for example a 44100 Hz AAF in a
        // 48000 Hz arrangement.
        if (entry.sourceSampleRate != manifest_.targetSampleRate)
            request.audioOption = norvi::protools::PTSLSessionImport::AudioOption::forceToTargetSessionFormat;
        request.matchOption = norvi::protools::PTSLSessionImport::MatchOption::matchTracks;
        // An entry without a shift already carries the right timecode and keeps it. Any other has
        // its start mapped to the label set below.
        request.timecodeMapping = timing.shift != 0
                                      ? norvi::protools::PTSLSessionImport::TimecodeMapping::mapStartTimecode
                                      : norvi::protools::PTSLSessionImport::TimecodeMapping::maintainAbsolute;
        request.mappedStartTimecode = timing.mappedStartTimecode;
        // The session start has to stay where it is: sessionStart_ was read once, and every later
        // check and label relies on it.
        request.adjustsSessionStart = false;
        return request;
    }

    // Staging tracks made before the import, so that each original track lands at its width.
    asio::awaitable<void> createLandingTracks(const MultiAAFManifestEntry& entry,
                                              const MultiAAFEntryImportPlan& plan) {
        std::map<std::string, std::int64_t> widths;
        for (const auto& [clip, original] : entry.clipOriginTrack) {
            const auto found = job_.edited.clips.find(clip);
            const std::int64_t channels =
                found == job_.edited.clips.end() ? 1 : std::max<std::int64_t>(1, found->second.channelCount);
            // A new map value starts at 0 and each clip raises it to its own channel count, so a
            // track with a mono and a stereo clip gets 2. Clips the edited project no longer has
            // count as mono.
            widths[original] = std::max(widths[original], channels);
        }
        for (const auto& [original, staging] : plan.importNameByOriginalTrack) {
            // Names already in the session, and names of the merged project's own tracks, are not
            // created here.
            if (presentNames_.contains(staging) || editedNames_.contains(staging)) continue;
            const auto width = widths.contains(original) ? widths[original] : 1;
            std::string error;
            try {
                auto creating = session_.createTrack(staging, width != 1 ? 2 : 1, std::nullopt);
                co_await std::move(creating);
                presentNames_.insert(staging);
            } catch (const std::exception& e) {
                rethrowIfCancelled();
                error = e.what();
            }
            // Only logged: the import goes ahead without the prepared track, and presentNames_
            // does not list it.
            if (!error.empty())
                Log::ptsl().error("[MultiImport] Could not create landing track " + Log::quoted(staging) +
                                  ": " + error);
        }
    }

    asio::awaitable<void> createMarker(const MultiAAFManifestEntry& entry,
                                       const MultiAAFEntryTiming& timing) {
        std::string name = entry.name;
        if (name.size() >= 4) {
            std::string tail = name.substr(name.size() - 4);
            // Lower-casing lets "Reel 1.AAF" become "Reel 1". Taking the character as unsigned
            // matters for names outside ASCII, since std::tolower is undefined for negative
            // values.
            std::transform(tail.begin(), tail.end(), tail.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (tail == ".aaf") name.resize(name.size() - 4);
        }
        // Where the import maps the AAF's start: a label of the session's clock.
        const auto at = timing.mappedStartTimecode;
        // A marker that cannot be created costs a warning, not the entry: the import goes on.
        try {
            auto marking = session_.createMarker(name, at, "");
            co_await std::move(marking);
        } catch (const std::exception& e) {
            rethrowIfCancelled();
            // Said with the outcome, not in the log only.
            context_.warn("The marker " + Log::quoted(name) + " could not be placed at " + at + ": " + e.what());
        }
    }

    // Turns any failure except a cancellation into an EntryFailure that names the AAF, so the loop
    // in run() can carry on. It serves both the normal import and the shifted copy.
    asio::awaitable<void> importOnce(const MultiAAFManifestEntry& entry,
                                     norvi::protools::PTSLSessionImport request) {
        std::exception_ptr failure;
        try {
            // The path has to be read before the request is moved into the import call, after
            // which its fields can no longer be relied on.
            auto checkingMedia = SessionDataImport::mediaOf(request.sessionPath);
            const auto media = co_await std::move(checkingMedia);
            // What the import waits for shows beside the entry it imports.
            auto importing = session_.importSessionData(
                std::move(request),
                [this](const std::string& waiting) { context_.reportDetail(entryLabel_ + ": " + waiting); },
                media);
            co_await std::move(importing);
            // Takes the waiting text off the row again once the import is through.
            context_.reportDetail(entryLabel_);
        } catch (const std::exception&) {
            rethrowIfCancelled();
            failure = std::current_exception();
        }
        if (failure) throw EntryFailure{Log::quoted(entry.name) + ": " + ImportPipeline::message(failure)};
    }

    // The import placed nothing measurable: the copy with its timecode moved is imported instead, but only
    // when a fresh read shows the entry's tracks empty, so that nothing lands twice.
    asio::awaitable<void> importShifted(const MultiAAFManifestEntry& entry,
                                        const MultiAAFEntryImportPlan& plan,
                                        const MultiAAFEntryTiming& timing,
                                        norvi::protools::PTSLSessionImport request, EntryCopies& copies) {
        auto reading = clipRanges();
        const auto ranges = co_await std::move(reading);
        // An unreadable session counts as landed, so doubt blocks the second import. In a readable
        // one, a staging track that is absent or has no clips counts as empty.
        bool landed = !ranges;
        for (const auto& [original, staging] : plan.importNameByOriginalTrack)
            if (ranges && ranges->contains(staging) && !ranges->at(staging).empty()) landed = true;
        if (landed)
            throw EntryFailure{Log::quoted(entry.name) +
                               " could not measure where it landed; it is not imported a second "
                               "time. Check its tracks in Pro Tools."};
        // Both values are frames. A source start of 01:00:00:00 at 25 fps is frame 90000, so a
        // shift of -90000 just reaches zero and -90001 is refused.
        if (timing.sourceStartFrames + timing.shift < 0)
            throw EntryFailure{
                Log::quoted(entry.name) + " is arranged at " + timing.targetLabel.formatted() +
                ", before its own start timecode " + timing.sourceStart->formatted() +
                " allows — the fallback TC shift would wrap past midnight. Arrange it at or after its "
                "source start, or move the session start."};
        auto copying = copyOf(entry, plan, timing.shift, MultiAAFTimecode::numbering(entry.frameRate));
        auto copy = co_await std::move(copying);
        if (!copy.path) throw EntryFailure{MultiAAFPlacementCheck::noTracksMessage(entry.name)};
        // Registered before the import starts, so the copy is deleted even if that import throws.
        copies.paths.push_back(*copy.path);
        request.sessionPath = copy.path->string();
        // The shifted copy already carries the target timecode. Mapping its start as well, as the
        // first request did, would apply the move a second time.
        request.timecodeMapping = norvi::protools::PTSLSessionImport::TimecodeMapping::maintainAbsolute;
        auto importing = importOnce(entry, std::move(request));
        co_await std::move(importing);
    }

    ImportMultiAAFStep::Placement placementOf(const MultiAAFManifestEntry& entry,
                                              const std::map<std::string, std::int64_t>& targets,
                                              const MultiAAFEntryTiming& timing) const {
        ImportMultiAAFStep::Placement p;
        p.entryName = entry.name;
        p.targets = targets;
        p.correction = timing.correction;
        // The start is handed over twice: in samples at the manifest's rate, and as real samples
        // on the session's clock. Both stay empty when it is unknown.
        if (sessionStart_) {
            p.sessionStart = sessionStart_;
            p.sessionStartReal = MultiAAFEntryTiming::realSamples(*sessionStart_, manifest_, state_.session());
        }
        p.tolerance = timing.tolerance;
        p.sampleRate = manifest_.targetSampleRate;
        // Captures the manifest by value, so the function does not depend on this object staying
        // alive.
        p.label = [manifest = manifest_](std::int64_t samples) {
            return MultiAAFEntryTiming::label(samples, manifest);
        };
        return p;
    }

    // ---- after the placement holds ----

    asio::awaitable<void> consolidate(std::int64_t i, const MultiAAFEntryImportPlan& plan) {
        const auto triples = MultiAAFConsolidation::triples(i, manifest_, plan);
        if (triples.empty()) co_return;
        // Read anew, since the import, a fallback or healing has changed the clips since any
        // earlier report.
        auto reading = clipRanges();
        const auto ranges = co_await std::move(reading);
        // Without a readable session nothing is moved: the clips stay on the staging tracks and no
        // consolidation is recorded.
        if (!ranges) co_return;
        for (const auto& t : triples) {
            const auto found = ranges->find(t.fromTrack);
            if (found == ranges->end() || found->second.empty()) continue;
            std::exception_ptr failure;
            try {
                auto runs = MultiAAFConsolidation::contiguousRuns(found->second, 0);
                auto moving = ProToolsGestures::moveRanges(std::move(runs), t.fromTrack, t.toTrack, session_);
                co_await std::move(moving);
                // Recorded only after the move came back without an error, so the entry lists
                // completed moves alone.
                state_.consolidations[i][t.originalTrackName] = t.toTrack;
            } catch (const std::exception&) {
                rethrowIfCancelled();
                failure = std::current_exception();
            }
            if (failure) reportFailedMove(t, failure);
        }
    }

    // Reports instead of throwing, so the entry's remaining tracks are still moved.
    void reportFailedMove(const MultiAAFTrackConsolidation& t, std::exception_ptr failure) {
        Log::ptsl().error("[MultiImport] Could not consolidate " + t.fromTrack + " onto " + t.toTrack + ": " +
                          describeFailure(failure));
        LostClipsWarning::record(context_, failure, t.fromTrack, t.toTrack);
    }

    // ---- after the last AAF ----

    // The AAFs' empty tracks arrive as empty tracks: those the imports created beside the staging tracks,
    // and those made for the project's tracks without clips, go again. Staging tracks are the cleanup's.
    asio::awaitable<void> deleteEmptyTracks() {
        std::set<std::string> staging;
        for (const auto& [i, plan] : state_.plans)
            for (const auto& [original, name] : plan.importNameByOriginalTrack)
                staging.insert(name);
        auto naming = session_.trackNames(false);
        const auto names = co_await std::move(naming);
        std::vector<std::string> created;
        // A track qualifies only if it was neither there before the run nor made by
        // createLandingTracks(), and is no merged or staging track. JobEmptyTracks then gets these
        // candidates.
        for (const auto& name : names)
            if (!presentNames_.contains(name) && !editedNames_.contains(name) && !staging.contains(name))
                created.push_back(name);
        auto deleting = JobEmptyTracks::deleteEmpty(context_, std::move(created));
        co_await std::move(deleting);
    }

    // ---- shared ----

    asio::awaitable<std::optional<ProToolsGestures::ClipRanges>> clipRanges() {
        // Stays empty if the report cannot be read. importShifted() takes that as material having
        // landed, consolidate() as nothing to move.
        std::optional<ProToolsGestures::ClipRanges> out;
        try {
            auto reading = session_.sessionReport();
            const std::string report = co_await std::move(reading);
            out = ProToolsGestures::clipRanges(SessionTextParser::parse(report));
        } catch (const std::exception&) {
            rethrowIfCancelled();
        }
        co_return out;
    }

    std::string label(std::int64_t samples) const { return MultiAAFEntryTiming::label(samples, manifest_); }

    void fail(std::int64_t i, const std::string& message) {
        // The marker step looks this index up and refuses the markers of entries that did not
        // import.
        state_.failedEntries.insert(i);
        failures_.push_back(message);
        Log::ptsl().error("[MultiImport] " + message);
    }

    const ImportMultiAAFStep& step_;
    ImportRunContext& context_;
    ProToolsSessionControlling& session_;
    const ImportJob& job_;
    const MultiAAFManifest& manifest_;
    MultiAAFRunState& state_;

    MultiAAFNamePool pool_;
    // startNames_ is fixed before the first import, while presentNames_ begins as its copy and
    // gains each landing track made. editedNames_ holds the merged project's tracks, and shared_
    // the merged tracks that must not receive an import directly.
    std::set<std::string> startNames_, editedNames_, presentNames_, shared_;
    // In samples at the manifest's rate. When empty, the comparisons with the session start are
    // skipped.
    std::optional<std::int64_t> sessionStart_;
    // Passed to every verify() call and kept between entries, so what one placement showed about
    // the host is there for the next.
    std::optional<Origin> origin_;
    bool selectionLinked_ = false;
    std::vector<std::string> failures_;
    std::string entryLabel_; // "Reel 1 (1/3)": the entry being imported
};

} // namespace

asio::awaitable<void> ImportMultiAAFStep::run(ImportRunContext& context) {
    if (!context.job.multiAAFManifest) throw ImportStepError("No Multi-AAF arrangement to import");
    // The manifest's existence is tested first, because this call dereferences it. An inconsistent
    // manifest is refused before the session is touched.
    if (auto problem = MultiAAFManifestCheck::problem(*context.job.multiAAFManifest, context.job.edited))
        throw ImportStepError(*problem);
    // Lives in this coroutine's frame until the awaited run ends, which keeps the members used by
    // its nested coroutines valid.
    MultiAAFImportRun run(*this, context);
    auto running = run.run();
    co_await std::move(running);
}

} // namespace kadro
