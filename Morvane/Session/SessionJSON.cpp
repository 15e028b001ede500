#include "Morvane/Session/SessionJSON.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/MetadataTiers.h"
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/TimecodeCounting.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include "Morvane/Models/AAFSessionKeys.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Core/Utils/UTF8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <unordered_map>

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

std::string baseName(const Clip& clip) { return clip.name.empty() ? "Unnamed" : clip.name; }

std::string isoDate(SessionJSON::Clock::time_point now) {
    const std::time_t t = SessionJSON::Clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Numbers names that several audio clips share: "Dialog-01", "Dialog-02".
class ClipNamer {
public:
    explicit ClipNamer(const std::vector<Track>& tracks) {
        for (const auto& track : tracks)
            if (!track.isVideo)
                for (const auto& clip : track.clips) ++counts_[baseName(clip)];
    }
    std::string next(const std::string& base) {
        const auto count = counts_[base];
        if (count < 2) return base;
        const auto n = ++uses_[base];
        const int width = std::max<int>(2, static_cast<int>(std::to_string(count).size()));
        std::string digits = std::to_string(n);
        if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
        return base + "-" + digits;
    }

private:
    std::unordered_map<std::string, std::int64_t> counts_, uses_;
};

bool isWAV(const Path& path) {
    auto ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

bool isRegularFile(const Path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The WAV files clips play and their metadata, looked up on disk once per document: clips that
// share a source name or a file share the answer.
class ClipMedia {
public:
    explicit ClipMedia(const Path& aafFolder) : aafFolder_(aafFolder) {}

    // The keys of the WAV file the clip plays, when it plays one on disk: they stand in place of
    // the clip's own where both have a key.
    const WAVMetadataReader::Metadata* wavKeys(const Clip& clip, const std::optional<Path>& essenceFile) {
        std::optional<Path> media;
        if (essenceFile) {
            if (isWAV(*essenceFile)) media = essenceFile;
        } else if (!clip.sourceFileName.empty()) {
            if (auto found = sourceMedia(clip.sourceFileName); found && isWAV(*found)) media = std::move(found);
        }
        return media ? wavMetadata(*media) : nullptr;
    }

    // The media folders beside the file, looked for and listed when first needed.
    SourceMediaSearch& search() {
        if (!search_) search_.emplace(AAFSessionEngine::sourceMediaFolders(aafFolder_, true), true);
        return *search_;
    }

private:
    std::optional<Path> sourceMedia(const std::string& name) {
        auto it = found_.find(name);
        if (it == found_.end()) it = found_.emplace(name, search().find(name)).first;
        return it->second;
    }
    // Nothing for a path that is not a regular file.
    const WAVMetadataReader::Metadata* wavMetadata(const Path& file) {
        auto it = read_.find(file);
        if (it == read_.end())
            it = read_.emplace(file, isRegularFile(file) ? std::optional(WAVMetadataReader::read(file)) : std::nullopt).first;
        return it->second ? &*it->second : nullptr;
    }

    Path aafFolder_;
    std::optional<SourceMediaSearch> search_;
    std::unordered_map<std::string, std::optional<Path>> found_;
    std::map<Path, std::optional<WAVMetadataReader::Metadata>> read_;
};

using Metadata = std::map<std::string, std::string>;

// A clip's members given to a JSON object.
class TreeMembers {
public:
    explicit TreeMembers(Json& object) : object_(object) {}

    template <typename T> void member(const char* key, const T& value) { object_[key] = value; }
    template <typename T> void member(const char* key, const std::optional<T>& value) {
        object_[key] = AAFSessionEngine::orNull(value);
    }
    template <typename Members> void nested(const char* key, Members members) {
        TreeMembers inner(object_[key] = Json::object());
        members(inner);
    }
    // The clip's own keys, then the WAV's over them.
    void metadata(const char* key, const Metadata* own, const Metadata* wav) {
        auto& object = object_[key] = Json::object();
        for (const auto* keys : {own, wav})
            if (keys)
                for (const auto& [name, value] : *keys) object[name] = value;
    }

private:
    Json& object_;
};

// A clip's members written as text, in the order they are given, which must be the keys' sorted order.
class TextMembers {
public:
    explicit TextMembers(PrettyJSONWriter& writer) : writer_(writer) {}

    void member(std::string_view key, std::string_view text) {
        writer_.key(key);
        writer_.text(text);
    }
    void member(std::string_view key, const std::string& text) { member(key, std::string_view(text)); }
    void member(std::string_view key, const char* text) { member(key, std::string_view(text)); }
    void member(std::string_view key, const Json& value) {
        writer_.key(key);
        writer_.value(value);
    }
    // Numbers, booleans and null: values that hold no text.
    template <typename T> void member(std::string_view key, const T& value) { member(key, Json(value)); }
    template <typename T> void member(std::string_view key, const std::optional<T>& value) {
        if (value) member(key, *value);
        else member(key, Json(nullptr));
    }
    template <typename Members> void nested(std::string_view key, Members members) {
        writer_.key(key);
        writer_.openObject();
        members(*this);
        writer_.closeObject();
    }
    // Both sorted key lists merged, the WAV's value kept where both have a key.
    void metadata(std::string_view key, const Metadata* own, const Metadata* wav) {
        static const Metadata none;
        const auto& first = own ? *own : none;
        const auto& second = wav ? *wav : none;
        writer_.key(key);
        writer_.openObject();
        auto a = first.begin();
        for (auto b = second.begin(); a != first.end() || b != second.end();) {
            const bool fromFirst = b == second.end() || (a != first.end() && a->first < b->first);
            const auto& [name, value] = fromFirst ? *a : *b;
            member(name, value);
            if (fromFirst) {
                ++a;
                continue;
            }
            if (a != first.end() && a->first == b->first) ++a;
            ++b;
        }
        writer_.closeObject();
    }

private:
    PrettyJSONWriter& writer_;
};

// An audio clip's members given to `out` in the keys' sorted order, the order of the document's
// text; `wavKeys` are those of the WAV file it plays, if any.
template <typename Out>
void audioClipMembers(const Clip& clip, std::int64_t index, const std::string& name, const Timing& timing,
                      const std::optional<Path>& essenceFile, const Metadata* wavKeys, Out& out) {
    const auto startTC = timing.timelineTimecode(clip.startPosition);
    out.member(Keys::Clip::channelCount, clip.channelCount);
    out.member(Keys::Clip::index, index);
    out.member(Keys::Clip::name, name);
    out.member(Keys::Clip::durationSamples, clip.duration);
    out.member(Keys::Clip::durationSeconds, timing.seconds(clip.duration));
    out.member(Keys::Clip::durationTimecode, timing.timecode(clip.duration));
    if (essenceFile) {
        out.member(Keys::Clip::extractedEssenceFile, essenceFile->filename().string());
        out.member(Keys::Clip::extractedEssencePath, essenceFile->string());
    }
    out.member(Keys::Clip::isTrimmed, false);
    out.member(Keys::Clip::mediaReferenceType, essenceFile ? "EmbeddedEssence" : "ExternalReference");
    if (clip.mergedClipRanges) {
        Json ranges = Json::array();
        for (const auto& [first, count] : *clip.mergedClipRanges) ranges.push_back({first, count});
        out.member(Keys::Clip::mergedClipRanges, ranges);
    }
    if (clip.mergedMobIDs) out.member(Keys::Clip::mergedMobIDs, Json(*clip.mergedMobIDs));
    if (clip.mergedOverlaps) out.member(Keys::Clip::mergedOverlaps, Json(*clip.mergedOverlaps));
    const Metadata* own = clip.metadata ? &*clip.metadata : nullptr;
    if ((own && !own->empty()) || (wavKeys && !wavKeys->empty())) out.metadata(Keys::Clip::metadata, own, wavKeys);
    out.member(Keys::Clip::mobID, clip.mobID);
    out.member(Keys::Clip::originalName, baseName(clip));
    Json paths = Json::array();
    if (!clip.sourceFileName.empty()) paths.push_back(clip.sourceFileName);
    out.member(Keys::Clip::originalMediaPaths, paths);
    out.member(Keys::Clip::originalSourceInSeconds, timing.seconds(clip.sourceIn));
    out.member(Keys::Clip::originalSourceInTimecode, timing.timecode(clip.sourceIn));
    out.nested(Keys::Clip::proToolsImport, [&](auto& import) {
        import.member(Keys::ProToolsImport::importFullFile, false);
        import.member(Keys::ProToolsImport::notes,
                      essenceFile ? "Embedded audio extracted from AAF, place at " + startTC
                                  : "External media file required: " + clip.sourceFileName + ", place at " + startTC);
        import.member(Keys::ProToolsImport::placeAtSamples, clip.startPosition);
        import.member(Keys::ProToolsImport::sourceOffsetSamples, clip.sourceIn);
    });
    out.member(Keys::Clip::sourceChannel, clip.sourceMobSlotID);
    out.member(Keys::Clip::sourceChannelMedia, clip.channelMediaPath);
    out.member(Keys::Clip::sourceInPoint, clip.sourceIn);
    out.member(Keys::Clip::sourceOutPoint, clip.sourceOut);
    out.member(Keys::Clip::timelineStartSamples, clip.startPosition);
    out.member(Keys::Clip::timelineStartSeconds, timing.seconds(clip.startPosition));
    out.member(Keys::Clip::timelineStartTimecode, startTC);
}

Json videoClip(const Clip& clip, std::int64_t index, const Timing& timing) {
    return {
        {Keys::Clip::name, clip.name},
        {Keys::Clip::index, index},
        {Keys::Clip::type, "video"},
        {Keys::Clip::timelineStartSamples, clip.startPosition},
        {Keys::Clip::timelineStartTimecode, timing.timelineTimecode(clip.startPosition)},
        {Keys::Clip::timelineStartSeconds, timing.seconds(clip.startPosition)},
        {Keys::Clip::durationSamples, clip.duration},
        {Keys::Clip::durationTimecode, timing.timecode(clip.duration)},
        {Keys::Clip::durationSeconds, timing.seconds(clip.duration)},
        {Keys::Clip::originalSourceInSeconds, timing.seconds(clip.sourceIn)},
        {Keys::Clip::originalSourceInTimecode, timing.timecode(clip.sourceIn)},
        {Keys::Clip::originalSourceDurationSeconds, timing.seconds(clip.duration)},
        {Keys::Clip::sourceFile, clip.sourceFileName.empty() ? clip.name + ".mp4" : clip.sourceFileName},
        {Keys::Clip::mediaReferenceType, "ExternalReference"},
        {Keys::Clip::notes, "Video file reference (not extracted)"},
    };
}

// One audio clip as the document holds it: its members for a TreeMembers or TextMembers, or its record.
struct ClipPlace {
    const Clip& clip;
    std::int64_t index;
    const std::string& name;
    const Timing& timing;
    const std::optional<Path>& essenceFile;
    const Metadata* wavKeys; // those of the WAV file it plays, if any

    template <typename Out> void members(Out& out) const {
        audioClipMembers(clip, index, name, timing, essenceFile, wavKeys, out);
    }
    AAFSessionPayload::Clip record() const;
};

// Text as reading the document's text back gives it: text that is not UTF-8 is written with
// replacement characters.
std::string readBack(const std::string& text) {
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; })) return text;
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

std::optional<std::string> readBack(const std::optional<std::string>& text) {
    return text ? std::optional(readBack(*text)) : std::nullopt;
}

// The record of the members `audioClipMembers` writes, as decoding them gives it.
AAFSessionPayload::Clip ClipPlace::record() const {
    AAFSessionPayload::Clip out;
    out.index = index;
    out.name = readBack(name);
    out.originalName = readBack(baseName(clip));
    out.mobID = readBack(clip.mobID);
    out.sourceChannel = clip.sourceMobSlotID;
    out.sourceChannelMedia = readBack(clip.channelMediaPath);
    out.timelineStartSamples = clip.startPosition;
    out.durationSamples = clip.duration;
    out.sourceInSamples = clip.sourceIn;
    out.sourceOutSamples = clip.sourceOut;
    out.channelCount = clip.channelCount;
    const Metadata* own = clip.metadata ? &*clip.metadata : nullptr;
    if ((own && !own->empty()) || (wavKeys && !wavKeys->empty())) {
        auto& metadata = out.metadata.emplace();
        for (const auto* keys : {wavKeys, own})
            if (keys)
                for (const auto& [key, value] : *keys) metadata.emplace(readBack(key), readBack(value));
    }
    auto& paths = out.originalMediaPaths.emplace();
    if (!clip.sourceFileName.empty()) paths.push_back(readBack(clip.sourceFileName));
    if (essenceFile) out.extractedEssencePath = readBack(essenceFile->string());
    if (clip.mergedMobIDs) {
        auto& ids = out.mergedMobIDs.emplace();
        for (const auto& id : *clip.mergedMobIDs) ids.push_back(readBack(id));
    }
    return out;
}

// The document of one session: everything but the audio tracks' clips built at once, with a null
// in each audio track's "clips"; the clips are made on demand, track by track in order, since their
// names are numbered in that order.
class SessionDocument {
public:
    SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts, const std::vector<Track>& tracks,
                    const std::optional<EssenceContext>& essence, SessionJSON::Clock::time_point now)
        : tracks_(tracks), essence_(essence), timing_(timingOf(facts)), media_(engine.fileURL().parent_path()),
          namer_(tracks) {
        auto audioTracks = audioTrackObjects();
        std::int64_t totalVideoClips = 0;
        auto videoTracks = videoTrackObjects(totalVideoClips);
        std::int64_t totalClips = 0;
        std::int64_t totalPieces = 0;
        for (const auto t : audioTrackIndexes_) {
            totalClips += static_cast<std::int64_t>(tracks[t].clips.size());
            for (const auto& clip : tracks[t].clips) totalPieces += clip.pieceCount();
        }
        const std::int64_t matched = resolveEssence();
        Json summary = {
            {Keys::Summary::totalAudioTracks, audioTracks.size()},
            {Keys::Summary::totalVideoTracks, videoTracks.size()},
            {Keys::Summary::totalClips, totalClips},
            {Keys::Summary::totalClipPieces, totalPieces},
            {Keys::Summary::totalVideoClips, totalVideoClips},
            {Keys::Summary::totalExtractedFiles, matched},
            {Keys::Summary::essenceFilesMatchedToClips, matched},
            {Keys::Summary::totalEmbeddedEssenceFiles, essence ? essence->essenceMap.size() : 0},
            {Keys::Summary::outputDirectory, essence ? essence->outputDirPath : std::string()},
            {Keys::Summary::allFilesTrimmed, false},
        };
        skeleton_ = {{Keys::Document::sessionInfo, info(engine, facts, now)},
                     {Keys::Document::metadata, MetadataTiers::build(engine, facts, tracks, media_.search())},
                     {Keys::Document::summary, std::move(summary)},
                     {Keys::Document::tracks, std::move(audioTracks)},
                     {Keys::Document::videoTracks, std::move(videoTracks)}};
    }

    // The document with the audio tracks' "clips" still null.
    Json& skeleton() { return skeleton_; }

    // Gives `each` every clip of the next audio track (the first on the first call) as a ClipPlace.
    template <typename Each> void nextTrackClips(Each each) {
        const auto t = audioTrackIndexes_.at(nextTrack_);
        const auto& clips = tracks_[t].clips;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto& clip = clips[i];
            const auto& file = essenceFiles_.empty() ? noFile_ : essenceFiles_[nextTrack_][i];
            const auto name = namer_.next(baseName(clip));
            each(ClipPlace{clip, static_cast<std::int64_t>(i), name, timing_, file, media_.wavKeys(clip, file)});
        }
        ++nextTrack_;
    }

