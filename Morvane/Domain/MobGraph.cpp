/*
 * Indexes mobs and essence data by mob ID once, then answers queries from those maps. A
 * reachability query alternates two recursions: follow adds a mob to the result, sourceClips
 * gathers the clips in each slot's segment, and each clip's SourceID leads follow to the next mob.
 * A format query finds the mob's essence object and parses the head of its stream. Both fill
 * caches on the way, so even a look-up changes the object.
 */
#include "Morvane/Domain/MobGraph.h"

#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <algorithm>

namespace morvane {

namespace {

constexpr int maxMobChainDepth = 32;
constexpr std::int64_t essenceHeadBytes = 1024;
// Metadata chunks (bext, iXML, padding) before the format chunk stay well below this.
constexpr std::uint64_t maxEssenceHeadBytes = 1 << 20;

bool allZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

MobGraph::MobGraph(const AAFFile& aaf) : store_(aaf.store()) {
    const auto content = aaf.header() ? aaf.header()->strongRefChild(pid::headerContent) : std::nullopt;
    // Without a header or content storage the maps stay empty, and later queries give empty
    // answers.
    if (!content) return;
    mobs_ = content->refChildren(pid::contentStorageMobs);
    // When two mobs carry one ID, the later replaces the earlier in the map while mobs_ keeps
    // both.
    for (const auto& mob : mobs_)
        if (const auto id = mob.properties().view(pid::mobMobID)) byID_.insert_or_assign(MobID(*id), mob);
    for (const auto& essence : content->refChildren(pid::contentStorageEssenceData))
        if (const auto id = essence.properties().view(pid::essenceDataMobID)) essenceByID_.insert_or_assign(MobID(*id), essence);
}

std::vector<AAFObject> MobGraph::reachableMobs(std::span<const std::uint8_t> fromSourceID) {
    if (allZero(fromSourceID)) return {};
    MobID id(fromSourceID);
    if (const auto cached = mobsCache_.find(id); cached != mobsCache_.end()) return cached->second;
    std::unordered_set<MobID> visited;
    std::vector<AAFObject> result;
    follow(fromSourceID, visited, result, 0);
    // An ID that names no mob is stored too, with an empty list.
    mobsCache_.emplace(std::move(id), result);
    return result;
}

void MobGraph::follow(std::optional<std::span<const std::uint8_t>> sourceID, std::unordered_set<MobID>& visited,
                      std::vector<AAFObject>& result, int depth) const {
    if (depth >= maxMobChainDepth || !sourceID || allZero(*sourceID)) return;
    MobID id(*sourceID);
    const auto mob = byID_.find(id);
    // Marking a mob before descending ends reference cycles and keeps shared mobs single: if A
    // cites B then C, and both cite D, the result is A, B, D, C.
    if (mob == byID_.end() || !visited.insert(std::move(id)).second) return;
    result.push_back(mob->second);
    for (const auto& slot : mob->second.refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        for (const auto& clip : sourceClips(*segment, 0))
            follow(clip.properties().view(pid::sourceReferenceSourceID), visited, result, depth + 1);
    }
}

// Source clips directly in a segment or in its (nested) sequences; operation groups and
// selectors are not entered.
std::vector<AAFObject> MobGraph::sourceClips(const AAFObject& in, int depth) {
    // Depths 0 to 31 are entered; the count restarts for each slot's segment, apart from follow's
    // own depth.
    if (depth > maxMobChainDepth - 1) return {};
    if (in.classID() == AAFWellKnownIDs::sourceClip) return {in};
    if (in.classID() != AAFWellKnownIDs::sequence) return {};
    std::vector<AAFObject> out;
    for (const auto& component : in.refChildren(pid::sequenceComponents)) {
        auto found = sourceClips(component, depth + 1);
        std::move(found.begin(), found.end(), std::back_inserter(out));
    }
    return out;
}

std::optional<EmbeddedAudioFormat> MobGraph::embeddedFormat(const AAFObject& ofMob) {
    const auto idBytes = ofMob.properties().view(pid::mobMobID);
    if (!idBytes) return std::nullopt;
    MobID id(*idBytes);
    // The cached value may itself be nothing, so essence with no readable format is not read
    // again.
    if (const auto cached = formatCache_.find(id); cached != formatCache_.end()) return cached->second;
    const auto essence = essenceByID_.find(id);
    auto format = essence == essenceByID_.end() ? std::nullopt : readEmbeddedFormat(essence->second);
    formatCache_.emplace(std::move(id), format);
    return format;
}

std::optional<EmbeddedAudioFormat> MobGraph::readEmbeddedFormat(const AAFObject& essenceData) const {
    const auto& cfb = store_->cfb();
    for (const auto& child : cfb.children(essenceData.dirIndex())) {
        if (child.entry.type != CFBDirectoryEntry::EntryType::stream || child.entry.name == "properties") continue;
        // The head is read again, longer, while metadata chunks before the format chunk run past
        // it; never past the stream or the bound, so audio before the format is not read.
        std::int64_t wanted = essenceHeadBytes;
        for (;;) {
            const Bytes head = cfb.streamPrefix(child.entry, wanted);
            if (auto format = EmbeddedAudioFormat::parseWAVE(head)) return format;
            if (auto format = EmbeddedAudioFormat::parseAIFF(head)) return format;
            const auto needed = EmbeddedAudioFormat::headBytesNeeded(head);
            // A head shorter than asked for means the stream has no more to give. If 1024 bytes
            // were read and 5000 are needed, the next round reads 5000 from the start. Each way
            // out of this loop returns, so only the first stream not named "properties" is tried.
            if (!needed || static_cast<std::int64_t>(head.size()) < wanted || *needed > maxEssenceHeadBytes)
                return std::nullopt;
            wanted = static_cast<std::int64_t>(*needed);
        }
    }
    return std::nullopt;
}

} // namespace morvane
