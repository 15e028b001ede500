/*
 * Looks for the first reason an arrangement cannot be imported and returns it as a sentence, or
 * nothing when it finds none. The manifest's own rates are tested first, because the timing trial
 * run for each entry calculates with them. Entries follow in order, and the rebase of the merged
 * clips comes last.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFManifestCheck.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <cmath>
#include <set>

namespace kadro {
namespace {

const std::string kPrefix = "The Multi-AAF arrangement cannot be imported: ";

// Rejects NaN and infinity, then bounds the rate. 0.5 still rounds to 1, while 0.4 would round to
// 0 frames per second; the upper bound stays below 2^63, about 9.22e18, so the rounded rate fits
// in 64 bits.
bool usableFrameRate(double rate) {
    return std::isfinite(rate) && rate >= 0.5 && rate < 9.2e18; // a nearest integer of 1 or more
}

std::string entryField(std::size_t index, const MultiAAFManifestEntry& e, const std::string& field) {
    return kPrefix + "entry " + std::to_string(index) + " (\"" + e.name + "\"), " + field + ": ";
}

std::optional<std::string> entryProblem(std::size_t i, const MultiAAFManifestEntry& e,
                                        const MultiAAFManifest& m) {
    if (e.sourceSampleRate <= 0) return entryField(i, e, "sourceSampleRate") + "must be above 0";
    if (!usableFrameRate(e.frameRate))
        return entryField(i, e, "frameRate") + "must be a finite rate of at least 0.5 frames per second";
    std::set<std::int64_t> rawIndexes;
    for (const auto& [original, raw] : e.rawIndexByOriginalTrack) {
        const std::string field = "rawIndexByOriginalTrack[\"" + original + "\"]";
        // Indexes count from 0: with three raw track names, 0 to 2 pass and 3 or -1 is reported.
        if (raw < 0 || raw >= static_cast<std::int64_t>(e.rawTrackNames.size()))
            return entryField(i, e, field) + std::to_string(raw) + " is not a track of the AAF";
        if (!rawIndexes.insert(raw).second)
            return entryField(i, e, field) + std::to_string(raw) + " is given to another track as well";
    }
    // The session's rate is unknown here: the arithmetic is tried at the arrangement's rate, with and
    // without drop-frame counting.
    try {
        // The computed timing is discarded; only an exception matters, and its text becomes part
        // of the message.
        for (bool drop : {false, true})
            MultiAAFEntryTiming::of(e, m, {std::nullopt, drop});
    } catch (const std::exception& error) {
        return entryField(i, e, "startSampleTarget") + "its position cannot be computed at these rates (" +
               error.what() + ")";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> MultiAAFManifestCheck::problem(const MultiAAFManifest& manifest,
                                                          const Project& merged) {
    if (manifest.targetSampleRate <= 0) return kPrefix + "targetSampleRate: must be above 0";
    if (!usableFrameRate(manifest.targetFrameRate))
        return kPrefix + "targetFrameRate: must be a finite rate of at least 0.5 frames per second";
    for (std::size_t i = 0; i < manifest.entries.size(); ++i)
        if (auto p = entryProblem(i, manifest.entries[i], manifest)) return p;
    for (const auto& track : merged.tracks)
        for (const auto& clip : track.clips) {
            // Only whether the sum fits is of interest. A clip at the largest 64-bit value fails
            // with a base of 1 and passes with 0.
            if (!checkedAdd(clip.startSample, manifest.rebaseBaseSamples))
                return kPrefix + "rebaseBaseSamples: moves the clips of \"" + track.name +
                       "\" beyond 64 bits";
        }
    return std::nullopt;
}

} // namespace kadro