private:
    // The audio tracks' objects, "clips" null in each.
    Json audioTrackObjects() {
        Json objects = Json::array();
        kadro::NumberedCopyNames names; // the names the host gives repeated track names
        for (std::size_t t = 0; t < tracks_.size(); ++t) {
            const auto& track = tracks_[t];
            if (track.isVideo) continue;
            audioTrackIndexes_.push_back(t);
            Json object = {{Keys::Track::index, objects.size()},
                           {Keys::Track::name, names.uniquify(track.name)},
                           {Keys::Track::type, "audio"},
                           {Keys::Track::originalAAFIndex, track.slotID},
                           {Keys::Track::channelCount, track.channelCount},
                           {Keys::Track::clips, nullptr}};
            if (track.channel) object[Keys::Track::channel] = *track.channel;
            objects.push_back(std::move(object));
        }
        return objects;
    }

    // The video tracks' objects with their clips; `clipCount` counts the clips.
    Json videoTrackObjects(std::int64_t& clipCount) const {
        Json objects = Json::array();
        kadro::NumberedCopyNames names; // the names the host gives repeated track names
        for (const auto& track : tracks_) {
            if (!track.isVideo) continue;
            Json clips = Json::array();
            for (std::size_t i = 0; i < track.clips.size(); ++i)
                clips.push_back(videoClip(track.clips[i], static_cast<std::int64_t>(i), timing_));
            clipCount += static_cast<std::int64_t>(clips.size());
            objects.push_back({{Keys::Track::index, objects.size()},
                               {Keys::Track::name, names.uniquify(track.name)},
                               {Keys::Track::type, "video"},
                               {Keys::Track::originalAAFIndex, track.slotID},
                               {Keys::Track::clips, std::move(clips)}});
        }
        return objects;
    }

    Json info(const AAFSessionEngine& engine, const SessionFacts& facts, SessionJSON::Clock::time_point now) const {
        const auto end = sessionEnd(tracks_);
        Json out = {
            {Keys::Info::name, engine.fileURL().stem().string()},
            {Keys::Info::sampleRate, facts.sampleRate},
            {Keys::Info::timelineFPS, facts.timecodeRate},
            {Keys::Info::timecodeStart, facts.timecodeStart},
            {Keys::Info::durationSeconds, timing_.seconds(end)},
            {Keys::Info::durationTimecode, timing_.timecode(end)},
            {Keys::Info::sourceAAF, engine.fileURL().string()},
            {Keys::Info::extractionDate, isoDate(now)},
            {Keys::Info::trimmedAudioFiles, false},
        };
        // The essences' bit depth as their descriptors give it; none when they do not.
        if (const auto bits = MediaHandling::resolveBitDepth(engine.aaf().mobsInStorageOrder(), {}))
            out[Keys::Info::bitDepth] = *bits;
        return out;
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
    const std::optional<EssenceContext>& essence_;
    Timing timing_;
    ClipMedia media_;
    ClipNamer namer_;
    std::vector<std::size_t> audioTrackIndexes_;
    std::vector<std::vector<std::optional<Path>>> essenceFiles_;
    const std::optional<Path> noFile_;
    std::size_t nextTrack_ = 0;
    Json skeleton_;
};

} // namespace

