#include "Morvane/Session/ClipPlace.h"

#include "Morvane/Models/AAFSessionKeys.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/ImportHints.h"
#include "Morvane/Session/TextMembers.h"

#include <span>

namespace morvane {

namespace {

using Keys = AAFSessionKeys;
using Metadata = ClipPlace::Metadata;

// The clip's metadata: the WAV's keys in place of the clip's own; none when both are empty. Only
// when both have keys are they merged, into `merged`.
const Metadata* metadataOf(const Metadata* wavKeys, const Metadata* own, Metadata& merged) {
    const bool wav = wavKeys && !wavKeys->empty();
    const bool clip = own && !own->empty();
    if (!wav || !clip) return wav ? wavKeys : clip ? own : nullptr;
    merged = *wavKeys;
    merged.insert(own->begin(), own->end());
    return &merged;
}

// Where the clip's media comes from and where it goes, made in one allocation.
std::string importNotes(bool embedded, const std::string& sourceFile, const std::string& startTimecode) {
    constexpr std::string_view extracted = "Embedded audio extracted from AAF, place at ";
    constexpr std::string_view required = "External media file required: ";
    constexpr std::string_view placed = ", place at ";
    std::string notes;
    notes.reserve(extracted.size() + sourceFile.size() + startTimecode.size());
    if (embedded) {
        notes += extracted;
    } else {
        notes += required;
        notes += sourceFile;
        notes += placed;
    }
    notes += startTimecode;
    return notes;
}

} // namespace

AAFSessionPayload::Clip ClipPlace::record() const {
    AAFSessionPayload::Clip out;
    out.index = index;
    out.name = name;
    out.originalName = ClipNamer::baseName(clip);
    out.mobID = clip.mobID;
    out.sourceChannel = clip.sourceMobSlotID;
    out.sourceChannelMedia = clip.channelMediaPath;
    out.timelineStartSamples = clip.startPosition;
    out.durationSamples = clip.duration;
    out.sourceInSamples = clip.sourceIn;
    out.sourceOutSamples = clip.sourceOut;
    out.channelCount = clip.channelCount;
    Metadata merged;
    if (const auto* metadata = metadataOf(wavKeys, clip.metadata ? &*clip.metadata : nullptr, merged))
        out.metadata = metadata == &merged ? std::move(merged) : *metadata;
    auto& paths = out.originalMediaPaths.emplace();
    if (!clip.sourceFileName.empty()) paths.push_back(clip.sourceFileName);
    if (const auto* played = playedFile()) out.extractedEssencePath = played->string();
    out.mergedMobIDs = clip.mergedMobIDs;
    return out;
}

// The record's members (as its field table gives them) beside the document's own: seconds, labels,
// media kind and import hints, written straight from the clip in the keys' sorted order.
void ClipPlace::members(TextMembers& out) const {
    const auto times = timing.clipTimes(clip.startPosition, clip.duration, clip.sourceIn);
    const bool trimmed = cutFile != nullptr;
    const auto* played = playedFile();
    const ImportHints hints{importNotes(essenceFile.has_value(), clip.sourceFileName, times.startTimecode),
                            clip.startPosition, trimmed ? 0 : sourceOffset, trimmed};
    Metadata merged;
    const auto* metadata = metadataOf(wavKeys, clip.metadata ? &*clip.metadata : nullptr, merged);
    const std::span<const std::string> mediaPaths(&clip.sourceFileName, clip.sourceFileName.empty() ? 0 : 1);

    out.member(Keys::Clip::channelCount, clip.channelCount);
    out.member(Keys::Clip::index, index);
    out.member(Keys::Clip::name, name);
    out.member(Keys::Clip::durationSamples, clip.duration);
    out.member(Keys::Clip::durationSeconds, times.durationSeconds);
    out.member(Keys::Clip::durationTimecode, times.durationTimecode);
    if (played) {
        out.member(Keys::Clip::extractedEssenceFile, played->filename().native());
        out.member(Keys::Clip::extractedEssencePath, played->native());
    }
    out.member(Keys::Clip::isTrimmed, trimmed);
    out.member(Keys::Clip::mediaReferenceType, essenceFile ? "EmbeddedEssence" : "ExternalReference");
    if (clip.mergedClipRanges) out.member(Keys::Clip::mergedClipRanges, *clip.mergedClipRanges);
    if (clip.mergedMobIDs) out.member(Keys::Clip::mergedMobIDs, *clip.mergedMobIDs);
    if (clip.mergedOverlaps) out.member(Keys::Clip::mergedOverlaps, *clip.mergedOverlaps);
    if (metadata) out.member(Keys::Clip::metadata, *metadata);
    out.memberOrNull(Keys::Clip::mobID, clip.mobID);
    out.member(Keys::Clip::originalName, ClipNamer::baseNameView(clip));
    out.member(Keys::Clip::originalMediaPaths, mediaPaths);
    out.member(Keys::Clip::originalSourceInSeconds, times.sourceInSeconds);
    out.member(Keys::Clip::originalSourceInTimecode, times.sourceInTimecode);
    out.member(Keys::Clip::proToolsImport, hints);
    out.memberOrNull(Keys::Clip::sourceChannel, clip.sourceMobSlotID);
    out.memberOrNull(Keys::Clip::sourceChannelMedia, clip.channelMediaPath);
    out.member(Keys::Clip::sourceInPoint, clip.sourceIn);
    out.member(Keys::Clip::sourceOutPoint, clip.sourceOut);
    out.member(Keys::Clip::timelineStartSamples, clip.startPosition);
    out.member(Keys::Clip::timelineStartSeconds, times.startSeconds);
    out.member(Keys::Clip::timelineStartTimecode, times.startTimecode);
}

} // namespace morvane
