#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/ClipMedia.h"
#include "Morvane/Session/ClipNamer.h"
#include "Morvane/Session/ClipPlace.h"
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

// The document of one session: its records but the audio clips made at once; the audio clips are
// made on demand, track by track in order, since their names are numbered in that order.
class SessionDocument {
public:
    using Clock = std::chrono::system_clock;
    using Track = AAFClipParser::Track;
    using Path = std::filesystem::path;

    // `essence` is none outside an extraction.
    SessionDocument(const AAFSessionEngine& engine, const SessionFacts& facts,
                    const std::vector<Track>& tracks, const EssenceContext* essence, Clock::time_point now);

    // Everything but the audio clips, and an empty "clips" in each audio track.
    nlohmann::json skeleton() const;

    // The record of everything but the audio clips; texts as the AAF and the disk give them.
    AAFSessionPayload record() const;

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
    // What the summary counts beside its record's totals.
    struct Counts {
        std::int64_t videoTracks = 0;
        std::int64_t videoClips = 0;
        std::int64_t matchedFiles = 0;
        std::int64_t embeddedFiles = 0;
    };

    std::int64_t sourceOffset(const AAFClipParser::Clip& clip, TrackClip place) const;
    // By place among the audio tracks.
    const Path* cutFile(std::size_t audioTrack, std::size_t clip) const;
    bool anyCut() const { return essence_ && !essence_->cutFiles.empty(); }

    void audioTracks();
    void videoTracks();
    std::int64_t totalVideoClips() const;
    AAFSessionPayload::Info info(const AAFSessionEngine& engine, const SessionFacts& facts) const;
    AAFSessionPayload::Summary summary() const;
    // Every audio clip's embedded essence file, when there is essence; the count of clips matched.
    std::int64_t resolveEssence();

    nlohmann::json infoObject() const;
    nlohmann::json summaryObject() const;
    // The video tracks' objects with their clips' objects.
    nlohmann::json videoTrackObjects() const;

    const std::vector<Track>& tracks_;
    const EssenceContext* essence_;
    DocumentTiming timing_;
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

} // namespace morvane
