// The run of several arranged AAFs: every file read at once (at most `concurrentRequests` requests in
// flight, checks queued behind the reads), previews of the merged timeline, extraction and
// classification one file at a time, then the assembly into one classified project and its manifest.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {
namespace {

using morvane::AAFSessionPayload;
using MultiReadPairs = std::vector<std::pair<MultiAAFArrangeEntry, Project>>;

// Ends the run at each of three points: no file read, no file extracted, or an assembly that gives
// no result.
const char* const multiNoneAnalyzed = "Couldn't analyze any of the selected AAFs. Try re-exporting them from your editor.";
const char* const multiMergedName = "Multi-AAF";

// Joins in the given order: two names "A" and "B" give "A, B", and an empty list gives an empty
// text.
std::string multiJoinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

// Lives in the coroutine frame of `runMultiAAF` and is lent to each step by reference, so a step
// has to end before that frame does. `slots` keeps one place per plan entry, while `extracted`,
// `extractedProjects` and `analyzed` close the gaps: with three entries and the second unreadable,
// `slots` has three places and `extracted` at most two. An index into one group must not be used
// for the other.
struct SessionAnalysis::MultiRun {
    MultiAAFArrangePlan plan;
    // Same index as `plan.entries`; an empty slot is a file that could not be read.
    std::vector<std::optional<AAFSessionPayload>> slots;
    std::vector<std::string> skipped;
    std::vector<std::pair<MultiAAFArrangeEntry, AAFSessionPayload>> extracted;
    std::vector<Project> extractedProjects; // mapped from `extracted`, in its order
    std::vector<MultiAAFAssembly::Analyzed> analyzed;

