/*
 * Turns one AAF's parsed tracks into a session document, given as JSON text or as the record that
 * text would decode to. The constructor splits the tracks into audio and video, builds the records
 * short of the audio clips and looks up the clips' essence files. Both outputs then draw the audio
 * clips from one generator, which steps through the audio tracks with a shared cursor and takes
 * numbered names as it goes. That cursor is not rewound, so an object gives one output, once. The
 * tracks and the essence are borrowed and must outlive it.
 */
#include "Morvane/Session/SessionDocument.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/ClipEssence.h"
#include "Morvane/Session/ClipPlace.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/Session/MetadataTiers.h"
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/TextMembers.h"

#include <algorithm>
#include <ctime>

namespace morvane {

namespace {

using Json = nlohmann::json;
using Clip = AAFClipParser::Clip;
using Track = AAFClipParser::Track;
using Keys = AAFSessionKeys;

// Reads just the last clip of each track, so it relies on clips lying in timeline order. Tracks
// whose last clips end at 48000 and 96000 give 96000; no clips at all give 0, and a sum too large
// for 64 bits saturates.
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
    // Converting to UTC is what makes the literal "Z" in the format true.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A video clip's object's members: its record's beside the document's own.
void videoClipMembers(TextMembers& out, const AAFSessionPayload::VideoClip& record, const Clip& clip,
                      const DocumentTiming& timing) {
    DocumentMembers<TextMembers> members;
    fields(members, record);
    const auto times = timing.clipTimes(clip.startPosition, clip.duration, clip.sourceIn);
    members.add(Keys::Clip::type, "video");
    members.add(Keys::Clip::timelineStartTimecode, times.startTimecode);
    members.add(Keys::Clip::timelineStartSeconds, times.startSeconds);
    members.add(Keys::Clip::durationTimecode, times.durationTimecode);
    members.add(Keys::Clip::durationSeconds, times.durationSeconds);
    members.add(Keys::Clip::originalSourceInSeconds, times.sourceInSeconds);
    members.add(Keys::Clip::originalSourceInTimecode, times.sourceInTimecode);
    // The clip's timeline length stands for its source length too, so the two durations always
    // agree.
    members.add(Keys::Clip::originalSourceDurationSeconds, times.durationSeconds);
    members.add(Keys::Clip::mediaReferenceType, "ExternalReference");
    members.add(Keys::Clip::notes, "Video file reference (not extracted)");
    members.write(out);
}

// Tracks' objects of one kind, each one's "clips" written by `writeClips(writer, index)`.
template <typename TrackRecord, typename WriteClips>
void writeTracks(PrettyJSONWriter& writer, const std::vector<TrackRecord>& records, const char* type,
                 WriteClips writeClips) {
    writer.openArray();
    for (std::size_t i = 0; i < records.size(); ++i)
        TextMembers::object(writer, [&](TextMembers& out) {
            // Held as a callback so the clips go straight to the writer when the track's object is
            // written. The index counts tracks of this kind, not all tracks.
            const TextMembers::Written clips{[&](PrettyJSONWriter& into) { writeClips(into, i); }};
            DocumentMembers<TextMembers> members;
            fields(members, records[i]);
            members.add(Keys::Track::type, type);
            members.add(Keys::Track::clips, clips); // in place of the record's
            members.write(out);
        });
    writer.closeArray();
}

} // namespace

// The calls in the body depend on their order: the track passes fill the index lists that
// resolving essence and the summary walk, and the counts need the video records.
SessionDocument::SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts,
                                 const std::vector<Track>& tracks, const EssenceContext* essence,
                                 Clock::time_point now)
    : tracks_(tracks), essence_(essence), timing_(DocumentTiming::of(facts)),
      media_(engine.fileURL().parent_path()), namer_(tracks), sourceAAF_(engine.fileURL().string()),
      extractionDate_(isoDate(now)), trimmed_(essence && !essence->cutFiles.empty()),
      outputDirectory_(essence ? essence->outputDirPath : "") {
    record_.info = info(engine, facts);
    audioTracks();
    videoTracks();
    const std::int64_t matched = resolveEssence();
    // The matched figure counts clips while the embedded one counts map entries, so three clips
    // resolved to one file add 3 to the first.
    counts_ = {static_cast<std::int64_t>(record_.videoTracks.size()), totalVideoClips(), matched,
               essence ? static_cast<std::int64_t>(essence->essenceMap.size()) : 0};
    record_.summary = summary();
    tiers_ = MetadataTiers::build(engine, facts, tracks, media_.search());
}

