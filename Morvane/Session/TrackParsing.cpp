// The engine's track list: the clip parser set up from the session facts and mob maps.
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include <algorithm>
#include <array>

namespace morvane {

namespace {

AAFClipParser::MobFacts mobFacts(MobMaps maps) {
    auto shared = std::make_shared<const MobMaps>(std::move(maps));
    AAFClipParser::MobFacts facts;
    facts.name = [shared](const std::string& id) {
        const auto* mob = shared->find(id);
        return mob ? mob->name : std::string("Unknown");
    };
    facts.channels = [shared](const std::string& id) {
        const auto* mob = shared->find(id);
        return mob && mob->channels ? *mob->channels : std::int64_t{1};
    };
    facts.metadata = [shared](const std::string& id) -> const AAFClipParser::Metadata* {
        const auto* mob = shared->find(id);
        return mob && !mob->metadata.empty() ? &mob->metadata : nullptr;
    };
    facts.channelSource = [shared](const std::string& id, std::int64_t slot) {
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
    parser.sampleRate = facts.sampleRate > 0 ? facts.sampleRate : 48000;
    parser.mobFacts = mobFacts(std::move(maps));
    parser.operationNames = operationDefinitionNames();
    return parser;
}

std::optional<std::string> AAFSessionEngine::channelFileMob(const std::string& from, std::int64_t slot,
                                                            const MobMaps& maps) {
    constexpr int maxHops = 32;
    // The mobs passed, pointed at where they are kept, so a loop is seen without copying their IDs.
    std::array<const std::string*, maxHops> visited{};
    const std::string* current = &from;
    for (int hop = 0; hop < maxHops; ++hop) {
        const auto seen = [current](const std::string* earlier) { return *earlier == *current; };
        if (std::any_of(visited.begin(), visited.begin() + hop, seen)) break;
        visited[std::size_t(hop)] = current;
        const auto* mob = maps.find(*current);
        const auto* ref = mob ? mob->channelSource(slot) : nullptr;
        if (!ref) break;
        if (maps.isFileMob(ref->mob)) return ref->mob;
        current = &ref->mob;
        slot = ref->slot >= 2 ? ref->slot : 1;
    }
    if (*current == from) return std::nullopt;
    return *current;
}

std::map<Bytes, std::string> AAFSessionEngine::operationDefinitionNames() const {
    std::map<Bytes, std::string> names;
    if (!aaf_.header()) return names;
    const auto dictionary = aaf_.header()->strongRefChild(pid::headerDictionary);
    if (!dictionary) return names;
    for (const auto& definition : dictionary->refChildren(pid::dictionaryOperationDefinitions)) {
        const auto identification = definition.properties().bytes(pid::definitionObjectIdentification);
        if (!identification || identification->size() < 16) continue;
        const auto nameBytes = definition.properties().bytes(pid::definitionObjectName);
        if (!nameBytes) continue;
        auto name = utf16String(*nameBytes);
        if (name.empty()) continue;
        names.try_emplace(Bytes(identification->begin(), identification->begin() + 16), std::move(name));
    }
    return names;
}

} // namespace morvane
