// The last steps: untagged clips adopt their track's bucket, category lane names give way to the
// bucket's display name, and the first track of a run of same-named tracks gets its " 1".
#include "KadroApp/Reorganisation/FreeLaneNames.h"
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <map>
#include <set>

namespace kadro {
namespace {

// Gives lanes their final names once the clips have settled, and lets untagged clips take their
// lane's tag; no clip changes lane here. A name is handled as a base plus a side suffix, so that
// both sides of a stereo pair can share one number. `harmonizeAndRename` notes the lanes it
// renames in `harmonized`, which the numbering of first tracks reads next. The two later steps
// recognise a lane named by the job by its auto-created flag or by a name that differs from
// `proToolsName`, and the last one resolves the repeats that remain.
std::string_view laneSideSuffix(std::string_view name) {
    const auto side = StereoSuffix::ofCreated(name);
    return side ? side->suffix : std::string_view{};
}

// The result is a view into `name`, so the string must outlive it. "SFX 3_L" gives "SFX 3".
std::string_view laneBase(std::string_view name) {
    return name.substr(0, name.size() - laneSideSuffix(name).size());
}

// "Hard Effects 1" -> ("Hard Effects", 1): the family and the number to count from; a name without a
// trailing number counts from 2 after itself.
std::pair<std::string, std::int64_t> familyOf(const std::string& base) {
    // Counting starts at 1 whatever the trailing number is: "SFX 7" gives ("SFX", 1), and the
    // caller skips the numbers in use. The space must have text before it and digits after it.
    const auto space = base.rfind(' ');
    if (space != std::string::npos && space > 0 && space + 1 < base.size() &&
        std::all_of(base.begin() + static_cast<std::ptrdiff_t>(space) + 1, base.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        return {base.substr(0, space), 1};
    return {base, 2};
}

// Lanes that will share one new base name, such as the two sides of a pair holding the same
// bucket. `lanes` keeps lane order.
struct RenameGroup {
    std::string key;
    std::string bucket;
    std::vector<std::size_t> lanes;
};

// "D" when free in plain, left and right form. Else the first free "D n": from 2 after a lane this pass
// named "D" (the first of the run gets its " 1" later), from 1 when another track holds "D" (a template's
// empty "Sync Dialogue").
std::string freeBase(const std::string& display, FreeLaneNames& taken, std::set<std::string>& given) {
    const auto lower = UnicodeText::lowerCased(display);
    if (taken.isFree(display)) {
        given.insert(lower);
        return display;
    }
    // If two groups both display as "Foley", the first takes "Foley" and the second counts from 2,
    // leaving 1 for the first.
    return taken.numbered(display, given.contains(lower) ? 2 : 1);
}

} // namespace

void SubcategoryNormalizer::Pass::renameLane(std::size_t lane, const std::string& to,
                                             const std::string& why) {
    Track& track = lanes[lane].track;
    Log::general().debug("[SubNorm] renamed " + Log::quoted(track.name) + " → " + Log::quoted(to) + " (" +
                         why + ")");
    track.name = to;
    // On other tracks `proToolsName` keeps the old value, and the later steps read that difference
    // as a sign that the job renamed the lane.
    if (track.isAutoCreated) track.proToolsName = to;
}

void SubcategoryNormalizer::Pass::adoptNamedSubcategory(std::size_t k, const ProductTrackNames& ours) {
    const Track& track = lanes[k].track;
    const auto named = ours.subcategoryOf(track);
    if (!named) return;
    std::int64_t adopted = 0;
    for (const auto& placed : lanes[k].clips) {
        const auto& v = verdict(placed.clipID);
        // A clip of another category is passed over, since the track's tag would be foreign to it.
        if (v.isPinned || v.category != track.category) continue;
        retag(placed.clipID, named);
        ++adopted;
    }
    if (adopted > 0)
        Log::general().debug("[SubNorm] " + Log::quoted(track.name) + ": " + decimalText(adopted) +
                             " untagged clip(s) adopted the bucket the track is named for (" + *named + ")");
}

void SubcategoryNormalizer::Pass::harmonizeAndRename(bool renamesOriginalTracks) {
    const ProductTrackNames ours(settings);
    std::vector<RenameGroup> groups;
    for (auto k : audioLanes()) {
        std::vector<std::string> buckets;
        // The tag itself is kept rather than its bucket, because several tags can share one home
        // and adopters should carry a tag that a clip here really has.
        std::optional<std::string> firstTag;
        for (const auto& placed : lanes[k].clips) {
            auto b = bucket(placed.clipID);
            // Pinned clips have no say, so a lane whose other clips agree counts as uniform even
            // if a pinned clip differs.
            if (verdict(placed.clipID).isPinned || b.empty()) continue;
            if (!firstTag) firstTag = verdict(placed.clipID).subcategoryID;
            if (std::find(buckets.begin(), buckets.end(), b) == buckets.end())
                buckets.push_back(std::move(b));
        }
        // The adopted tag is not added to `buckets`, so the next line leaves such a lane with the
        // name it was recognised by.
        if (buckets.empty()) adoptNamedSubcategory(k, ours);
        if (buckets.size() != 1) continue;
        const std::string& only = buckets.front();
        std::int64_t adopted = 0;
        for (const auto& placed : lanes[k].clips) {
            if (verdict(placed.clipID).isPinned || !bucket(placed.clipID).empty()) continue;
            retag(placed.clipID, firstTag);
            ++adopted;
        }
        const Track& track = lanes[k].track;
        if (adopted > 0)
            Log::general().debug("[SubNorm] " + Log::quoted(track.name) + ": " + decimalText(adopted) +
                                 " untagged clip(s) adopted the track's bucket (" + only + ")");
        if (!(renamesOriginalTracks || track.isAutoCreated)) continue;
        auto match = TimelineReorganizer::categoryLaneName().wholeMatch(track.name);
        if (!match) continue;
        // The side is cut off and the bucket added: "SFX 2_L" and "SFX 2_R" share a key while they
        // hold the same bucket, and get separate names when they do not.
        const std::string key =
            track.name.substr(0, track.name.size() - match->group(3).size()) + "::" + only;
        // The linear search keeps the groups in lane order, so the earliest lane has first claim
        // on the plain display name.
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const RenameGroup& g) { return g.key == key; });
        if (group == groups.end()) group = groups.insert(groups.end(), RenameGroup{key, only, {}});
        group->lanes.push_back(k);
    }
    if (groups.empty()) return;

