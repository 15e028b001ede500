#include "Morvane/Session/SessionDocument.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/MetadataTiers.h"
#include "Morvane/Session/SessionJSON.h"
#include "Morvane/Session/TreeMembers.h"

#include <algorithm>
#include <ctime>

namespace morvane {

namespace {

using Json = nlohmann::json;
using Clip = AAFClipParser::Clip;
using Track = AAFClipParser::Track;
using Keys = AAFSessionKeys;

std::int64_t sessionEnd(const std::vector<Track>& tracks) {
    std::int64_t end = 0;
    for (const auto& track : tracks)
        if (!track.clips.empty())
            end = std::max(
                end, kadro::saturatingAdd(track.clips.back().startPosition, track.clips.back().duration));
    return end;
}

std::string isoDate(SessionDocument::Clock::time_point now) {
    const std::time_t t = SessionDocument::Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A video clip's object: its record's members beside the document's own.
Json videoClipObject(const AAFSessionPayload::VideoClip& record, const Clip& clip,
                     const DocumentTiming& timing) {
    DocumentMembers<TreeMembers> members;
    fields(members, record);
    const auto startTC = timing.timelineTimecode(clip.startPosition);
    const double startSeconds = timing.seconds(clip.startPosition);
    const auto durationTC = timing.timecode(clip.duration);
    const double durationSeconds = timing.seconds(clip.duration);
    const double sourceInSeconds = timing.seconds(clip.sourceIn);
    const auto sourceInTC = timing.timecode(clip.sourceIn);
    members.add(Keys::Clip::type, "video");
    members.add(Keys::Clip::timelineStartTimecode, startTC);
    members.add(Keys::Clip::timelineStartSeconds, startSeconds);
    members.add(Keys::Clip::durationTimecode, durationTC);
    members.add(Keys::Clip::durationSeconds, durationSeconds);
    members.add(Keys::Clip::originalSourceInSeconds, sourceInSeconds);
    members.add(Keys::Clip::originalSourceInTimecode, sourceInTC);
    members.add(Keys::Clip::originalSourceDurationSeconds, durationSeconds);
    members.add(Keys::Clip::mediaReferenceType, "ExternalReference");
    members.add(Keys::Clip::notes, "Video file reference (not extracted)");
    return TreeMembers::objectOf(members);
}

// Tracks' objects of one kind, "clips" as their records hold them.
template <typename TrackRecord> Json objectsOf(const std::vector<TrackRecord>& records, const char* type) {
    Json objects = Json::array();
    for (const auto& record : records) {
        DocumentMembers<TreeMembers> members;
        fields(members, record);
        members.add(Keys::Track::type, type);
        objects.push_back(TreeMembers::objectOf(members));
    }
    return objects;
}

} // namespace

SessionDocument::SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts,
                                 const std::vector<Track>& tracks, const EssenceContext* essence,
                                 Clock::time_point now)
    : tracks_(tracks), essence_(essence), timing_(DocumentTiming::of(facts)),
      media_(engine.fileURL().parent_path()), namer_(tracks), sourceAAF_(engine.fileURL().string()),
      extractionDate_(isoDate(now)) {
    record_.info = info(engine, facts);
    audioTracks();
    videoTracks();
    const std::int64_t matched = resolveEssence();
    counts_ = {static_cast<std::int64_t>(record_.videoTracks.size()), totalVideoClips(), matched,
               essence ? static_cast<std::int64_t>(essence->essenceMap.size()) : 0};
    record_.summary = summary();
    tiers_ = MetadataTiers::build(engine, facts, tracks, media_.search());
}

Json SessionDocument::skeleton() const {
    return {{Keys::Document::sessionInfo, infoObject()},
            {Keys::Document::metadata, tiers_.object()},
            {Keys::Document::summary, summaryObject()},
            {Keys::Document::tracks, objectsOf(record_.tracks, "audio")},
            {Keys::Document::videoTracks, videoTrackObjects()}};
}

AAFSessionPayload SessionDocument::record() const {
    auto out = record_;
    out.metadata = tiers_.payload();
    return out;
}

std::int64_t SessionDocument::sourceOffset(const Clip& clip, TrackClip place) const {
    return essence_ ? SessionJSON::sourceOffset(clip, place, essence_->mergedFiles) : clip.sourceIn;
}

const SessionDocument::Path* SessionDocument::cutFile(std::size_t audioTrack, std::size_t clip) const {
    if (!essence_) return nullptr;
    const auto found =
        essence_->cutFiles.find({static_cast<std::int64_t>(audioTrack), static_cast<std::int64_t>(clip)});
    return found == essence_->cutFiles.end() ? nullptr : &found->second;
}

void SessionDocument::audioTracks() {
    kadro::NumberedCopyNames names; // the names the host gives repeated track names
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        const auto& track = tracks_[t];
        if (track.isVideo) continue;
        audioTrackIndexes_.push_back(t);
        auto& out = record_.tracks.emplace_back();
        out.index = static_cast<std::int64_t>(record_.tracks.size() - 1);
        out.name = names.uniquify(track.name);
        out.originalAAFIndex = track.slotID;
        out.channelCount = track.channelCount;
        out.channel = track.channel;
    }
}

