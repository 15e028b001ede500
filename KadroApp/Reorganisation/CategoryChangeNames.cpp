/*
 * Renames and renumbers tracks after a category change, in three passes over the new list. The
 * first finds the tracks whose name fitted the old category and records the families they leave
 * and join. The second sorts all tracks into members of those families and holders of names that
 * must stand. The third gives each family's members fresh numbers around the held names. Families
 * are keyed by lower-cased stem throughout, so spellings that differ in case count as one.
 */
#include "KadroApp/Reorganisation/CategoryChangeNames.h"

#include "KadroApp/Reorganisation/FreeLaneNames.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <map>
#include <set>

namespace kadro {
namespace {

// "Sync Dialogue 2_L" -> stem "Sync Dialogue", numbered, side "_L", base "Sync Dialogue 2".
struct NameParts {
    std::string stem;
    bool numbered = false;
    std::string side;
    std::string base;
};

NameParts partsOf(const std::string& name) {
    NameParts p;
    p.side = std::string(TrackNameDedupe::sideSuffix(name));
    p.base = name.substr(0, name.size() - p.side.size());
    p.stem = p.base;
    const auto space = p.base.rfind(' ');
    // A trailing space must be caught here: the digits would be empty, all_of would answer true,
    // and "SFX " would pass as numbered.
    if (space == std::string::npos || space == 0 || space + 1 == p.base.size()) return p;
    const auto digits = std::string_view(p.base).substr(space + 1);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        p.stem = p.base.substr(0, space);
        p.numbered = true;
    }
    return p;
}

// A name the job gave: a track it creates, or one the analysis renamed from the AAF's name.
bool namedByTheJob(const Track& t) {
    return t.isAutoCreated || t.name != t.proToolsName;
}

struct Member {
    std::size_t track = 0;
    std::string unit; // the sides of a pair share one
    // Set for a track that joined through its category change, not for one that already bore the
    // family's name.
    bool changed = false;
    bool numbered = false;
};

struct Family {
    std::string spelling; // an earlier member's stem as written, else the joined family's
    bool spelledByMember = false;
    std::vector<Member> members; // track order
};

} // namespace

// The number and side are ignored, so "SPEECH" and "speech 2_L" both answer "SPEECH", in the
// settings' spelling rather than the name's. Video has no family, so a track leaving video keeps
// its name.
std::optional<std::string> CategoryChangeNames::familyIn(ClipCategory category, const std::string& name,
                                                         const CategorySettings& settings) {
    if (category == ClipCategory::video) return std::nullopt;
    const auto stem = UnicodeText::lowerCased(partsOf(name).stem);
    const auto word = TimelineReorganizer::categoryWord(category);
    if (stem == UnicodeText::lowerCased(word)) return word;
    for (const auto& id : settings.orderedBucketIDs(category)) {
        auto display = settings.bucketName(id);
        if (stem == UnicodeText::lowerCased(display)) return display;
    }
    return std::nullopt;
}

std::string CategoryChangeNames::newFamily(const Track& track, const ClipTable& clips,
                                           const CategorySettings& settings) {
    const auto buckets = settings.orderedBucketIDs(track.category);
    // Clips whose subcategory has no home in the new category are passed over, so a later clip can
    // still name the family. The lane word is the answer when none fits.
    for (const auto& placed : track.clips) {
        const auto clip = clips.find(placed.clipID);
        if (clip == clips.end() || !clip->second.subcategoryID) continue;
        const auto home = settings.home(*clip->second.subcategoryID);
        if (std::find(buckets.begin(), buckets.end(), home) != buckets.end())
            return settings.bucketName(home);
    }
    return TimelineReorganizer::categoryWord(track.category);
}

