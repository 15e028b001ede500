/*
 * Pairs tracks in two ways, by shared id and by name suffix, and gives each resulting row the
 * place of its left track. Counts and suffix keys are gathered over all tracks first, because a
 * partner may stand before or after the track being looked at. The id takes precedence: a track in
 * an id pair is kept out of the name matching. Tracks in categories that do not merge pass through
 * as single rows.
 */
#include "Kadro2PanelUI/Core/Timeline/StereoDisplayRows.h"

#include <map>

namespace kadro {

namespace {

using DisplayRow = StereoDisplayRows::Row;

DisplayRow stereoSingleRow(const Track& t) {
    return {t.id, {t.id}, t.name};
}

// A pair lane's name: the track's own name without trailing white space and the family's left suffix.
std::string stereoPairName(const Track& t, const std::optional<StereoSide>& side) {
    // A track without a side suffix, possible in an id pair, keeps its name unchanged.
    if (!side) return t.name;
    std::string name = StereoPairing::trimmingTrailingWhitespace(t.name);
    // The suffixes are ASCII: the name's last bytes are the suffix in either case.
    name.resize(name.size() > side->family.size() ? name.size() - side->family.size() : 0);
    return StereoPairing::trimmingTrailingWhitespace(name);
}

} // namespace

std::vector<DisplayRow> StereoDisplayRows::rows(const std::vector<Track>& tracks,
                                                const std::set<ClipCategory>& stereoCategories) {
    std::vector<DisplayRow> out;
    if (stereoCategories.empty()) {
        for (const auto& t : tracks)
            out.push_back(stereoSingleRow(t));
        return out;
    }

    // An id carried by one track or by three makes no pair; those tracks are matched by name like
    // the rest.
    std::map<std::string, int> carriers;
    for (const auto& t : tracks)
        if (t.stereoPairID) ++carriers[*t.stereoPairID];
    auto inIDPair = [&](const Track& t) { return t.stereoPairID && carriers[*t.stereoPairID] == 2; };

    // Runs parallel to tracks, one entry each, so sides[i] belongs to tracks[i]. Members of an id
    // pair get an empty entry.
    std::vector<std::optional<StereoSide>> sides;
    std::set<std::string> leftKeys, rightKeys;
    for (const auto& t : tracks) {
        sides.push_back(inIDPair(t) ? std::nullopt : side(t.name));
        if (sides.back()) (sides.back()->isLeft ? leftKeys : rightKeys).insert(pairKey(*sides.back()));
    }

    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Track& t = tracks[i];
        if (!stereoCategories.contains(t.category)) {
            out.push_back(stereoSingleRow(t));
            continue;
        }
        std::optional<std::size_t> partner;
        if (inIDPair(t)) {
            if (t.channel == Track::Channel::right) continue;
            // One other track at most shares this id. If it is not on the right channel, the row
            // lists its own track alone.
            for (std::size_t j = 0; j < tracks.size() && !partner; ++j)
                if (j != i && tracks[j].stereoPairID == t.stereoPairID &&
                    tracks[j].channel == Track::Channel::right)
                    partner = j;
            DisplayRow row{t.id, {t.id}, stereoPairName(t, side(t.name))};
            if (partner) row.members.push_back(tracks[*partner].id);
            out.push_back(std::move(row));
            continue;
        }
        const auto& s = sides[i];
        if (s && !s->isLeft) {
            if (!leftKeys.contains(pairKey(*s))) out.push_back(stereoSingleRow(t));
            continue;
        }
        // Without a suffix, or with no right track of the same key, the track keeps its full name,
        // suffix included.
        if (!s || !rightKeys.contains(pairKey(*s))) {
            out.push_back(stereoSingleRow(t));
            continue;
        }
        // Takes the first matching right track in track order. Its category must merge pairs too,
        // but need not be the same as this track's.
        for (std::size_t j = 0; j < tracks.size() && !partner; ++j) {
            const auto& other = sides[j];
            if (j != i && other && !other->isLeft && stereoCategories.contains(tracks[j].category) &&
                pairKey(*other) == pairKey(*s))
                partner = j;
        }
        DisplayRow row{t.id, {t.id}, stereoPairName(t, s)};
        if (partner) row.members.push_back(tracks[*partner].id);
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace kadro
