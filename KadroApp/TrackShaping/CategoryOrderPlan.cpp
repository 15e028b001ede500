#include "KadroApp/TrackShaping/CategoryOrderPlan.h"

#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kadro {

namespace {

// Each session track's name to the folder that holds it; the first track of a name wins.
class FolderTree {
public:
    explicit FolderTree(const std::vector<ProToolsTrackInfo>& live) {
        for (const auto& track : live)
            parents_.emplace(track.name, track.parentFolder);
    }
    // `start` and the folders above it, nearest first; stops at an empty name, a name the session
    // does not hold (kept) or one already met.
    std::vector<std::string> upFrom(const std::string& start) const {
        std::vector<std::string> met;
        std::unordered_set<std::string> seen;
        for (std::string name = start; !name.empty() && seen.insert(name).second;) {
            met.push_back(name);
            const auto parent = parents_.find(name);
            if (parent == parents_.end()) break;
            name = parent->second;
        }
        return met;
    }

private:
    std::unordered_map<std::string, std::string> parents_;
};

bool countsForFolders(ClipCategory c) {
    return c != ClipCategory::unknown && c != ClipCategory::others;
}

struct ChainLink {
    std::optional<std::size_t> position;
    std::size_t weight = 1;
    std::size_t best = 0;
    std::optional<std::size_t> prev;
};

} // namespace

int CategoryOrderPlan::rank(std::optional<ClipCategory> category, const CategorySettings& settings) {
    if (category == ClipCategory::video) return -1;
    if (!category || !countsForFolders(*category)) return 1000;
    const auto listed = std::find(settings.order.begin(), settings.order.end(), *category);
    if (listed != settings.order.end()) return static_cast<int>(listed - settings.order.begin());
    return 998;
}

std::optional<ClipCategory> CategoryOrderPlan::templateCategory(const std::string& of,
                                                                const CategorySettings& settings) {
    if (auto routed = settings.category(of)) return routed;
    // bucketRows is ordered by id, so the first id naming the track wins.
    for (const auto& [id, row] : settings.bucketRows) {
        if (!row.templateTrack || *row.templateTrack != of) continue;
        if (auto entry = SubcategoryCatalog::subcategory(id)) return entry->category;
        if (auto custom = settings.customBuckets.find(id); custom != settings.customBuckets.end())
            return custom->second;
    }
    return std::nullopt;
}

CategoryOrderPlan::FolderCategories
CategoryOrderPlan::templateFolderCategories(const std::vector<ProToolsTrackInfo>& live,
                                            const std::optional<std::vector<std::string>>& templateNames,
                                            const CategorySettings& settings) {
    FolderCategories out;
    if (!templateNames || templateNames->empty()) return out;
    const std::set<std::string> templates(templateNames->begin(), templateNames->end());
    const FolderTree tree(live);
    for (const auto& track : live) {
        if (track.kind != ProToolsTrackInfo::Kind::audio || !templates.contains(track.name)) continue;
        const auto category = templateCategory(track.name, settings);
        if (!category) continue;
        for (const auto& folder : tree.upFrom(track.parentFolder))
            if (templates.contains(folder)) out[folder].insert(*category);
    }
    return out;
}

std::set<std::string> CategoryOrderPlan::misplaced(const std::vector<ProToolsTrackInfo>& live,
                                                   const Categories& categories,
                                                   const FolderCategories& folderCategories) {
    std::set<std::string> out;
    if (folderCategories.empty()) return out;
    const FolderTree tree(live);
    for (const auto& track : live) {
        if (track.kind != ProToolsTrackInfo::Kind::audio || track.parentFolder.empty()) continue;
        const auto category = categories.find(track.name);
        if (category == categories.end() || !countsForFolders(category->second)) continue;
        for (const auto& folder : tree.upFrom(track.parentFolder)) {
            const auto held = folderCategories.find(folder);
            if (held == folderCategories.end()) continue;
            if (!held->second.contains(category->second)) out.insert(track.name);
            break;
        }
    }
    return out;
}

