#include "Morvane/Session/SessionJSON.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/ClipMedia.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/Session/MetadataTiers.h"
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/TextMembers.h"
#include "Morvane/Session/TimecodeCounting.h"
#include "Morvane/Session/TreeMembers.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include "Morvane/Models/AAFSessionFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>

namespace morvane {

namespace {

using Json = nlohmann::json;
using Clip = AAFClipParser::Clip;
using Track = AAFClipParser::Track;
using Path = std::filesystem::path;
using Keys = AAFSessionKeys;

// What every clip's values are measured against. Labels count timecode frames as the editor
// shows them; seconds stay real time.
struct Timing {
    std::int64_t sampleRate = 0;
    TimecodeCounting counting;
    std::int64_t startFrames = 0; // the timeline's start, in label frames

    double seconds(std::int64_t samples) const {
        return sampleRate == 0 ? 0.0 : static_cast<double>(samples) / static_cast<double>(sampleRate);
    }
    // Label of a length: the frames it spans, counted from zero.
    std::string timecode(std::int64_t samples) const { return counting.label(counting.frames(samples, sampleRate)); }
    // Label of a timeline position; the sum saturates rather than overflowing.
    std::string timelineTimecode(std::int64_t position) const {
        const std::int64_t frames = counting.frames(position, sampleRate);
        const std::int64_t at =
            kadro::checkedAdd(frames, startFrames).value_or(frames > 0 ? std::numeric_limits<std::int64_t>::max() : 0);
        return counting.label(at);
    }
};

std::int64_t saturatedEnd(const Clip& clip) {
    return kadro::saturatingAdd(clip.startPosition, clip.duration);
}

std::int64_t truncatedToInt64(double value) {
    if (!(std::abs(value) < 9.2e18)) return value > 0 ? std::numeric_limits<std::int64_t>::max()
                                                      : value < 0 ? std::numeric_limits<std::int64_t>::min() : 0;
    return static_cast<std::int64_t>(value);
}

std::int64_t startOffset(const SessionFacts& facts) {
    if (facts.tcSlotEditRate > 0)
        return truncatedToInt64(static_cast<double>(facts.sampleRate) / facts.tcSlotEditRate *
                                static_cast<double>(facts.timecodeStartFrames));
    return SessionJSON::tcToSamples(facts.timecodeStart, facts.sampleRate, facts.timecodeRate);
}

// The start counts in its timecode slot's frames; when those are not the timeline's, it is converted.
Timing timingOf(const SessionFacts& facts) {
    const auto counting = TimecodeCounting::of(facts.timecodeRate, facts.timecodeDropFrame);
    const bool sameFrames = facts.tcSlotEditRate > 0 && TimecodeCounting::of(facts.tcSlotEditRate, false).fps == counting.fps;
    return {facts.sampleRate, counting,
            sameFrames ? facts.timecodeStartFrames : counting.frames(startOffset(facts), facts.sampleRate)};
}

std::int64_t sessionEnd(const std::vector<Track>& tracks) {
    std::int64_t end = 0;
    for (const auto& track : tracks)
        if (!track.clips.empty()) end = std::max(end, saturatedEnd(track.clips.back()));
    return end;
}

std::string isoDate(SessionJSON::Clock::time_point now) {
    const std::time_t t = SessionJSON::Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

using Metadata = std::map<std::string, std::string>;

// A video clip's object: its record's members beside the document's own.
Json videoClipObject(const AAFSessionPayload::VideoClip& record, const Clip& clip, const Timing& timing) {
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

// One audio clip of the document: its record, and its object's members (the record's and the
// document's own) for a TreeMembers or TextMembers.
struct ClipPlace {
    const Clip& clip;
    std::int64_t index;
    const std::string& name;
    const Timing& timing;
    const std::optional<Path>& essenceFile;
    const Metadata* wavKeys; // those of the WAV file it plays, if any
    std::int64_t sourceOffset; // in the file it plays, before any cut
    const Path* cutFile;       // the file of its range alone the extraction cut, if any

    // Texts as the AAF and the disk give them.
    AAFSessionPayload::Clip record() const;
    const Path* playedFile() const { return cutFile ? cutFile : essenceFile ? &*essenceFile : nullptr; }
    template <typename Out> void members(Out& out) const;
};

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
template <typename Out> void ClipPlace::members(Out& out) const {
    const auto rec = record();
    DocumentMembers<Out> members;
    fields(members, rec);
    const auto startTC = timing.timelineTimecode(clip.startPosition);
    const double durationSeconds = timing.seconds(clip.duration);
    const auto durationTC = timing.timecode(clip.duration);
    const double sourceInSeconds = timing.seconds(clip.sourceIn);
    const auto sourceInTC = timing.timecode(clip.sourceIn);
    const double startSeconds = timing.seconds(clip.startPosition);
    const bool trimmed = cutFile != nullptr;
    const auto* played = playedFile();
    const std::string essenceName = played ? played->filename().string() : std::string();
    const char* const referenceType = essenceFile ? "EmbeddedEssence" : "ExternalReference";
    const ImportHints hints{essenceFile ? "Embedded audio extracted from AAF, place at " + startTC
                                        : "External media file required: " + clip.sourceFileName +
                                              ", place at " + startTC,
                            clip.startPosition, trimmed ? 0 : sourceOffset, trimmed};
    Json ranges = Json::array();
    if (clip.mergedClipRanges)
        for (const auto& [first, count] : *clip.mergedClipRanges)
            ranges.push_back({first, count});
    members.add(Keys::Clip::durationSeconds, durationSeconds);
    members.add(Keys::Clip::durationTimecode, durationTC);
    if (played) members.add(Keys::Clip::extractedEssenceFile, essenceName);
    members.add(Keys::Clip::isTrimmed, trimmed);
    members.add(Keys::Clip::mediaReferenceType, referenceType);
    if (clip.mergedClipRanges) members.add(Keys::Clip::mergedClipRanges, ranges);
    if (clip.mergedOverlaps) members.add(Keys::Clip::mergedOverlaps, *clip.mergedOverlaps);
    members.add(Keys::Clip::originalSourceInSeconds, sourceInSeconds);
    members.add(Keys::Clip::originalSourceInTimecode, sourceInTC);
    members.add(Keys::Clip::proToolsImport, hints);
    members.add(Keys::Clip::timelineStartSeconds, startSeconds);
    members.add(Keys::Clip::timelineStartTimecode, startTC);
    members.write(out);
}

// The document of one session: its records but the audio clips made at once; the audio clips are
// made on demand, track by track in order, since their names are numbered in that order.
class SessionDocument {
public:
    SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts,
                    const std::vector<Track>& tracks, const EssenceContext* essence,
                    SessionJSON::Clock::time_point now)
        : tracks_(tracks), essence_(essence), timing_(timingOf(facts)),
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

    // Everything but the audio clips, and an empty "clips" in each audio track.
    Json skeleton() const {
        return {{Keys::Document::sessionInfo, infoObject()},
                {Keys::Document::metadata, tiers_.object()},
                {Keys::Document::summary, summaryObject()},
                {Keys::Document::tracks, objectsOf(record_.tracks, "audio")},
                {Keys::Document::videoTracks, videoTrackObjects()}};
    }

    // The record of everything but the audio clips; texts as the AAF and the disk give them.
    AAFSessionPayload record() const {
        auto out = record_;
        out.metadata = tiers_.payload();
        return out;
    }

    // Gives `each` every clip of the next audio track (the first on the first call) as a ClipPlace.
    template <typename Each> void nextTrackClips(Each each) {
        const auto t = audioTrackIndexes_.at(nextTrack_);
        const auto& clips = tracks_[t].clips;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto& clip = clips[i];
            const auto& file = essenceFiles_.empty() ? noFile_ : essenceFiles_[nextTrack_][i];
            const auto name = namer_.next(ClipNamer::baseName(clip));
            const TrackClip place{static_cast<std::int64_t>(t), static_cast<std::int64_t>(i)};
            each(ClipPlace{clip, place.clip, name, timing_, file, media_.wavKeys(clip, file),
                           sourceOffset(clip, place), cutFile(nextTrack_, i)});
        }
        ++nextTrack_;
    }

private:
    std::int64_t sourceOffset(const Clip& clip, TrackClip place) const {
        return essence_ ? SessionJSON::sourceOffset(clip, place, essence_->mergedFiles) : clip.sourceIn;
    }
    // By place among the audio tracks.
    const Path* cutFile(std::size_t audioTrack, std::size_t clip) const {
        if (!essence_) return nullptr;
        const auto found =
            essence_->cutFiles.find({static_cast<std::int64_t>(audioTrack), static_cast<std::int64_t>(clip)});
        return found == essence_->cutFiles.end() ? nullptr : &found->second;
    }
    bool anyCut() const { return essence_ && !essence_->cutFiles.empty(); }

    // What the summary counts beside its record's totals.
    struct Counts {
        std::int64_t videoTracks = 0;
        std::int64_t videoClips = 0;
        std::int64_t matchedFiles = 0;
        std::int64_t embeddedFiles = 0;
    };

    void audioTracks() {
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

    void videoTracks() {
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
                out.clips.push_back({static_cast<std::int64_t>(i), clip.name, clip.startPosition,
                                     clip.duration,
                                     clip.sourceFileName.empty() ? clip.name + ".mp4" : clip.sourceFileName});
            }
        }
    }

