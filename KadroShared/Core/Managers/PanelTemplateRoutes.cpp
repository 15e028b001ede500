/*
 * Takes the track names out of category settings and lays them over other settings. The
 * constructor collects them; applied walks the rows and the routes together and lets needsRouting
 * decide which rows change. Categories are keyed by their stored text, buckets by their id.
 */
#include "KadroShared/Core/Managers/PanelTemplateRoutes.h"

#include <set>

namespace kadro {
namespace {

std::optional<std::string> routeOf(const std::map<std::string, std::string>& routes, const std::string& key) {
    auto it = routes.find(key);
    if (it == routes.end()) return std::nullopt;
    return it->second;
}

// Whether a row whose track is `current` must be routed anew to `route`.
bool needsRouting(const std::optional<std::string>& current, const std::optional<std::string>& route) {
    // A row on "A1" is left alone when its route is "A1", and routed anew when the route is "A2"
    // or there is none.
    if (current && !current->empty()) return route != current;
    // A missing track and an empty one both count as unrouted, so without a route there is nothing
    // to undo.
    return route.has_value();
}

// The union of both key sets. Rows alone would miss a route that has no row yet; routes alone
// would miss a row that must lose its track.
template <class Rows, class Key>
std::set<std::string> visitedKeys(const Rows& rows, const std::map<std::string, std::string>& routes,
                                  Key keyOf) {
    std::set<std::string> keys;
    for (const auto& [key, row] : rows)
        keys.insert(keyOf(key));
    for (const auto& [key, track] : routes)
        keys.insert(key);
    return keys;
}

std::optional<std::string> trackOf(const CategoryRowSettings* row) {
    return row ? row->templateTrack : std::nullopt;
}

} // namespace

PanelTemplateRoutes::PanelTemplateRoutes(const CategorySettings& of) {
    for (const auto& [category, row] : of.categoryRows)
        if (row.templateTrack && !row.templateTrack->empty())
            categories.emplace(std::string(enumText(category)), *row.templateTrack);
    for (const auto& [id, row] : of.bucketRows)
        if (row.templateTrack && !row.templateTrack->empty()) buckets.emplace(id, *row.templateTrack);
}

CategorySettings PanelTemplateRoutes::applied(const CategorySettings& to) const {
    CategorySettings result = to;
    for (const auto& key :
         visitedKeys(to.categoryRows, categories, [](ClipCategory c) { return std::string(enumText(c)); })) {
        auto category = enumFromText<ClipCategory>(key);
        // A key that matches no category is passed over.
        if (!category) continue;
        // Looked up afresh in each round, because routing below replaces result and would leave an
        // older iterator dangling.
        auto row = result.categoryRows.find(*category);
        auto route = routeOf(categories, key);
        if (needsRouting(trackOf(row == result.categoryRows.end() ? nullptr : &row->second), route))
            result = result.routing(*category, route);
    }
    for (const auto& key : visitedKeys(to.bucketRows, buckets, [](const std::string& id) { return id; })) {
        auto row = result.bucketRows.find(key);
        auto route = routeOf(buckets, key);
        if (needsRouting(trackOf(row == result.bucketRows.end() ? nullptr : &row->second), route))
            result = result.routingBucket(key, route);
    }
    return result;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTemplateRoutes>& r) {
    f.required("categories", r.categories);
    f.required("buckets", r.buckets);
}
KADRO_RECORD_FIELDS(PanelTemplateRoutes);

} // namespace kadro
