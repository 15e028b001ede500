/*
 * Turns read AAF payloads into arrangement metadata, then turns the arranged AAFs into two merged
 * projects and a manifest. Each start passes through one chain: targetLabel makes a label at the
 * target rates, targetStart counts that label's fields as samples, realStart places those fields
 * in real time, and sourceStart converts the result back to the AAF's own rate for the merger.
 * assemble fills the manifest inputs and the merger entries in the same loop, because the manifest
 * builder pairs inputs with the merge's drafts by index.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"

#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"
#include "KadroApp/Project/TrackOrdering.h"
#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cmath>

namespace kadro {
namespace {

const std::string mergedName = "Multi-AAF";

// A source rate below 1 gives no usable ratio, so the count comes back as it was, just as it does
// for equal rates.
std::int64_t convertedBetween(std::int64_t samples, std::int64_t from, std::int64_t to) {
    if (from == to || from < 1) return samples;
    return rate_math::converted(samples, from, to);
}

} // namespace

std::optional<MultiAAFArrangeEntry::Metadata> MultiAAFAssembly::metadata(const morvane::AAFSessionPayload& of,
                                                                         std::int64_t sizeBytes) {
    const auto& info = of.info;
    // The duration test is negated so that NaN is refused too; a plain `<= 0` would let it pass.
    if (info.sampleRate < 1 || !(info.durationSeconds > 0)) return std::nullopt;
    const double samples = std::round(info.durationSeconds * double(info.sampleRate));
    // The bound is 2^63 as a double. Casting a value at or above it to 64 bits would be undefined,
    // so this test has to come before the cast.
    if (!std::isfinite(samples) || samples >= 9223372036854775807.0) return std::nullopt;
    MultiAAFArrangeEntry::Metadata m;
    m.durationSamples = static_cast<std::int64_t>(samples);
    m.sampleRate = info.sampleRate;
    m.frameRate = info.timelineFPS.value_or(25.0);
    m.trackCount = std::int64_t(of.tracks.size());
    m.clipCount = 0;
    for (const auto& t : of.tracks) m.clipCount += std::int64_t(t.clips.size());
    m.sizeBytes = sizeBytes;
    m.startTimecode = info.timecodeStart.value_or("00:00:00:00");
    return m;
}

TimecodeLabel MultiAAFAssembly::targetLabel(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                           const MultiAAFArrangePlan& plan) {
    const auto rate = plan.targetSampleRate;
    const auto atTarget = convertedBetween(entry.startSample, sourceRate, rate);
    // Two conditions must hold: the entry or its start timecode says drop frame, and the target
    // frame rate is one that drops labels. At a target of 25 fps the label is therefore non-drop
    // whatever the entry says.
    const bool dropFrame = (entry.dropFrame || Timecode::saysDropFrame(entry.metadata.startTimecode)) &&
                           TimecodeClock::dropped(plan.targetFrameRate, true) > 0;
    return TimecodeLabel::of(atTarget, rate, plan.targetFrameRate, dropFrame);
}

std::int64_t MultiAAFAssembly::targetStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                           const MultiAAFArrangePlan& plan) {
    auto label = targetLabel(entry, sourceRate, plan);
    label.dropFrame = false; // its fields, as the import reads them
    return label.samples(plan.targetSampleRate, plan.targetFrameRate, MultiAAFArranger::startBound);
}

std::int64_t MultiAAFAssembly::realStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                         const MultiAAFArrangePlan& plan) {
    const auto fields = targetStart(entry, sourceRate, plan);
    const auto rate = FrameRate::of(plan.targetFrameRate, targetLabel(entry, sourceRate, plan).dropFrame);
    // Without a recognised frame rate or a usable target rate, real time cannot be worked out, so
    // the plain field count stands in. The same happens when the placement yields no value.
    if (!rate || plan.targetSampleRate < 1) return fields;
    return TimecodeClock::placedSampleOfFields(fields, plan.targetSampleRate, *rate).value_or(fields);
}

std::int64_t MultiAAFAssembly::sourceStart(const MultiAAFArrangeEntry& entry, std::int64_t sourceRate,
                                           const MultiAAFArrangePlan& plan) {
    // The merger scales starts from the project's rate to the target rate, so the real start is
    // handed over in the project's rate.
    return convertedBetween(realStart(entry, sourceRate, plan), plan.targetSampleRate, sourceRate);
}

MultiAAFMerger::Entry MultiAAFAssembly::mergerEntry(const Project& project, const MultiAAFArrangeEntry& entry,
                                                    const MultiAAFArrangePlan& plan) {
    // The label travels along as text so that the merged project can show the earliest AAF's own
    // label instead of one derived from a sample count.
    return {project, sourceStart(entry, project.sampleRate, plan),
            targetLabel(entry, project.sampleRate, plan).formatted()};
}

std::optional<MultiAAFAssembly::Result> MultiAAFAssembly::assemble(const std::vector<Analyzed>& analyzed,
                                                                   const MultiAAFArrangePlan& plan,
                                                                   const CategorySettings& settings) {
    if (analyzed.empty()) return std::nullopt;
    std::vector<MultiAAFManifestBuilder::Input> inputs;
    std::vector<MultiAAFMerger::Entry> classified, original;
    for (const auto& a : analyzed) {
        const auto sourceRate = a.classified.sampleRate;
        inputs.push_back({a.entry.path, a.entry.name, a.original, a.classified, a.rawTrackNames,
                          targetStart(a.entry, sourceRate, plan), realStart(a.entry, sourceRate, plan)});
        classified.push_back(mergerEntry(a.classified, a.entry, plan));
        original.push_back(mergerEntry(a.original, a.entry, plan));
    }
    auto merged = MultiAAFMerger::merge(classified, plan.targetFrameRate, plan.targetSampleRate, plan.importMode,
                                        mergedName);
    // Consolidated tracks stand in the order in which the AAFs first brought them. Sorting them
    // here does not disturb the manifest, whose placements refer to merged tracks by name and not
    // by position.
    if (plan.importMode == MultiAAFImportMode::consolidated)
        merged.project.tracks = TrackOrdering::sorted(merged.project.tracks, merged.project.clips, settings);
    Result result;
    // The manifest takes the whole merge result, so it is built before the project is moved out of
    // it.
    result.manifest = MultiAAFManifestBuilder::manifest(inputs, merged, plan.targetSampleRate, plan.targetFrameRate,
                                                        plan.importMode);
    result.project = std::move(merged.project);
    result.original = MultiAAFMerger::merge(original, plan.targetFrameRate, plan.targetSampleRate,
                                            MultiAAFImportMode::preserved, mergedName)
                          .project;
    return result;
}

} // namespace kadro
