// The stereo step's pure planning: which pairs to merge, their base names and categories, and the
// name the stereo track takes.
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"

#include "KadroApp/Pipeline/StereoPairing.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UTF8Scalars.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace kadro {

namespace {

// Speech first, then music, sfx and unknown; video and others last, alike.
int stereoPrecedence(ClipCategory category) {
    // A lower number wins when the two sides of a pair differ in category.
    switch (category) {
    case ClipCategory::speech:
        return 0;
    case ClipCategory::music:
        return 1;
    case ClipCategory::sfx:
        return 2;
    case ClipCategory::unknown:
        return 3;
    case ClipCategory::video:
    case ClipCategory::others:
        return 4;
    }
    // Reached just by a value that is none of the enumerators; it ranks with the last.
    return 4;
}

// `text` without its last `count` characters (code points).
std::string droppingLastCharacters(std::string_view text, std::size_t count) {
    return std::string(kadro::UTF8Scalars::droppingLast(text, count));
}

// Names listed by key in order of first appearance; a later name of an equal key takes the place.
class SideSlots {
public:
    // try_emplace leaves `name` unmoved when the key exists, which is why it may be moved again in
    // the else branch. Putting "Amb 1" and then "Amb 2" under the key "Amb" lists the key once, at
    // its first place, and finds "Amb 2".
    void put(const std::string& key, std::string name) {
        auto [it, inserted] = slots_.try_emplace(key, std::move(name));
        if (inserted)
            order_.push_back(key);
        else
            it->second = std::move(name);
    }
    const std::vector<std::string>& keys() const { return order_; }
    const std::string* find(const std::string& key) const {
        auto it = slots_.find(key);
        return it == slots_.end() ? nullptr : &it->second;
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string> slots_;
};

bool sessionLists(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// The comparison is strict, so the first category stays on a tie. Music (1) with speech (0) gives
// speech; video and others, both 4, give whichever came first.
ClipCategory CombineStereoStep::combined(ClipCategory first, ClipCategory second) {
    return stereoPrecedence(second) < stereoPrecedence(first) ? second : first;
}

// Whitespace is trimmed before the cut, so that the suffix really stands at the end, and again
// after it. With a matched suffix "L", "Amb L " becomes "Amb L", then "Amb ", then "Amb". A name
// without a side is just trimmed.
std::string CombineStereoStep::baseName(const Track& of) {
    const std::string trimmed = StereoPairing::trimmingTrailingWhitespace(of.name);
    const auto side = StereoPairing::side(of.name);
    if (!side) return trimmed;
    const auto suffix = StereoPairing::matchedSuffix(*side);
    return StereoPairing::trimmingTrailingWhitespace(droppingLastCharacters(trimmed, suffix.size()));
}

// Pairs audio tracks in two passes: first those sharing a stereo pair id, then the rest by the
// sides in their names. The order lists make the result follow the project's track order within
// each pass, not the sorting of the maps.
std::vector<CombineStereoStep::Pair> CombineStereoStep::explicitPairs(const Project& project,
                                                                      const LiveName& liveName) {
    std::vector<const Track*> audio;
    for (const auto& track : project.tracks)
        if (track.mediaType == MediaType::audio) audio.push_back(&track);
    const auto pairOf = [&](const Track& left, const Track& right) {
        return Pair{liveName(left), liveName(right), baseName(left), combined(left.category, right.category)};
    };

    std::vector<Pair> byIdentifier;
    std::unordered_set<EntityID<Track>> paired;
    std::vector<std::string> groupOrder;
    std::map<std::string, std::vector<const Track*>> groups;
    for (const Track* track : audio) {
        if (!track->stereoPairID) continue;
        auto [it, inserted] = groups.try_emplace(*track->stereoPairID);
        if (inserted) groupOrder.push_back(*track->stereoPairID);
        it->second.push_back(track);
    }
    for (const auto& id : groupOrder) {
        const auto& group = groups[id];
        // An id borne by one track, or by three or more, makes no pair; its tracks stay open to
        // the pass by name.
        if (group.size() != 2) continue;
        auto leftIt = std::find_if(group.begin(), group.end(),
                                   [](const Track* t) { return t->channel == Track::Channel::left; });
        // If neither track is marked left, the first in project order is taken as left; if both
        // are, the first of them is, and the other becomes the right.
        const Track* left = leftIt == group.end() ? group.front() : *leftIt;
        auto rightIt =
            std::find_if(group.begin(), group.end(), [&](const Track* t) { return t->id != left->id; });
        if (rightIt == group.end()) continue;
        byIdentifier.push_back(pairOf(*left, **rightIt));
        paired.insert(left->id);
        paired.insert((*rightIt)->id);
    }

    struct Slots {
        const Track* left = nullptr;
        const Track* right = nullptr;
    };
    std::vector<std::string> keyOrder;
    std::map<std::string, Slots> bySuffix;
    for (const Track* track : audio) {
        if (paired.contains(track->id)) continue;
        const auto side = StereoPairing::side(track->name);
        if (!side) continue;
        // Base and family must both agree, so two sides of the same base but of different families
        // do not meet.
        const std::string key = side->base + "|" + side->family;
        // A later track of the same key and side replaces the earlier one, which then stays
        // unpaired.
        auto [it, inserted] = bySuffix.try_emplace(key);
        if (inserted) keyOrder.push_back(key);
        (side->isLeft ? it->second.left : it->second.right) = track;
    }
    for (const auto& key : keyOrder) {
        const auto& slots = bySuffix[key];
        if (slots.left && slots.right) byIdentifier.push_back(pairOf(*slots.left, *slots.right));
    }
    return byIdentifier;
}

// Pairs read from the session's names come first and win over explicit ones with the same left
// track. They carry no category, since a bare name tells none.
std::vector<CombineStereoStep::Pair> CombineStereoStep::pairs(const std::vector<std::string>& sessionNames,
                                                              const std::vector<Pair>& explicitPairs) {
    SideSlots lefts, rights;
    for (const auto& name : sessionNames)
        if (auto side = StereoSuffix::of(name))
            (side->isLeft ? lefts : rights).put(std::string(side->base), name);

    std::vector<Pair> out;
    // Keeps a left track from entering two pairs.
    std::set<std::string> usedLefts;
    for (const auto& base : lefts.keys()) {
        const std::string* right = rights.find(base);
        if (!right) continue;
        const std::string& left = *lefts.find(base);
        out.push_back(Pair{left, *right, base, std::nullopt});
        usedLefts.insert(left);
    }
    for (const auto& pair : explicitPairs) {
        if (usedLefts.contains(pair.left)) continue;
        // An explicit pair counts only if both its tracks are in the session; otherwise it is
        // logged and dropped.
        if (sessionLists(sessionNames, pair.left) && sessionLists(sessionNames, pair.right)) {
            out.push_back(pair);
            usedLefts.insert(pair.left);
            continue;
        }
        Log::ptsl().info("[Stereo] Explicit pair not in the session: " + pair.left + " + " + pair.right);
    }
    return out;
}

CombineStereoStep::NameChoice CombineStereoStep::stereoName(const Pair& pair,
                                                            const std::vector<std::string>& sessionNames,
                                                            bool preexisting,
                                                            const std::set<std::string>& taken,
                                                            std::optional<std::int64_t> baseClipRows) {
    const auto& base = pair.base;
    // A base name that one of the pair's own tracks bears is no clash, so it is treated as free
    // like one the session does not list.
    if (!sessionLists(sessionNames, base) || base == pair.left || base == pair.right)
        return {NameChoice::Kind::free, base};
    // A track from before the job keeps its name; the stereo track takes one made distinct from
    // all those taken.
    if (preexisting)
        return {NameChoice::Kind::numbered,
                TrackNameDedupe::names({base}, std::vector<std::string>(taken.begin(), taken.end())).front()};
    // Here the name belongs to a track the import made. With 3 clip rows that track is to be
    // renamed, with 0 deleted, and no count reads as 0; in both cases the stereo track gets the
    // plain base name.
    if (baseClipRows.value_or(0) > 0) return {NameChoice::Kind::renameImportMade, base};
    return {NameChoice::Kind::deleteImportMade, base};
}

} // namespace kadro
