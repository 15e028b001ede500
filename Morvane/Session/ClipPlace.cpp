#include "Morvane/Session/ClipPlace.h"

#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/ImportHints.h"
#include "Morvane/Session/TextMembers.h"

#include <nlohmann/json.hpp>

namespace morvane {

using Keys = AAFSessionKeys;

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
    const Metadata* own = clip.metadata ? &*clip.metadata : nullptr;
    // The WAV's keys stand in place of the clip's own.
    if ((own && !own->empty()) || (wavKeys && !wavKeys->empty())) {
        auto& metadata = out.metadata.emplace();
        for (const auto* keys : {wavKeys, own})
            if (keys) metadata.insert(keys->begin(), keys->end());
    }
    auto& paths = out.originalMediaPaths.emplace();
    if (!clip.sourceFileName.empty()) paths.push_back(clip.sourceFileName);
    if (const auto* played = playedFile()) out.extractedEssencePath = played->string();
    out.mergedMobIDs = clip.mergedMobIDs;
    return out;
}

// The record's members beside the document's own: seconds, labels, media kind and import hints.
void ClipPlace::members(TextMembers& out) const {
    using Json = nlohmann::json;
    const auto rec = record();
    DocumentMembers<TextMembers> members;
    fields(members, rec);
    const auto times = timing.clipTimes(clip.startPosition, clip.duration, clip.sourceIn);
    const bool trimmed = cutFile != nullptr;
    const auto* played = playedFile();
    const std::string essenceName = played ? played->filename().string() : std::string();
    const char* const referenceType = essenceFile ? "EmbeddedEssence" : "ExternalReference";
    const ImportHints hints{essenceFile ? "Embedded audio extracted from AAF, place at " + times.startTimecode
                                        : "External media file required: " + clip.sourceFileName +
                                              ", place at " + times.startTimecode,
                            clip.startPosition, trimmed ? 0 : sourceOffset, trimmed};
    Json ranges = Json::array();
    if (clip.mergedClipRanges)
        for (const auto& [first, count] : *clip.mergedClipRanges)
            ranges.push_back({first, count});
    members.add(Keys::Clip::durationSeconds, times.durationSeconds);
    members.add(Keys::Clip::durationTimecode, times.durationTimecode);
    if (played) members.add(Keys::Clip::extractedEssenceFile, essenceName);
    members.add(Keys::Clip::isTrimmed, trimmed);
    members.add(Keys::Clip::mediaReferenceType, referenceType);
    if (clip.mergedClipRanges) members.add(Keys::Clip::mergedClipRanges, ranges);
    if (clip.mergedOverlaps) members.add(Keys::Clip::mergedOverlaps, *clip.mergedOverlaps);
    members.add(Keys::Clip::originalSourceInSeconds, times.sourceInSeconds);
    members.add(Keys::Clip::originalSourceInTimecode, times.sourceInTimecode);
    members.add(Keys::Clip::proToolsImport, hints);
    members.add(Keys::Clip::timelineStartSeconds, times.startSeconds);
    members.add(Keys::Clip::timelineStartTimecode, times.startTimecode);
    members.write(out);
}

} // namespace morvane
