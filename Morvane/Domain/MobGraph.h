#pragma once
#include "Morvane/Domain/EmbeddedAudioFormat.h"
#include "Morvane/Domain/MobID.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace morvane {

// The mobs and essence data of one file by mob ID: which mobs a source reference leads to, and
// the audio format of a mob's embedded essence. Both answers are cached per ID. One caller at a time.
class MobGraph {
public:
    explicit MobGraph(const AAFFile& aaf);

    // The mobs reachable from a SourceID, the identified mob first (depth-first, each mob once,
    // at most 32 levels); empty for an all-zero ID or one that names no mob.
    std::vector<AAFObject> reachableMobs(std::span<const std::uint8_t> fromSourceID);
    // The WAVE or AIFF format of the essence embedded for a mob, or nothing.
    std::optional<EmbeddedAudioFormat> embeddedFormat(const AAFObject& ofMob);

    // Every mob of the content storage, in stored order.
    const std::vector<AAFObject>& mobs() const { return mobs_; }

private:
    void follow(std::optional<std::span<const std::uint8_t>> sourceID, std::unordered_set<MobID>& visited,
                std::vector<AAFObject>& result, int depth) const;
    static std::vector<AAFObject> sourceClips(const AAFObject& in, int depth);
    std::optional<EmbeddedAudioFormat> readEmbeddedFormat(const AAFObject& essenceData) const;

    std::shared_ptr<AAFObjectStore> store_;
    std::unordered_map<MobID, AAFObject> byID_;
    std::unordered_map<MobID, AAFObject> essenceByID_;
    std::unordered_map<MobID, std::optional<EmbeddedAudioFormat>> formatCache_;
    std::unordered_map<MobID, std::vector<AAFObject>> mobsCache_;
    std::vector<AAFObject> mobs_;
};

} // namespace morvane