    std::set<std::string> names;
    for (const auto& lane : lanes)
        names.insert(lane.track.name);
    FreeLaneNames taken(std::move(names));
    std::set<std::string> given;
    for (const auto& group : groups) {
        // The base is chosen once for the group, before its lanes are marked as taken; asking
        // again for the second side would find the name in use.
        const std::string base = freeBase(settings.bucketName(group.bucket), taken, given);
        for (auto k : group.lanes) {
            const std::string renamed = base + std::string(laneSideSuffix(lanes[k].track.name));
            taken.take(renamed);
            renameLane(k, renamed, "uniform " + group.bucket);
            // This lets an original track that was renamed here take part in the numbering of
            // first tracks.
            harmonized.insert(k);
        }
    }
}

void SubcategoryNormalizer::Pass::numberTheFirstOfEachRun() {
    std::vector<std::size_t> targets;
    for (auto k : audioLanes())
        if (lanes[k].track.isAutoCreated || harmonized.count(k)) targets.push_back(k);
    std::set<std::string> existing, templates, bases;
    for (const auto& lane : lanes)
        existing.insert(UnicodeText::lowerCased(laneBase(lane.track.name)));
    for (const auto& name : settings.allTemplateTrackNames())
        templates.insert(UnicodeText::lowerCased(name));
    // The bases are gathered before any renaming, and a pair contributes its base just once.
    for (auto k : targets)
        bases.insert(std::string(laneBase(lanes[k].track.name)));

    for (const auto& base : bases) {
        if (UnicodeText::lastCharacterIsNumeric(base)) continue;
        const std::string lower = UnicodeText::lowerCased(base);
        // A first number is needed where a second lane exists or a template has the plain name.
        // With "Foley_L", "Foley_R" and "Foley 2_L", the first two become "Foley 1_L" and "Foley
        // 1_R"; a "Foley" with neither reason stays as it is.
        if (!existing.count(lower + " 2") && !templates.count(lower)) continue;
        // With " 1" already present, the rename would create a duplicate.
        if (existing.count(lower + " 1")) continue;
        for (auto k : targets) {
            const std::string& name = lanes[k].track.name;
            if (laneBase(name) != base) continue;
            renameLane(k, base + " 1" + std::string(laneSideSuffix(name)), "first of its run");
        }
    }
}

void SubcategoryNormalizer::Pass::numberCategoryLanesFromOne() {
    std::vector<std::size_t> named;
    std::set<std::string> held;
    for (auto k : audioLanes()) {
        const Track& track = lanes[k].track;
        const bool byTheJob = track.isAutoCreated || track.name != track.proToolsName;
        const auto match = TimelineReorganizer::categoryLaneName().wholeMatch(track.name);
        // The old numbers of these lanes are not held, so "SFX 2" and "SFX 3" can move down to
        // "SFX 1" and "SFX 2". A category name without a number counts as held.
        if (byTheJob && match && !match->group(2).empty())
            named.push_back(k);
        else
            held.insert(UnicodeText::lowerCased(track.name));
    }
    FreeLaneNames taken(held);
    std::map<std::string, std::string> given; // the old base of a pair's side -> its new base
    for (auto k : named) {
        const std::string name = lanes[k].track.name;
        const std::string suffix(laneSideSuffix(name));
        const std::string base(laneBase(name));
        // The first side picks the number and the other finds it under the same old base, so "SFX
        // 3_L" and "SFX 3_R" stay together.
        auto [at, fresh] = given.try_emplace(base);
        if (fresh) {
            const auto match = TimelineReorganizer::categoryLaneName().wholeMatch(name);
            at->second = taken.numbered(std::string(match->group(1)), 1);
            taken.take(at->second);
        }
        if (at->second + suffix != name) renameLane(k, at->second + suffix, "numbered from 1");
    }
}

void SubcategoryNormalizer::Pass::numberRepeatedNames() {
    std::vector<std::size_t> named;
    std::set<std::string> held; // lower-cased names of the lanes the job did not name, and their bases
    for (auto k : audioLanes()) {
        const Track& track = lanes[k].track;
        if (track.isAutoCreated || track.name != track.proToolsName) {
            named.push_back(k);
            continue;
        }
        held.insert(UnicodeText::lowerCased(track.name));
        // Holding the base as well makes a "Foley_L" that the job did not name block a plain
        // "Foley".
        held.insert(UnicodeText::lowerCased(laneBase(track.name)));
    }
    std::map<std::pair<std::string, std::string>, std::string> partner; // old base, side -> base it takes
    std::set<std::string> seen; // lower-cased names and bases of the job's lanes so far
    auto taken = [&](const std::string& lower) { return held.contains(lower) || seen.contains(lower); };
    for (auto k : named) {
        const std::string name = lanes[k].track.name;
        const std::string suffix(laneSideSuffix(name));
        const std::string base(laneBase(name));
        std::string newBase = base;
        // The awaited side takes its partner's base without the taken check, which would find that
        // base in `seen` and number the sides apart. Erasing the entry lets a further pair of the
        // same name start afresh: after "Foley_L" and "Foley_R", the next "Foley_L" becomes "Foley
        // 2_L" and its "Foley_R" becomes "Foley 2_R".
        if (auto p = partner.find({base, suffix}); !suffix.empty() && p != partner.end()) {
            newBase = p->second;
            partner.erase(p);
        } else {
            const auto lower = UnicodeText::lowerCased(base);
            if (taken(lower) || taken(UnicodeText::lowerCased(name))) {
                auto [stem, from] = familyOf(base);
                if (from == 2 && !seen.contains(lower)) from = 1; // another track holds it: from 1
                newBase = TrackNameDedupe::firstFree(TrackNameDedupe::counting(stem, from), [&](const std::string& c) {
                    const auto l = UnicodeText::lowerCased(c);
                    // Both sided forms must be free too, or adding the suffix could produce a name
                    // already in use.
                    return !taken(l) && !taken(l + "_l") && !taken(l + "_r");
                });
            }
            // The entry is stored under the opposite side and the old base, which is what the
            // partner will look up.
            if (!suffix.empty()) partner[{base, suffix == "_L" ? "_R" : "_L"}] = newBase;
        }
        const std::string renamed = newBase + suffix;
        seen.insert(UnicodeText::lowerCased(renamed));
        seen.insert(UnicodeText::lowerCased(newBase));
        if (renamed != name) renameLane(k, renamed, "repeated name");
    }
}

} // namespace kadro
