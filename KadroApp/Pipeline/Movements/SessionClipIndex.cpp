/*
 * Turns a session report into per-track event lists with two name lookups, one leading to a single
 * event and one to every event that shares a name form. Both lookups store positions in the event
 * list, so that list must keep the order it was built in. Queries resolve the track first, then
 * try several spellings of the clip name against the stored keys.
 */
#include "KadroApp/Pipeline/Movements/SessionClipIndex.h"

#include "KadroApp/Pipeline/Movements/ClipNames.h"

#include <algorithm>

namespace kadro {

using norvi::protools::ProToolsSessionText;

SessionClipIndex::SessionClipIndex(const ProToolsSessionText& report,
                                   const ProToolsSessionText* clipNamesFrom) {
    // Only the spellings come from the optional second report; the tracks and events below are
    // always read from `report`.
    for (const auto& t : (clipNamesFrom ? *clipNamesFrom : report).tracks)
        for (const auto& row : t.rows) {
            // A full name overwrites a base-name key left by an earlier row, while a base name
            // never displaces anything, so every full name maps to itself.
            clipNameMap_[row.clipName] = row.clipName;
            clipNameMap_.try_emplace(std::string(ClipNames::baseName(row.clipName)), row.clipName);
        }
    for (const auto& t : report.tracks) {
        auto entry = makeTrack(t);
        tracks_[t.name] = entry;
        const auto alias = ClipNames::trackAlias(t.name);
        // An alias never replaces an entry; a real track of that name met later replaces the alias.
        if (alias != t.name) tracks_.try_emplace(std::string(alias), entry);
    }
}

std::shared_ptr<const SessionClipIndex::Track>
SessionClipIndex::makeTrack(const ProToolsSessionText::Track& source) {
    auto t = std::make_shared<Track>();
    t->events.reserve(source.rows.size());
    for (const auto& row : source.rows) {
        const auto i = t->events.size();
        t->events.push_back({row.clipName, row.startSample, row.endSample});
        const std::string& n = row.clipName;
        const std::string b(ClipNames::baseName(n));
        const std::string w(ClipNames::withoutWav(n));
        const std::string bw(ClipNames::withoutWav(b));
        // The exact name keeps the last row; a derived key keeps the first row that claimed it.
        t->positions[n] = i;
        // A derived key claimed here can still be taken over when a later row bears it as its
        // exact name.
        if (b != n) t->positions.try_emplace(b, i);
        if (w != n) t->positions.try_emplace(w, i);
        if (bw != b && bw != w) t->positions.try_emplace(bw, i);
        for (const std::string* form : {&n, &b, &w, &bw}) {
            auto& list = t->byForm[*form];
            // Forms often coincide, and a row's own index can only be last in a list, so checking
            // the back is enough to enter it once. A name whose four forms are equal adds its
            // index a single time, and every list stays ascending.
            if (list.empty() || list.back() != i) list.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return t;
}

const SessionClipIndex::Track* SessionClipIndex::track(std::string_view name) const {
    auto it = tracks_.find(std::string(name));
    return it == tracks_.end() ? nullptr : it->second.get();
}

bool SessionClipIndex::holdsTrack(std::string_view name) const {
    return track(name) != nullptr;
}

const SessionClipIndex::Events& SessionClipIndex::events(std::string_view onTrack) const {
    // The result is a reference, so an unknown track needs an empty list that outlives the call.
    static const Events none;
    const auto* t = track(onTrack);
    return t ? t->events : none;
}

std::string SessionClipIndex::mappedName(std::string_view name) const {
    auto it = clipNameMap_.find(std::string(name));
    return it == clipNameMap_.end() ? std::string(name) : it->second;
}

std::optional<ClipEvent> SessionClipIndex::event(std::string_view named, std::string_view onTrack) const {
    const auto* t = track(onTrack);
    if (!t) return std::nullopt;
    const std::string name(named);
    const std::string base(ClipNames::baseName(name));
    // The first key found wins, so this order is the preference: a base name is tried in the
    // fuller spelling the name source gave it before it is tried as passed.
    std::vector<std::string> keys{mappedName(name), name, base, name + ".wav", base + ".wav"};
    if (ClipNames::withoutWav(name) != name) keys.emplace_back(ClipNames::withoutWav(name));
    for (const auto& key : keys)
        if (auto it = t->positions.find(key); it != t->positions.end()) return t->events[it->second];
    return std::nullopt;
}

SessionClipIndex::Events SessionClipIndex::instances(std::string_view of, std::string_view onTrack) const {
    const auto* t = track(onTrack);
    if (!t) return {};
    const std::string name(of);
    const std::string base(ClipNames::baseName(name));
    const std::string keys[] = {mappedName(name),
                                name,
                                base,
                                name + ".wav",
                                base + ".wav",
                                std::string(ClipNames::withoutWav(name)),
                                std::string(ClipNames::withoutWav(base))};
    std::vector<std::uint32_t> hits;
    for (const auto& key : keys)
        if (auto it = t->byForm.find(key); it != t->byForm.end())
            hits.insert(hits.end(), it->second.begin(), it->second.end());
    // Hits arrive key by key and several keys can reach one event. Sorting restores row order and
    // puts repeats side by side for `unique`: 0, 2, 0, 1, 2 becomes 0, 1, 2.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    Events out;
    out.reserve(hits.size());
    for (auto i : hits)
        out.push_back(t->events[i]);
    return out;
}

} // namespace kadro
