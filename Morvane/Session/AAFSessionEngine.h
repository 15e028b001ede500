#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/Session/ClipEssence.h"
#include "Morvane/Session/EssenceContext.h"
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
    using EssenceContext = morvane::EssenceContext;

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
    // "YYYY-MM-DD hh:mm:ss" of an 8-byte AAF timestamp; nothing when shorter.
    // Values are views of the stored bytes.
    using Value = std::optional<std::span<const std::uint8_t>>;
    static std::optional<std::string> dateString(const Value& bytes);
    // UTF-16LE up to the first NUL unit, unpaired surrogates as U+FFFD.
    static std::string utf16String(std::span<const std::uint8_t> bytes);
    // The value as JSON, or JSON null when absent.
    template <typename T> static nlohmann::json orNull(const std::optional<T>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    }

    // The first source clip reference under a segment (components, inputs, then the selected
    // segment); null mob IDs are no reference. Gives up below depth 31. The reference views the
    // segment's own ID bytes.
    static std::optional<ChannelSourceRef> firstSourceReference(const AAFObject& segment, int depth);
    // A mob's tagged values: user attributes, then user comments.
    static std::vector<AAFObject> taggedValues(const AAFObject& mob);
    // Child storages whose name contains `text`, as objects, ordered by `storageNameIndex`.
    static std::vector<AAFObject> namedChildren(const AAFObject& object, std::string_view nameContains);
    // The hexadecimal number between the last "{" and the last "}", or 0.
    static std::int64_t storageNameIndex(std::string_view name);
    // An indirect value as text: 32- or 64-bit integers in decimal, or UTF-16 text.
    static std::optional<std::string> indirectString(const Value& bytes);
    // The 32-bit integer at the start of an indirect value, whatever its type.
    static std::optional<std::int32_t> indirectI32(const Value& bytes);

    // Follows channel-source references from (mob, slot) to the first file mob; the last mob
    // reached when the chain ends first; nothing when the start mob has no reference.
    static std::optional<AAFClipParser::MobFacts::Channel> channelFileMob(MobMaps::ID from, std::int64_t slot,
                                                                        const MobMaps& maps);

    // The file that plays a clip: its merged file, its channel's file, then its mob's file.
    static std::optional<std::filesystem::path> resolveClipEssence(const AAFClipParser::Clip& clip,
                                                                   std::int64_t trackIndex, std::int64_t clipIndex,
                                                                   const EssenceContext& essence);
    // A clip's source media on disk by name (SourceMediaSearch's): in `near` and its usual media
    // subfolders, trying ".wav" and ".WAV" for names without extension. Only regular files count.
    static std::optional<std::filesystem::path> findSourceMedia(const std::string& named,
                                                                const std::filesystem::path& near);
    // The folders that search looks in, in order: `near` and its media subfolders; with
    // `existingOnly`, those that are folders now (for callers that search many names).
    static std::vector<std::filesystem::path> sourceMediaFolders(const std::filesystem::path& near, bool existingOnly);
    // The same search in the given folders.
    static std::optional<std::filesystem::path> findSourceMedia(const std::string& named,
                                                                const std::vector<std::filesystem::path>& folders);

private:
    AAFFile aaf_;
    std::filesystem::path fileURL_;
    std::vector<AAFObject> mobs_;
    std::optional<AAFObject> timeline_;
};

} // namespace morvane
