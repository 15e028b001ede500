/*
 * Decides on names alone. The folders above every surviving track are gathered first, then struck
 * from the doomed names, and what is left is sorted by how many folders hold it. Parents are
 * looked up in the given list on each call, so where two tracks share a name the first one
 * decides.
 */
#include "KadroApp/Pipeline/TrackRemovalOrder.h"

#include <algorithm>

namespace kadro {

namespace {

bool removalListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const ProToolsTrackInfo* removalNamed(const std::string& name, const std::vector<ProToolsTrackInfo>& in) {
    const auto found = std::find_if(in.begin(), in.end(), [&](const auto& t) { return t.name == name; });
    return found == in.end() ? nullptr : &*found;
}

// The folders holding the track, innermost first, followed through the list (a looping chain ends it).
std::vector<std::string> foldersHolding(const std::string& name, const std::vector<ProToolsTrackInfo>& in) {
    std::vector<std::string> out;
    const auto* track = removalNamed(name, in);
    // The size check ends a looping chain: with 2 tracks, A in B and B in A, the walk stops at 3
    // entries.
    for (auto parent = track ? track->parentFolder : std::string(); !parent.empty() && out.size() <= in.size();) {
        out.push_back(parent);
        const auto* folder = removalNamed(parent, in);
        parent = folder ? folder->parentFolder : std::string();
    }
    return out;
}

} // namespace

std::vector<std::string> TrackRemovalOrder::of(const std::vector<std::string>& doomed,
                                               const std::vector<ProToolsTrackInfo>& tracks) {
    std::vector<std::string> held;
    for (const auto& t : tracks)
        if (!removalListed(doomed, t.name))
            for (const auto& folder : foldersHolding(t.name, tracks)) held.push_back(folder);
    auto out = doomed;
    std::erase_if(out, [&](const std::string& name) { return removalListed(held, name); });
    // Depth 2 goes before depth 1, and equal depths keep their order in `doomed`. A name missing
    // from the list has depth 0.
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return foldersHolding(a, tracks).size() > foldersHolding(b, tracks).size();
    });
    return out;
}

} // namespace kadro