    std::int64_t count() const { return std::int64_t(plan.entries.size()); }
};

// Drops files that can't be read or extracted and goes on with the rest; it fails only when a step
// leaves nothing. After each wait the steps look at `isCancelled_` before they publish more.
asio::awaitable<void> SessionAnalysis::runMultiAAF(MultiAAFArrangePlan plan) {
    Log::general().info("[Analysis] Multi-AAF: " + std::to_string(plan.entries.size()) + " files, " +
                        (plan.importMode == MultiAAFImportMode::preserved ? "preserved" : "consolidated"));
    MultiRun run;
    run.plan = std::move(plan);
    startClockRead();
    co_await readAll(run);
    if (isCancelled_) co_return;
    startChecks(run);
    // Has to follow `startChecks`, which adds the unreadable files to `run.skipped`.
    setSkippedFiles(run.skipped);

    MultiReadPairs read;
    for (std::size_t i = 0; i < run.slots.size(); ++i)
        if (run.slots[i]) read.emplace_back(run.plan.entries[i], AAFSessionMapper::project(*run.slots[i]));
    if (read.empty()) {
        fail(AnalysisStep::reading, multiNoneAnalyzed, nullptr);
        co_return;
    }
    loadPreview(run, read);
    setPhase(AnalysisPhase::extracting());

    // False means cancelled, not failed: files that fail to extract are only skipped, which is why
    // an empty `run.extracted` is tested separately.
    const bool extractionRan = co_await extractAll(run);
    if (!extractionRan) co_return;
    if (run.extracted.empty()) {
        fail(AnalysisStep::extracting, multiNoneAnalyzed, nullptr);
        co_return;
    }
    MultiReadPairs extracted;
    for (const auto& [entry, payload] : run.extracted) {
        // Mapped once and kept at the same index as its payload, since `classifyAll` takes this
        // project as the original.
        run.extractedProjects.push_back(AAFSessionMapper::project(payload));
        extracted.emplace_back(entry, run.extractedProjects.back());
    }
    loadPreview(run, extracted);

    const bool classified = co_await classifyAll(run);
    if (!classified) co_return;
    setFileProgress(std::nullopt);
    auto result = MultiAAFAssembly::assemble(run.analyzed, run.plan, services_.settings().categorySettings);
    if (!result) {
        fail(AnalysisStep::classifying, multiNoneAnalyzed, nullptr);
        co_return;
    }
    objectWillChange();
    // Copied here, before the `finish` call below moves the manifest out of `result`.
    multiAAFManifest_ = result->manifest;
    if (!run.skipped.empty())
        Log::general().info("[Analysis] Multi-AAF: skipped " + std::to_string(run.skipped.size()) + ": " +
                            multiJoinedNames(run.skipped));
    co_await finish(std::move(result->original), std::move(result->project), multiMergedName, std::move(result->manifest));
}

asio::awaitable<void> SessionAnalysis::readAll(MultiRun& run) {
    // Sized before the first child starts: each child holds a reference to its slot, and a later
    // resize could leave it dangling.
    run.slots.resize(run.plan.entries.size());
    TaskGroup children(MainExecutor::get());
    for (std::size_t i = 0; i < run.plan.entries.size(); ++i)
        children.spawn(
            [](std::shared_ptr<AAFSessionReading> reader, std::shared_ptr<AsyncSemaphore> requests,
               std::filesystem::path url, std::optional<AAFSessionPayload>& slot) -> asio::awaitable<void> {
                try {
                    // Held until the read ends, then released to the next in line. With a limit of
                    // four and six files, the fifth and sixth wait here.
                    auto permit = co_await requests->acquire();
                    slot = co_await reader->session(url);
                } catch (const std::exception&) {
                    // The error stops at this file, so the other reads carry on.
                    slot.reset(); // skipped below
                }
            }(services_.reader, checks_.requests(), run.plan.entries[i].path, run.slots[i]),
            "[Analysis] multi-AAF read");
    // The children write into `run.slots`, so the caller may look at the slots only after this.
    co_await children.join();
}

// Needs the slots that `readAll` filled. It doesn't wait for the checks: their results arrive
// through the callbacks while extraction goes on.
void SessionAnalysis::startChecks(MultiRun& run) {
    for (std::size_t i = 0; i < run.slots.size(); ++i) {
        const auto& entry = run.plan.entries[i];
        if (!run.slots[i]) {
            Log::general().error("[Analysis] Multi-AAF: " + entry.name + " could not be read");
            run.skipped.push_back(entry.name);
            // No check will run for this file, so its page is marked done here; otherwise it would
            // look pending for good.
            updatePage(i, [](SessionAnalysisPage& page) { page.isCheckDone = true; });
            continue;
        }
        // Set before the check starts, because the callback compares the result with the rows of
        // this info.
        updatePage(i, [&](SessionAnalysisPage& page) { page.info = run.slots[i]; });
        checks_.start(entry.path, *run.slots[i],
                   [weak = weak_from_this(), i](std::optional<morvane::AAFCheckResult> result, double) {
                       auto self = weak.lock();
                       if (!self) return;
                       self->updatePage(i, [&](SessionAnalysisPage& page) {
                           if (result && page.info)
                               result = AnalysisInfoRows::inReadingOf(std::move(*result), AnalysisInfoRows::rows(*page.info));
                           page.check = std::move(result);
                           page.isCheckDone = true;
                       });
                   });
    }
}

// Merges as `preserved` whatever mode the plan asks for; the plan's own mode is left to the final
// assembly. The same project is loaded as original and edited, as nothing is classified yet.
void SessionAnalysis::loadPreview(const MultiRun& run, const MultiReadPairs& pairs) {
    std::vector<MultiAAFMerger::Entry> entries;
    for (const auto& [entry, project] : pairs)
        entries.push_back(MultiAAFAssembly::mergerEntry(project, entry, run.plan));
    const auto merged = MultiAAFMerger::merge(entries, run.plan.targetFrameRate, run.plan.targetSampleRate,
                                              MultiAAFImportMode::preserved, multiMergedName);
    load(merged.project, merged.project);
}

asio::awaitable<bool> SessionAnalysis::extractAll(MultiRun& run) {
    for (std::size_t i = 0; i < run.slots.size(); ++i) {
        if (!run.slots[i]) continue;
        const auto& entry = run.plan.entries[i];
        // The position counts in the whole arrangement, skipped files included: if the second of
        // three was unreadable, the index goes from 0 to 2 with a count of 3.
        setFileProgress(FileProgress{std::int64_t(i), run.count(), entry.name});
        try {
            auto payload = co_await services_.reader->extractSession(entry.path);
            noteExtraction(payload, entry.name);
            run.extracted.emplace_back(entry, std::move(payload));
        } catch (const std::exception& e) {
            Log::general().error("[Analysis] Multi-AAF: " + entry.name + " could not be extracted: " + e.what());
            run.skipped.push_back(entry.name);
            setSkippedFiles(run.skipped);
        }
        // Tested after a failure as well as a success, so a cancelled run doesn't go on to the
        // next file.
        if (isCancelled_) co_return false;
    }
    co_return true;
}

asio::awaitable<bool> SessionAnalysis::classifyAll(MultiRun& run) {
    for (std::size_t k = 0; k < run.extracted.size(); ++k) {
        const auto& [entry, payload] = run.extracted[k];
        const auto& entries = run.plan.entries;
        // `k` counts extracted files only, so the position is looked up by id: with the second of
        // three skipped, `k` = 1 is the entry at index 2.
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == entry.id; });
        setFileProgress(FileProgress{at == entries.end() ? 0 : std::int64_t(at - entries.begin()), run.count(), entry.name});
        const auto& original = run.extractedProjects[k];
        auto classified = co_await classify(original);
        // Unlike a failed extraction, one file without a classification ends the whole run.
        if (!classified) co_return false;
        run.analyzed.push_back(
            {entry, original, std::move(*classified), MultiAAFManifestBuilder::rawTrackNames(payload)});
    }
    co_return true;
}

} // namespace kadro
