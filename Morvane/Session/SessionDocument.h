#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/ClipMedia.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/DocumentTiers.h"
#include "Morvane/Session/DocumentTiming.h"
#include "Morvane/Session/EssenceContext.h"
#include "Morvane/Session/SessionFacts.h"
#include "Morvane/Session/TrackClip.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class AAFSessionEngine;
class PrettyJSONWriter;
class TextMembers;

// The session document of one AAF ("session_info", "aaf_metadata", "summary", "tracks" and
// "video_tracks"), written once as text or as its record. Building it never fails and writes nothing;
// it reads the clips' WAV metadata and searches source media beside the AAF. With `essence`, clips
// point at the files an extraction wrote, their cut files where it cut them. The records but the
// audio clips' are made at once; the audio clips are made as they are written, track by track in
// order, since their names are numbered in that order.
class SessionDocument {
public:
    using Clock = std::chrono::system_clock;
    using Track = AAFClipParser::Track;
    using Path = std::filesystem::path;

    // `essence` is none outside an extraction.
    SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts, const std::vector<Track>& tracks,
                    const EssenceContext* essence = nullptr, Clock::time_point now = Clock::now());

    // The text (pretty-printed, keys sorted, "/" unescaped), with `members` (an object) beside the
    // document's own, written clip by clip: no clip's object outlives its text, so a large session's
    // document never exists whole.
    std::string text(const nlohmann::json& members = nlohmann::json::object());
    // The record that decoding the text gives, made without it.
    AAFSessionPayload payload();

private:
    // What the summary counts beside its record's totals.
    struct Counts {
        std::int64_t videoTracks = 0;
        std::int64_t videoClips = 0;
        std::int64_t matchedFiles = 0;
        std::int64_t embeddedFiles = 0;
    };

    // Gives `each` every clip of the next audio track (the first on the first call) as a ClipPlace.
    template <typename Each> void nextTrackClips(Each each);
    std::int64_t sourceOffset(const AAFClipParser::Clip& clip, TrackClip place) const;
    // By place among the audio tracks.
    const Path* cutFile(std::size_t audioTrack, std::size_t clip) const;

    void audioTracks();
    void videoTracks();
    std::int64_t totalVideoClips() const;
    // About the length of the text, in bytes.
    std::size_t textSizeEstimate() const;
    AAFSessionPayload::Info info(const AAFSessionEngine& engine, const SessionFacts& facts) const;
    AAFSessionPayload::Summary summary() const;
    // Every audio clip's embedded essence file, when there is essence; the count of clips matched.
    std::int64_t resolveEssence();

    // The objects' members: their records' and the document's own.
    void infoMembers(DocumentMembers<TextMembers>& into) const;
    void summaryMembers(DocumentMembers<TextMembers>& into) const;
    // The next audio track's clips; a video track's clips.
    void writeAudioClips(PrettyJSONWriter& writer);
    void writeVideoClips(PrettyJSONWriter& writer, std::size_t videoTrack) const;

    const std::vector<Track>& tracks_;
    const EssenceContext* essence_;
    DocumentTiming timing_;
    ClipMedia media_;
    ClipNamer namer_;
    std::string sourceAAF_;
    std::string extractionDate_;
    bool trimmed_;                // any clip plays a file cut to its range
    std::string outputDirectory_; // an extraction's
    AAFSessionPayload record_;    // but the audio clips
    Counts counts_;
    DocumentTiers tiers_;
    std::vector<std::size_t> audioTrackIndexes_;
    std::vector<std::size_t> videoTrackIndexes_;
    std::vector<std::vector<std::optional<Path>>> essenceFiles_;
    const std::optional<Path> noFile_;
    std::size_t nextTrack_ = 0;
};

} // namespace morvane