std::string SessionDocument::text(const Json& members) {
    DocumentMembers<TextMembers> info;
    infoMembers(info);
    DocumentMembers<TextMembers> summary;
    summaryMembers(summary);
    // The audio tracks in order, each one's clips made as they are written.
    const TextMembers::Written audio{[this](PrettyJSONWriter& writer) {
        // The index is ignored because the generator keeps its own place; the two agree only while
        // the track objects are written once each and in order.
        writeTracks(writer, record_.tracks, "audio",
                    [this](PrettyJSONWriter& into, std::size_t) { writeAudioClips(into); });
    }};
    const TextMembers::Written video{[this](PrettyJSONWriter& writer) {
        writeTracks(writer, record_.videoTracks, "video",
                    [this](PrettyJSONWriter& into, std::size_t v) { writeVideoClips(into, v); });
    }};
    DocumentMembers<TextMembers> document;
    document.add(Keys::Document::sessionInfo, info);
    document.add(Keys::Document::metadata, tiers_);
    document.add(Keys::Document::summary, summary);
    document.add(Keys::Document::tracks, audio);
    document.add(Keys::Document::videoTracks, video);
    // `members` must be an object, since an array iterator has no key; an empty object adds
    // nothing.
    for (auto member = members.begin(); member != members.end(); ++member)
        document.add(member.key(), member.value());
    std::string out;
    PrettyJSONWriter writer(out);
    writer.reserve(textSizeEstimate());
    // The clip callbacks run inside this write, so it is here that names are drawn and the cursor
    // moves.
    TextMembers::object(writer, [&document](TextMembers& into) { document.write(into); });
    return out;
}

AAFSessionPayload SessionDocument::payload() {
    // Works on a copy, so the clips appended below never enter `record_`.
    auto out = record_;
    out.metadata = tiers_.payload();
    // The records and the audio index list were filled together, so each call's clips belong to
    // the track at hand.
    for (auto& track : out.tracks)
        nextTrackClips([&track](const ClipPlace& place) { track.clips.push_back(place.record()); });
    // Brings the record to what reading the text back would give; SessionJSON::payloadOf ends with
    // the same step.
    DocumentReadBack::apply(out);
    return out;
}

// Two numberings meet here: `t` is the place among all tracks, `nextTrack_` the place among audio
// tracks. With a video track first, the first audio track has t = 1 and nextTrack_ = 0, so its
// first clip is {1, 0} for the source offset but {0, 0} for the cut file.
template <typename Each> void SessionDocument::nextTrackClips(Each each) {
    // Throws std::out_of_range once the audio tracks are used up.
    const auto t = audioTrackIndexes_.at(nextTrack_);
    const auto& clips = tracks_[t].clips;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        // Without essence the outer list is empty and must not be indexed; the member `noFile_`
        // gives the reference something lasting to bind to.
        const auto& file = essenceFiles_.empty() ? noFile_ : essenceFiles_[nextTrack_][i];
        // Must run once for each clip, in order, because every call can affect the numbers later
        // names get.
        const auto name = namer_.next(ClipNamer::baseNameView(clip));
        const TrackClip place{static_cast<std::int64_t>(t), static_cast<std::int64_t>(i)};
        each(ClipPlace{clip, place.clip, name, timing_, file, media_.wavKeys(clip, file),
                       sourceOffset(clip, place), cutFile(nextTrack_, i)});
    }
    // Moves on only after the loop, since the essence and cut file lookups above read the cursor
    // for each clip.
    ++nextTrack_;
}

std::int64_t SessionDocument::sourceOffset(const Clip& clip, TrackClip place) const {
    return essence_ ? essence_->sourceOffset(clip, place) : clip.sourceIn;
}

// The pointer leads into the essence's own map, so it holds only while that map keeps the entry.
// Null means no extraction or a clip that was not cut.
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
        // Kept in step with `record_.tracks`: tracks ordered video, audio, audio give indexes {1,
        // 2} here and record indexes 0 and 1.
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
    // A separate numbering from the audio pass, so a video and an audio track sharing a name do
    // not number each other.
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
            // Adds a record for every clip without skipping, because writeVideoClips pairs records
            // and clips by position. A clip "Shot" with no source file name is given "Shot.mp4".
            out.clips.push_back({static_cast<std::int64_t>(i), clip.name, clip.startPosition, clip.duration,
                                 clip.sourceFileName.empty() ? clip.name + ".mp4" : clip.sourceFileName});
        }
    }
}