nlohmann::json SessionJSON::exportJSON(const AAFSessionEngine& engine, const SessionFacts& facts,
                                       const std::vector<AAFClipParser::Track>& tracks,
                                       const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, essence, now);
    auto& root = document.skeleton();
    for (auto& track : root[Keys::Document::tracks]) {
        Json clips = Json::array();
        document.nextTrackClips([&](const ClipPlace& place) {
            Json clip = Json::object();
            TreeMembers out(clip);
            place.members(out);
            clips.push_back(std::move(clip));
        });
        track[Keys::Track::clips] = std::move(clips);
    }
    return std::move(root);
}

AAFSessionPayload SessionJSON::exportPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                             const std::vector<AAFClipParser::Track>& tracks,
                                             const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, essence, now);
    // All but the audio clips read back from their text; the clips made as records, track by track.
    auto& skeleton = document.skeleton();
    for (auto& track : skeleton[Keys::Document::tracks]) track[Keys::Track::clips] = Json::array();
    auto payload = kadro::decode<AAFSessionPayload>(Json::parse(serialise(skeleton)));
    for (auto& track : payload.tracks)
        document.nextTrackClips([&](const ClipPlace& place) { track.clips.push_back(place.record()); });
    return payload;
}

namespace {

// Whether the document's text reads back as the document: no text that is not UTF-8 (written with
// replacement characters), no number that is not finite (written as null).
bool readsBackAsItIs(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!kadro::UTF8::isValid(it.key()) || !readsBackAsItIs(it.value())) return false;
        return true;
    case Json::value_t::array:
        return std::all_of(value.begin(), value.end(), [](const Json& item) { return readsBackAsItIs(item); });
    case Json::value_t::string: return kadro::UTF8::isValid(value.get_ref<const std::string&>());
    case Json::value_t::number_float: return std::isfinite(value.get<double>());
    default: return true;
    }
}

} // namespace