CategoryOrderPlan::Order CategoryOrderPlan::categoryOrder(const std::vector<std::string>& names,
                                                          const Categories& categories,
                                                          const CategorySettings& settings,
                                                          const std::vector<ProToolsTrackInfo>& live,
                                                          const FolderCategories& folderCategories,
                                                          const std::set<std::string>& misplaced) {
    const auto rankOf = [&](const std::string& name) {
        const auto found = categories.find(name);
        return rank(found == categories.end() ? std::nullopt : std::optional(found->second), settings);
    };
    // Folder ranks: the best category inside, replaced by the template's categories where known.
    std::map<std::string, int> folderRanks;
    const FolderTree tree(live);
    for (const auto& track : live) {
        if (ProToolsTrackInfo::isFolder(track.kind) || misplaced.contains(track.name)) continue;
        const auto top = tree.upFrom(track.name).back();
        if (top == track.name || !categories.contains(track.name)) continue;
        const auto present = folderRanks.find(top);
        folderRanks[top] = std::min(rankOf(track.name), present == folderRanks.end() ? 1000 : present->second);
    }
    for (const auto& [folder, held] : folderCategories) {
        if (held.empty()) continue;
        int best = 1000;
        for (ClipCategory c : held)
            best = std::min(best, rank(c, settings));
        folderRanks[folder] = best;
    }

    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const std::string& a, const std::string& b) { return rankOf(a) < rankOf(b); });
    Order out;
    auto next = sorted.begin();
    for (const auto& track : live) {
        if (!track.parentFolder.empty() || !ProToolsTrackInfo::isFolder(track.kind)) continue;
        if (const auto folderRank = folderRanks.find(track.name); folderRank != folderRanks.end())
            for (; next != sorted.end() && rankOf(*next) <= folderRank->second; ++next)
                out.order.push_back(*next);
        out.order.push_back(track.name);
        out.folders.insert(track.name);
    }
    out.order.insert(out.order.end(), next, sorted.end());
    return out;
}

std::vector<CategoryOrderPlan::Placement> CategoryOrderPlan::anchoredPlan(const std::vector<std::string>& desired,
                                                                          const std::vector<std::string>& live,
                                                                          const std::set<std::string>& fixed,
                                                                          const std::set<std::string>& outside) {
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < live.size(); ++i)
        positions.emplace(live[i], i);
    std::vector<std::string> names;
    for (const auto& name : desired)
        if (positions.contains(name) || outside.contains(name)) names.push_back(name);
    const std::size_t n = names.size();
    if (n == 0 || (n == 1 && !outside.contains(names.front()))) return {};

    // Heaviest chain of names already in increasing session order; one fixed name outweighs the rest.
    std::vector<ChainLink> links(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (const auto at = positions.find(names[i]); at != positions.end()) links[i].position = at->second;
        links[i].weight = fixed.contains(names[i]) ? n + 1 : 1;
        links[i].best = links[i].position ? links[i].weight : 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (!links[i].position) continue;
        for (std::size_t j = 0; j < i; ++j)
            if (links[j].position && *links[j].position < *links[i].position &&
                links[j].best + links[i].weight > links[i].best) {
                links[i].best = links[j].best + links[i].weight;
                links[i].prev = j;
            }
    }

    std::optional<std::size_t> end;
    for (std::size_t i = 0; i < n; ++i)
        if (links[i].position && (!end || links[i].best >= links[*end].best)) end = i;
    std::vector<Placement> plan;
    if (!end) {
        plan.push_back({names.front(), std::nullopt, std::nullopt});
        for (std::size_t i = 1; i < n; ++i)
            plan.push_back({names[i], std::nullopt, names[i - 1]});
        return plan;
    }
    std::set<std::size_t> kept;
    for (std::optional<std::size_t> at = end; at; at = links[*at].prev)
        kept.insert(*at);
    for (std::size_t i = *end; i-- > 0;)
        if (!kept.contains(i) && !fixed.contains(names[i])) plan.push_back({names[i], names[i + 1], std::nullopt});
    for (std::size_t i = *end + 1; i < n; ++i)
        if (!fixed.contains(names[i])) plan.push_back({names[i], std::nullopt, names[i - 1]});
    return plan;
}

} // namespace kadro
