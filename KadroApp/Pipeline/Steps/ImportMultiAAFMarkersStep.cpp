/*
 * Turns the merged project's comment markers into session markers for an arrangement of several
 * AAFs. Each marker is matched by position to the entry it falls in, labelled at the entry's
 * mapped start plus its real distance from that start, and handed to ImportAAFMarkersStep::place
 * in one batch. The failed entries and the session's rate come from context.multiAAF, which the
 * import step fills, so that step has to run first. Markers dropped here and markers the session
 * refused share one list and one warning.
 */
#include "KadroApp/Pipeline/Steps/ImportMultiAAFMarkersStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"

#include "KadroShared/Core/Utils/Log.h"

#include <optional>

namespace kadro {

namespace {

// The entry a target-timeline position falls in: the latest to start at or before it.
std::optional<std::size_t> entryAt(const MultiAAFManifest& manifest, std::int64_t position) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const auto start = manifest.entries[i].startSampleTarget;
        // Entries need not be sorted, and on equal starts the later one wins: with starts 0, 48000
        // and 48000, position 50000 gives index 2. A position before every start gives none.
        if (start <= position && (!found || start >= manifest.entries[*found].startSampleTarget)) found = i;
    }
    return found;
}

} // namespace

asio::awaitable<void> ImportMultiAAFMarkersStep::run(ImportRunContext& context) {
    if (!context.job.multiAAFManifest) co_return;
    const auto& manifest = *context.job.multiAAFManifest;
    const auto markers = ImportAAFMarkersStep::comments(context.job.edited);
    if (markers.empty()) co_return;

    const auto session = context.multiAAF.session();
    auto readingLabels =
        SessionTimecodeLabels::read(context.session, FrameRate::of(manifest.targetFrameRate, session.dropFrame));
    const auto labels = co_await std::move(readingLabels);
    std::vector<ImportAAFMarkersStep::Landing> landings;
    std::vector<ImportAAFMarkersStep::Refusal> refused;
    for (const auto& marker : markers) {
        // Merged positions count from the earliest AAF; the manifest's from the target timeline's zero.
        const auto position = marker.positionSamples + manifest.rebaseBaseSamples;
        const auto entry = entryAt(manifest, position);
        if (entry && context.multiAAF.failedEntries.contains(static_cast<std::int64_t>(*entry))) {
            refused.push_back({marker.comment, "", "its AAF was not imported"});
            continue;
        }
        std::string start;
        try {
            // The session label the import maps the AAF's start to.
            if (entry) start = MultiAAFEntryTiming::of(manifest.entries[*entry], manifest, session).mappedStartTimecode;
        } catch (const std::exception& e) {
            refused.push_back({marker.comment, "", e.what()});
            continue;
        }
        // Without an entry the try block above leaves start empty. This exit has to stay ahead of
        // the landing below, which dereferences entry.
        if (!entry) {
            refused.push_back({marker.comment, "", "it lies before every AAF of the arrangement"});
            continue;
        }
        // After the AAF's arranged start by the real time the marker lies after it, as its clips are.
        landings.push_back({marker, labels.landing(start, position - manifest.entries[*entry].startSampleTarget,
                                                   manifest.targetSampleRate, start)});
    }
    auto placing = ImportAAFMarkersStep::place(context, std::move(landings), labels.numbering());
    auto placedRefusals = co_await std::move(placing);
    // Appended after the refusals found here, so the count in the warning covers both kinds.
    refused.insert(refused.end(), placedRefusals.begin(), placedRefusals.end());
    if (refused.empty()) co_return;
    std::string said;
    for (const auto& r : refused)
        said += (said.empty() ? "" : "; ") + Log::quoted(r.name) + (r.label.empty() ? "" : " at " + r.label) +
                ": " + r.error;
    context.warn(std::to_string(refused.size()) + " marker(s) of the AAFs could not be placed in Pro Tools — " +
                 said);
}

} // namespace kadro