void SessionDocument::videoTracks() {
    kadro::NumberedCopyNames names;
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
        const auto& track = tracks_[t];
        if (!track.isVideo) continue;
        videoTrackIndexes_.push_back(t);
        auto& out = record_.videoTracks.emplace_back();
        out.index = static_cast<std::int64_t>(record_.videoTracks.size() - 1);
        out.name = names.uniquify(track.name);
        out.originalAAFIndex = track.slotID;
        for (std::size_t i = 0; i < track.clips.size(); ++i) {
            const auto& clip = track.clips[i];
            out.clips.push_back({static_cast<std::int64_t>(i), clip.name, clip.startPosition, clip.duration,
                                 clip.sourceFileName.empty() ? clip.name + ".mp4" : clip.sourceFileName});
        }
    }
}

std::int64_t SessionDocument::totalVideoClips() const {
    std::int64_t total = 0;
    for (const auto& track : record_.videoTracks)
        total += static_cast<std::int64_t>(track.clips.size());
    return total;
}

AAFSessionPayload::Info SessionDocument::info(const AAFSessionEngine& engine,
                                              const SessionFacts& facts) const {
    const auto end = sessionEnd(tracks_);
    AAFSessionPayload::Info out;
    out.name = engine.fileURL().stem().string();
    out.sampleRate = facts.sampleRate;
    out.timelineFPS = facts.timecodeRate;
    out.timecodeStart = facts.timecodeStart;
    out.durationSeconds = timing_.seconds(end);
    out.durationTimecode = timing_.timecode(end);
    // The essences' bit depth as their descriptors give it; none when they do not.
    out.bitDepth = MediaHandling::resolveBitDepth(engine.aaf().mobsInStorageOrder(), {});
    return out;
}

AAFSessionPayload::Summary SessionDocument::summary() const {
    std::int64_t clips = 0;
    std::int64_t pieces = 0;
    for (const auto t : audioTrackIndexes_) {
        clips += static_cast<std::int64_t>(tracks_[t].clips.size());
        for (const auto& clip : tracks_[t].clips)
            pieces += clip.pieceCount();
    }
    return {static_cast<std::int64_t>(record_.tracks.size()), clips, pieces};
}

Json SessionDocument::infoObject() const {
    DocumentMembers<TreeMembers> members;
    fields(members, record_.info);
    const bool trimmed = anyCut();
    members.add(Keys::Info::sourceAAF, sourceAAF_);
    members.add(Keys::Info::extractionDate, extractionDate_);
    members.add(Keys::Info::trimmedAudioFiles, trimmed);
    return TreeMembers::objectOf(members);
}

Json SessionDocument::summaryObject() const {
    DocumentMembers<TreeMembers> members;
    fields(members, *record_.summary);
    const bool trimmed = anyCut();
    const std::string outputDirectory = essence_ ? essence_->outputDirPath : std::string();
    members.add(Keys::Summary::totalVideoTracks, counts_.videoTracks);
    members.add(Keys::Summary::totalVideoClips, counts_.videoClips);
    members.add(Keys::Summary::totalExtractedFiles, counts_.matchedFiles);
    members.add(Keys::Summary::essenceFilesMatchedToClips, counts_.matchedFiles);
    members.add(Keys::Summary::totalEmbeddedEssenceFiles, counts_.embeddedFiles);
    members.add(Keys::Summary::outputDirectory, outputDirectory);
    members.add(Keys::Summary::allFilesTrimmed, trimmed);
    return TreeMembers::objectOf(members);
}

Json SessionDocument::videoTrackObjects() const {
    Json objects = objectsOf(record_.videoTracks, "video");
    for (std::size_t v = 0; v < videoTrackIndexes_.size(); ++v) {
        const auto& clips = tracks_[videoTrackIndexes_[v]].clips;
        auto& into = objects[v][Keys::Track::clips] = Json::array();
        for (std::size_t i = 0; i < clips.size(); ++i)
            into.push_back(videoClipObject(record_.videoTracks[v].clips[i], clips[i], timing_));
    }
    return objects;
}

std::int64_t SessionDocument::resolveEssence() {
    if (!essence_) return 0;
    std::int64_t matched = 0;
    for (const auto t : audioTrackIndexes_) {
        auto& files = essenceFiles_.emplace_back();
        const auto& clips = tracks_[t].clips;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            files.push_back(AAFSessionEngine::resolveClipEssence(clips[i], static_cast<std::int64_t>(t),
                                                                 static_cast<std::int64_t>(i), *essence_));
            if (files.back()) ++matched;
        }
    }
    return matched;
}

} // namespace morvane