std::vector<Track> CategoryChangeNames::renamed(const std::vector<Track>& before, std::vector<Track> after,
                                                const ClipTable& clips, const CategorySettings& settings) {
    // The pointers refer into `before`, which must stay unchanged while they are used.
    std::unordered_map<EntityID<Track>, const Track*> earlier;
    for (const auto& t : before)
        earlier.emplace(t.id, &t);

    // The tracks whose job-given name leaves its category, and the new family each joins.
    std::map<std::size_t, std::string> joins;
    std::vector<std::string> touched; // lower-cased family stems, first touch first
    const auto touch = [&](const std::string& family) {
        const auto key = UnicodeText::lowerCased(family);
        if (std::find(touched.begin(), touched.end(), key) == touched.end()) touched.push_back(key);
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto& t = after[i];
        const auto was = earlier.find(t.id);
        if (t.mediaType != MediaType::audio || !namedByTheJob(t) || was == earlier.end() ||
            was->second->category == t.category)
            continue;
        const auto left = familyIn(was->second->category, t.name, settings);
        if (!left) continue;
        joins[i] = newFamily(t, clips, settings);
        // The family left behind is touched too, so that its remaining members close the gap in
        // their numbers.
        touch(*left);
        touch(joins[i]);
    }
    if (joins.empty()) return after;

    std::map<std::string, Family> families;
    // Names outside the touched families. Members' old names are left out, which frees their
    // numbers for reuse, and the set must be complete before numbering starts.
    std::set<std::string> held;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto& t = after[i];
        const auto parts = partsOf(t.name);
        const auto joined = joins.find(i);
        // A joining track is filed under its new family, since its name still shows the old one.
        // Others go by their own stem, whatever their category.
        const auto key = UnicodeText::lowerCased(joined != joins.end() ? joined->second : parts.stem);
        const bool member = t.mediaType == MediaType::audio && namedByTheJob(t) &&
                            std::find(touched.begin(), touched.end(), key) != touched.end();
        if (!member) {
            held.insert(t.name);
            continue;
        }
        auto& family = families[key];
        // The first member already bearing the name sets the spelling, even if a joining track
        // came before it: a joining "SFX" followed by "Sfx 2" makes the family "Sfx".
        if (joined == joins.end() && !family.spelledByMember) {
            family.spelling = parts.stem;
            family.spelledByMember = true;
        } else if (family.spelling.empty()) {
            family.spelling = joined->second;
        }
        // The position makes a track without a side a unit of its own, while "_L" and "_R" of one
        // base meet in the same unit.
        const auto unit = parts.side.empty() ? "#" + std::to_string(i) : UnicodeText::lowerCased(parts.base);
        family.members.push_back({i, unit, joined != joins.end(), parts.numbered});
    }

    FreeLaneNames taken(held);
    for (const auto& key : touched) {
        const auto& family = families[key];
        const bool lone = std::all_of(family.members.begin(), family.members.end(),
                                      [&](const Member& m) { return m.unit == family.members.front().unit; });
        // A family can be empty once its last track has left. A lone unit that is unchanged and
        // unnumbered keeps its bare name; with a second unit beside it, "SFX" becomes "SFX 1".
        if (family.members.empty() ||
            (lone && std::none_of(family.members.begin(), family.members.end(),
                                  [](const Member& m) { return m.changed || m.numbered; })))
            continue;
        std::map<std::string, std::string> given; // unit -> its new base
        for (const auto& m : family.members) {
            auto [at, fresh] = given.try_emplace(m.unit);
            // The first side met fetches the number and the other reuses it. If "SPEECH 1" leaves,
            // "SPEECH 2_L", "SPEECH 2_R" and "SPEECH 3" become "SPEECH 1_L", "SPEECH 1_R" and
            // "SPEECH 2", provided no held name blocks them.
            if (fresh) {
                at->second = taken.numbered(family.spelling, 1);
                taken.take(at->second);
            }
            auto& track = after[m.track];
            auto name = at->second + partsOf(track.name).side;
            if (name == track.name) continue;
            Log::general().debug("[Edit] " + Log::quoted(track.name) + " \u2192 " + Log::quoted(name) +
                                 " (its category's name)");
            track.name = std::move(name);
            // Other tracks keep their Pro Tools name, because its difference from the display name
            // is what marks them as named by the job.
            if (track.isAutoCreated) track.proToolsName = track.name;
        }
    }
    return after;
}

} // namespace kadro
