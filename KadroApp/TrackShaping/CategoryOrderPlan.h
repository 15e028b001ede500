#pragma once
// The top-level order an organise job wants around the session's folders, by category, and the
// single-track placements that reach it while every top-level folder stays where it is. Pure functions
// of their arguments; tracks are identified by name.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

struct CategoryOrderPlan {
    // Where one track must land: directly above `before` or directly below `after`; with neither, at
    // the end of the top level.
    struct Placement {
        std::string track;
        std::optional<std::string> before;
        std::optional<std::string> after;
        bool operator==(const Placement&) const = default;
    };
    struct Order {
        std::vector<std::string> order; // the names and every top-level folder
        std::set<std::string> folders;  // the top-level folders
        bool operator==(const Order&) const = default;
    };
    using Categories = std::map<std::string, ClipCategory>;
    using FolderCategories = std::map<std::string, std::set<ClipCategory>>;

    // Lower ranks come first: video -1, unknown, others and none 1000, listed categories their index,
    // any other 998.
    static int rank(std::optional<ClipCategory> category, const CategorySettings& settings);

    // The category whose tracks are routed to the template track of that name.
    static std::optional<ClipCategory> templateCategory(const std::string& of, const CategorySettings& settings);
    // For each session folder bearing a template name, the categories of the template tracks inside it.
    static FolderCategories templateFolderCategories(const std::vector<ProToolsTrackInfo>& live,
                                                     const std::optional<std::vector<std::string>>& templateNames,
                                                     const CategorySettings& settings);
    // Audio tracks whose nearest template folder holds other categories than theirs.
    static std::set<std::string> misplaced(const std::vector<ProToolsTrackInfo>& live,
                                           const Categories& categories,
                                           const FolderCategories& folderCategories);
    // `names` sorted by category rank, interleaved with the top-level folders in session order.
    static Order categoryOrder(const std::vector<std::string>& names, const Categories& categories,
                               const CategorySettings& settings, const std::vector<ProToolsTrackInfo>& live,
                               const FolderCategories& folderCategories, const std::set<std::string>& misplaced);
    // The placements, in the order to carry them out, that bring `live` (top-level names in session
    // order) to `desired` without moving a `fixed` name; `outside` names come in from folders.
    static std::vector<Placement> anchoredPlan(const std::vector<std::string>& desired,
                                               const std::vector<std::string>& live,
                                               const std::set<std::string>& fixed,
                                               const std::set<std::string>& outside);
};

} // namespace kadro
