#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/Session/MobMaps.h"
#include "Morvane/Session/SessionFacts.h"
#include <nlohmann/json.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// An opened AAF file with the composition taken as the edit's timeline. Reading is lenient: what
// the file lacks gives the documented defaults; only a hostile object graph (see AAFObject) throws.
// Copies share the file and its object store, whose cache has no lock, so an engine serves one
// thread at a time.
class AAFSessionEngine {
public:
    using SessionFacts = morvane::SessionFacts;
    using MobMaps = morvane::MobMaps;

    // The timeline is `findTimelineMob(aaf.mobsInStorageOrder())`.
    AAFSessionEngine(AAFFile aaf, std::filesystem::path fileURL);

    const AAFFile& aaf() const { return aaf_; }
    const std::filesystem::path& fileURL() const { return fileURL_; }
    const std::optional<AAFObject>& timeline() const { return timeline_; }
    // `aaf.mobsInStorageOrder()`, read once.
    const std::vector<AAFObject>& mobs() const { return mobs_; }

    // The one rule for the timeline among a file's mobs (TimelineMob::find).
    static std::optional<AAFObject> findTimelineMob(const std::vector<AAFObject>& mobs);

    // Sample rate, frame rate and start timecode from the timeline's slots.
    SessionFacts sessionFacts() const;

    // Every mob's name, channels, metadata, channel sources; the file mobs. A small file's mobs are
    // read as their records are found, so the maps share the engine's one thread.
    MobMaps mobMaps() const;

    // The timeline's tracks, clips named and described from `maps`, which the parser keeps: pass
    // a temporary, or move, to spare a copy.
    std::vector<AAFClipParser::Track> parseTracks(const SessionFacts& facts, MobMaps maps) const;
    // The clip parser `parseTracks` uses, set up from the facts and the maps (kept as for parseTracks).
    AAFClipParser clipParser(const SessionFacts& facts, MobMaps maps) const;

    // Operation definition identification (16 bytes as stored) to its name; the first name wins.
    std::map<Bytes, std::string> operationDefinitionNames() const;

    // What a segment carries, by its timecode properties or data definition.
    static AAFTrackKind dataDefKind(const AAFObject& segment);
    // "hh:mm:ss:ff" of a frame count, non-drop; hours do not wrap. "00:00:00:00" when fps < 1.
    static std::string framesToTC(std::int64_t frames, std::int64_t fps);
    // The value as JSON, or JSON null when absent.
    template <typename T> static nlohmann::json orNull(const std::optional<T>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    }

    // Follows channel-source references from (mob, slot) to the first file mob; the last mob
    // reached when the chain ends first; nothing when the start mob has no reference.
    static std::optional<AAFClipParser::MobFacts::Channel> channelFileMob(MobMaps::ID from, std::int64_t slot,
                                                                        const MobMaps& maps);

private:
    AAFFile aaf_;
    std::filesystem::path fileURL_;
    std::vector<AAFObject> mobs_;
    std::optional<AAFObject> timeline_;
};

} // namespace morvane