    std::int64_t totalVideoClips() const {
        std::int64_t total = 0;
        for (const auto& track : record_.videoTracks)
            total += static_cast<std::int64_t>(track.clips.size());
        return total;
    }

    AAFSessionPayload::Info info(const AAFSessionEngine& engine, const SessionFacts& facts) const {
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

    AAFSessionPayload::Summary summary() const {
        std::int64_t clips = 0;
        std::int64_t pieces = 0;
        for (const auto t : audioTrackIndexes_) {
            clips += static_cast<std::int64_t>(tracks_[t].clips.size());
            for (const auto& clip : tracks_[t].clips)
                pieces += clip.pieceCount();
        }
        return {static_cast<std::int64_t>(record_.tracks.size()), clips, pieces};
    }

    Json infoObject() const {
        DocumentMembers<TreeMembers> members;
        fields(members, record_.info);
        const bool trimmed = anyCut();
        members.add(Keys::Info::sourceAAF, sourceAAF_);
        members.add(Keys::Info::extractionDate, extractionDate_);
        members.add(Keys::Info::trimmedAudioFiles, trimmed);
        return TreeMembers::objectOf(members);
    }

    Json summaryObject() const {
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

    // Tracks' objects of one kind, "clips" as their records hold them.
    template <typename TrackRecord>
    static Json objectsOf(const std::vector<TrackRecord>& records, const char* type) {
        Json objects = Json::array();
        for (const auto& record : records) {
            DocumentMembers<TreeMembers> members;
            fields(members, record);
            members.add(Keys::Track::type, type);
            objects.push_back(TreeMembers::objectOf(members));
        }
        return objects;
    }

    // The video tracks' objects with their clips' objects.
    Json videoTrackObjects() const {
        Json objects = objectsOf(record_.videoTracks, "video");
        for (std::size_t v = 0; v < videoTrackIndexes_.size(); ++v) {
            const auto& clips = tracks_[videoTrackIndexes_[v]].clips;
            auto& into = objects[v][Keys::Track::clips] = Json::array();
            for (std::size_t i = 0; i < clips.size(); ++i)
                into.push_back(videoClipObject(record_.videoTracks[v].clips[i], clips[i], timing_));
        }
        return objects;
    }

    // Every audio clip's embedded essence file, when there is essence; the count of clips matched.
    std::int64_t resolveEssence() {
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

    const std::vector<Track>& tracks_;
    const EssenceContext* essence_; // none outside an extraction
    Timing timing_;
    ClipMedia media_;
    ClipNamer namer_;
    std::string sourceAAF_;
    std::string extractionDate_;
    AAFSessionPayload record_;
    Counts counts_;
    DocumentTiers tiers_;
    std::vector<std::size_t> audioTrackIndexes_;
    std::vector<std::size_t> videoTrackIndexes_;
    std::vector<std::vector<std::optional<Path>>> essenceFiles_;
    const std::optional<Path> noFile_;
    std::size_t nextTrack_ = 0;
};

const EssenceContext* contextOf(const std::optional<EssenceContext>& essence) {
    return essence ? &*essence : nullptr;
}

// The records of the document, the audio clips made track by track.
AAFSessionPayload documentPayload(SessionDocument& document) {
    auto payload = document.record();
    for (auto& track : payload.tracks)
        document.nextTrackClips([&track](const ClipPlace& place) { track.clips.push_back(place.record()); });
    DocumentReadBack::apply(payload);
    return payload;
}

// An audio track's object with its clips, each written and freed before the next.
void writeTrack(PrettyJSONWriter& writer, SessionDocument& document, const Json& track) {
    writer.openObject();
    for (const auto& [key, value] : track.items()) {
        writer.key(key);
        if (key != Keys::Track::clips) {
            writer.value(value);
            continue;
        }
        writer.openArray();
        document.nextTrackClips([&writer](const ClipPlace& place) {
            writer.openObject();
            TextMembers out(writer);
            place.members(out);
            writer.closeObject();
        });
        writer.closeArray();
    }
    writer.closeObject();
}

// The skeleton's members in their (sorted) order, the audio tracks' clips made as they are written.
std::string documentText(SessionDocument& document, const Json& skeleton) {
    std::string text;
    PrettyJSONWriter writer(text);
    writer.openObject();
    for (const auto& [key, value] : skeleton.items()) {
        writer.key(key);
        if (key != Keys::Document::tracks) {
            writer.value(value);
            continue;
        }
        writer.openArray();
        for (const auto& track : value)
            writeTrack(writer, document, track);
        writer.closeArray();
    }
    writer.closeObject();
    return text;
}

} // namespace

nlohmann::json SessionJSON::exportJSON(const AAFSessionEngine& engine, const SessionFacts& facts,
                                       const std::vector<AAFClipParser::Track>& tracks,
                                       const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    auto root = document.skeleton();
    for (auto& track : root[Keys::Document::tracks]) {
        auto& clips = track[Keys::Track::clips];
        document.nextTrackClips([&](const ClipPlace& place) {
            Json clip = Json::object();
            TreeMembers out(clip);
            place.members(out);
            clips.push_back(std::move(clip));
        });
    }
    return root;
}

AAFSessionPayload SessionJSON::exportPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                             const std::vector<AAFClipParser::Track>& tracks,
                                             const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    return documentPayload(document);
}

AAFSessionPayload SessionJSON::extractionPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                                 const std::vector<AAFClipParser::Track>& tracks,
                                                 const EssenceContext& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, &essence, now);
    return documentPayload(document);
}