AAFSessionPayload SessionJSON::payloadOf(const nlohmann::json& document) {
    if (readsBackAsItIs(document)) return kadro::decode<AAFSessionPayload>(document);
    return kadro::decode<AAFSessionPayload>(Json::parse(serialise(document)));
}

std::string SessionJSON::exportText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                    const std::vector<AAFClipParser::Track>& tracks,
                                    const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, essence, now);
    std::string text;
    PrettyJSONWriter writer(text);
    // Members in the document's own (sorted) order; each clip is written and freed before the next.
    const auto writeTrack = [&](const Json& track) {
        writer.openObject();
        for (const auto& [key, value] : track.items()) {
            writer.key(key);
            if (key != Keys::Track::clips) {
                writer.value(value);
                continue;
            }
            writer.openArray();
            document.nextTrackClips([&](const ClipPlace& place) {
                writer.openObject();
                TextMembers out(writer);
                place.members(out);
                writer.closeObject();
            });
            writer.closeArray();
        }
        writer.closeObject();
    };
    writer.openObject();
    for (const auto& [key, value] : document.skeleton().items()) {
        writer.key(key);
        if (key != Keys::Document::tracks) {
            writer.value(value);
            continue;
        }
        writer.openArray();
        for (const auto& track : value) writeTrack(track);
        writer.closeArray();
    }
    writer.closeObject();
    return text;
}

std::int64_t SessionJSON::tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0)) return 0;
    const auto label = kadro::TimecodeLabel::parsing(timecode);
    return label ? label->samples(sampleRate, fps, std::numeric_limits<std::int64_t>::max()) : 0;
}

std::string SessionJSON::samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps) {
    return kadro::TimecodeLabel::of(samples, sampleRate, fps).formatted();
}

std::string SessionJSON::serialise(const nlohmann::json& document) {
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace morvane
