// The engine's track list: the clip parser set up from the session facts and mob maps.
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/StoredValues.h"
#include <algorithm>
#include <array>

namespace morvane {

namespace {

// The end is only a hint: keys that arrive in the copy's own order are appended without a search,
// and any other order still gives the same map.
AAFClipParser::Metadata copied(const MobMaps::Metadata& metadata) {
    AAFClipParser::Metadata copy;
    for (const auto& [key, value] : metadata) copy.emplace_hint(copy.end(), key, value);
    return copy;
}

// The channel mob `id` with its record, if it has one.
AAFClipParser::MobFacts::Channel channel(MobMaps::ID id, const MobMaps::Mob* mob) {
    // A mob without a record, or without that metadata key, still gives a channel with its ID and
    // no media path.
    AAFClipParser::MobFacts::Channel found{AAFClipParser::mobIDString(id), std::nullopt};
    if (!mob) return found;
    if (const auto path = mob->metadata.find(std::string_view("original_file_path")); path != mob->metadata.end())
        found.mediaPath = std::string(path->second);
    return found;
}

AAFClipParser::MobFacts mobFacts(MobMaps maps) {
    // Both closures share ownership of one set of maps, so the records and ID views they read last
    // as long as either closure, and the maps are not copied for each.
    auto shared = std::make_shared<const MobMaps>(std::move(maps));
    AAFClipParser::MobFacts facts;
    facts.mob = [shared](MobMaps::ID id) {
        AAFClipParser::MobFacts::Mob mob;
        const auto* record = shared->find(id);
        // An unknown ID gives a default Mob, not an error.
        if (!record) return mob;
        mob.name = record->name;
        if (record->channels) mob.channels = *record->channels;
        if (!record->metadata.empty()) mob.metadata = copied(record->metadata);
        return mob;
    };
    facts.channelSource = [shared](MobMaps::ID id, std::int64_t slot) {
        return AAFSessionEngine::channelFileMob(id, slot, *shared);
    };
    return facts;
}

} // namespace

std::vector<AAFClipParser::Track> AAFSessionEngine::parseTracks(const SessionFacts& facts, MobMaps maps) const {
    if (!timeline_) return {};
    return clipParser(facts, std::move(maps)).tracks(*timeline_);
}

AAFClipParser AAFSessionEngine::clipParser(const SessionFacts& facts, MobMaps maps) const {
    AAFClipParser parser;
    // A missing or negative rate in the facts falls back to 48000, so the parser gets a positive
    // one.
    parser.sampleRate = facts.sampleRate > 0 ? facts.sampleRate : 48000;
    parser.mobFacts = mobFacts(std::move(maps));
    parser.operationNames = operationDefinitionNames();
    return parser;
}

// Follows channel references from mob to mob until it reaches a file mob. When the chain ends
// earlier, by a missing reference, a loop or the hop limit, the last mob reached is the answer, or
// nothing if that is `from` itself.
std::optional<AAFClipParser::MobFacts::Channel> AAFSessionEngine::channelFileMob(MobMaps::ID from, std::int64_t slot,
                                                                                const MobMaps& maps) {
    constexpr int maxHops = 32;
    // The mobs passed, as views of their IDs, so a loop is seen without copying them.
    std::array<MobMaps::ID, maxHops> visited{};
    MobMaps::ID current = from;
    const auto* mob = maps.find(current);
    const auto same = [](MobMaps::ID a, MobMaps::ID b) { return std::ranges::equal(a, b); };
    for (int hop = 0; hop < maxHops; ++hop) {
        const auto seen = [&](MobMaps::ID earlier) { return same(earlier, current); };
        // Only the first `hop` entries are filled; comparing the rest would match against empty
        // IDs.
        if (std::any_of(visited.begin(), visited.begin() + hop, seen)) break;
        visited[std::size_t(hop)] = current;
        const auto* ref = mob ? mob->channelSource(slot) : nullptr;
        if (!ref) break;
        current = ref->mob;
        mob = maps.find(current);
        // Tested after the hop, so `from` is not accepted as its own file mob. A mob absent from
        // the maps has no reference to follow and ends the walk on the next turn.
        if (mob && mob->fileMob) return channel(current, mob);
        // The next lookup uses the slot named by the reference, with anything below 2 read as slot
        // 1: 0 becomes 1, 3 stays 3.
        slot = ref->slot >= 2 ? ref->slot : 1;
    }
    if (same(current, from)) return std::nullopt;
    return channel(current, mob);
}

std::map<Bytes, std::string> AAFSessionEngine::operationDefinitionNames() const {
    std::map<Bytes, std::string> names;
    if (!aaf_.header()) return names;
    const auto dictionary = aaf_.header()->strongRefChild(pid::headerDictionary);
    if (!dictionary) return names;
    for (const auto& definition : dictionary->refChildren(pid::dictionaryOperationDefinitions)) {
        // Only the first 16 bytes form the key, so a shorter identification is skipped.
        const auto identification = definition.properties().bytes(pid::definitionObjectIdentification);
        if (!identification || identification->size() < 16) continue;
        const auto nameBytes = definition.properties().bytes(pid::definitionObjectName);
        if (!nameBytes) continue;
        auto name = StoredValues::utf16String(*nameBytes);
        if (name.empty()) continue;
        // The first definition with a given key keeps its name; later duplicates are ignored.
        names.try_emplace(Bytes(identification->begin(), identification->begin() + 16), std::move(name));
    }
    return names;
}

} // namespace morvane