AAFSessionPayload SessionJSON::payloadOf(const nlohmann::json& document) {
    auto payload = kadro::decode<AAFSessionPayload>(document);
    DocumentReadBack::apply(payload);
    return payload;
}

std::string SessionJSON::exportText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                    const std::vector<AAFClipParser::Track>& tracks,
                                    const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    return documentText(document, document.skeleton());
}

std::string SessionJSON::extractionText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                        const std::vector<AAFClipParser::Track>& tracks,
                                        const EssenceContext& essence, const nlohmann::json& members,
                                        Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, &essence, now);
    auto skeleton = document.skeleton();
    skeleton.update(members);
    return documentText(document, skeleton);
}

std::int64_t SessionJSON::sourceOffset(const AAFClipParser::Clip& clip, TrackClip place,
                                       const std::map<TrackClip, std::filesystem::path>& mergedFiles) {
    return mergedFiles.count(place) ? 0 : clip.sourceIn;
}

std::int64_t SessionJSON::tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0)) return 0;
    // An AAF's start timecode counts frames at the nominal rate, as its timecode slot does.
    const auto label = kadro::TimecodeLabel::parsing(timecode);
    return label ? std::max<std::int64_t>(
                       kadro::TimecodeClock::countedSamples(*label, sampleRate, fps).value_or(0), 0)
                 : 0;
}

std::string SessionJSON::samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0) || !std::isfinite(fps)) return kadro::TimecodeLabel{}.formatted();
    const auto label = kadro::TimecodeClock::countedLabel(samples, sampleRate, fps);
    return label ? label->formatted() : kadro::TimecodeLabel{}.formatted();
}

std::string SessionJSON::serialise(const nlohmann::json& document) {
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace morvane