// Most clips' and tracks' objects take a little over a kilobyte; room reserved and never written
// costs nothing, so the estimate errs high rather than have the text moved as it grows.
std::size_t SessionDocument::textSizeEstimate() const {
    constexpr std::size_t perObject = 2048;
    std::size_t objects = record_.tracks.size() + record_.videoTracks.size();
    for (const auto t : audioTrackIndexes_) objects += tracks_[t].clips.size();
    for (const auto t : videoTrackIndexes_) objects += tracks_[t].clips.size() / 2;
    // Two audio tracks of ten clips each, with no video or markers, make 22 objects: 4096 + 2048 *
    // 22 = 49152 bytes. The halves round down, so a lone marker adds nothing.
    return 4096 + perObject * (objects + tiers_.markers.size() / 2);
}

// Counts from the records, so it gives 0 until videoTracks() has run.
std::int64_t SessionDocument::totalVideoClips() const {
    std::int64_t total = 0;
    for (const auto& track : record_.videoTracks)
        total += static_cast<std::int64_t>(track.clips.size());
    return total;
}

AAFSessionPayload::Info SessionDocument::info(const AAFSessionEngine& engine,
                                              const SessionFacts& facts) const {
    // Takes in video tracks as well, so a picture running past the sound lengthens the session.
    const auto end = sessionEnd(tracks_);
    AAFSessionPayload::Info out;
    // Drops only the last extension: "Reel.1.aaf" becomes "Reel.1".
    out.name = engine.fileURL().stem().string();
    out.sampleRate = facts.sampleRate;
    out.timelineFPS = facts.timecodeRate;
    out.timecodeStart = facts.timecodeStart;
    out.durationSeconds = timing_.seconds(end);
    out.durationTimecode = timing_.timecode(end);
    // The essences' bit depth as their descriptors give it; none when they do not.
    out.bitDepth = MediaHandling::resolveBitDepth(engine.mobs(), {});
    return out;
}

// Walks the audio index list, so video clips are left out and audioTracks() must have run.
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

void SessionDocument::infoMembers(DocumentMembers<TextMembers>& into) const {
    fields(into, record_.info);
    into.add(Keys::Info::sourceAAF, sourceAAF_);
    into.add(Keys::Info::extractionDate, extractionDate_);
    into.add(Keys::Info::trimmedAudioFiles, trimmed_);
}

void SessionDocument::summaryMembers(DocumentMembers<TextMembers>& into) const {
    // Dereferenced without a check, as the constructor always sets the summary.
    fields(into, *record_.summary);
    into.add(Keys::Summary::totalVideoTracks, counts_.videoTracks);
    into.add(Keys::Summary::totalVideoClips, counts_.videoClips);
    // This key and the next carry the same number, the clips that found an essence file.
    into.add(Keys::Summary::totalExtractedFiles, counts_.matchedFiles);
    into.add(Keys::Summary::essenceFilesMatchedToClips, counts_.matchedFiles);
    into.add(Keys::Summary::totalEmbeddedEssenceFiles, counts_.embeddedFiles);
    into.add(Keys::Summary::outputDirectory, outputDirectory_);
    into.add(Keys::Summary::allFilesTrimmed, trimmed_);
}

// Takes no track number: each call consumes the next audio track, even one without clips.
void SessionDocument::writeAudioClips(PrettyJSONWriter& writer) {
    writer.openArray();
    nextTrackClips([&writer](const ClipPlace& place) {
        TextMembers::object(writer, [&place](TextMembers& out) { place.members(out); });
    });
    writer.closeArray();
}

// `videoTrack` is a place among video tracks, mapped to the full list for the clips. It moves no
// cursor, so the order of calls is free.
void SessionDocument::writeVideoClips(PrettyJSONWriter& writer, std::size_t videoTrack) const {
    const auto& clips = tracks_[videoTrackIndexes_[videoTrack]].clips;
    const auto& records = record_.videoTracks[videoTrack].clips;
    writer.openArray();
    for (std::size_t i = 0; i < clips.size(); ++i)
        TextMembers::object(
            writer, [&, i](TextMembers& out) { videoClipMembers(out, records[i], clips[i], timing_); });
    writer.closeArray();
}

std::int64_t SessionDocument::resolveEssence() {
    if (!essence_) return 0;
    std::int64_t matched = 0;
    for (const auto t : audioTrackIndexes_) {
        auto& files = essenceFiles_.emplace_back();
        const auto& clips = tracks_[t].clips;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            // An unmatched clip still stores an empty entry, and a track without clips an empty
            // list, so positions line up with those nextTrackClips reads. The lookup itself takes
            // the track's place among all tracks.
            files.push_back(ClipEssence::resolve(clips[i], static_cast<std::int64_t>(t),
                                                                 static_cast<std::int64_t>(i), *essence_));
            if (files.back()) ++matched;
        }
    }
    return matched;
}

} // namespace morvane
