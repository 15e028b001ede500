/*
 * Resolves the colour, palette cell and template track of categories and tracks from sparse
 * override rows, and supplies the factory settings. A category lookup takes the category's own row
 * first and then, for colours, a built-in default. A track lookup sends each clip tag through its
 * home bucket to that bucket's row, and falls back to the category when the tags disagree.
 * Decoding and the factory table both pass their rows through the same colour migration, so
 * lookups work on current palette colours.
 */
#include "KadroShared/Models/Settings/CategorySettings.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <algorithm>

namespace kadro {
namespace {

// The built-in look of a category. The earlier colour serves only to recognise stored rows that
// still carry an old default.
struct CategoryDefaults {
    std::uint32_t color;
    ProToolsPaletteCell cell;
    std::uint32_t earlierColor;
};

CategoryDefaults defaultsOf(ClipCategory c) {
    switch (c) {
    case ClipCategory::video:
        return {0xFF2E7D32, {1, 15}, 0xFF2E7D32};
    case ClipCategory::others:
        return {0xFF34495E, {3, 23}, 0xFF34495E};
    case ClipCategory::unknown:
        return {0xFF95A5A6, {3, 23}, 0xFF95A5A6};
    case ClipCategory::sfx:
        return {0xFF2184FC, {1, 21}, 0xFF3498DB};
    case ClipCategory::music:
        return {0xFF2EC60F, {1, 15}, 0xFF2ECC71};
    case ClipCategory::speech:
        return {0xFFBC000D, {1, 8}, 0xFFE74C3C};
    }
    // Reached only by a value outside the enumerators; it gets the same look as unknown.
    return {0xFF95A5A6, {3, 23}, 0xFF95A5A6};
}

// The result points into the map, so it holds only while that entry exists; null means there is no
// row.
const CategoryRowSettings* rowOf(const auto& rows, const auto& key) {
    auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
}

// An empty name counts as no name, so callers fall back just as they do for an absent one.
std::optional<std::string> presentName(const std::optional<std::string>& name) {
    if (name && !name->empty()) return name;
    return std::nullopt;
}

bool sameValue(std::uint32_t a, std::uint32_t b) {
    return a == b;
}
bool sameValue(const ProToolsPaletteCell& a, const ProToolsPaletteCell& b) {
    return a == b;
}
// Two absent names agree, while an absent and a present one differ. Present names are compared by
// canonical equivalence, so composed and decomposed accents match.
bool sameValue(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    return UnicodeText::canonicallyEqual(*a, *b);
}

// One value for a whole track: every tag's value when they all agree, else the category's.
// `fromBucket(row)` gives a bucket row's own value or none.
template <class T, class FromBucket>
T trackValue(const CategorySettings& s, const CategorySettings::ClipTags& tags, ClipCategory c,
             const T& ofCategory, FromBucket fromBucket) {
    // The category's value stands in whenever the tag is missing or empty, its home is empty, the
    // bucket belongs to another category, or the bucket row does not set this value.
    auto valueOf = [&](const std::optional<std::string>& tag) -> T {
        if (!tag || tag->empty()) return ofCategory;
        std::string home = s.home(*tag);
        if (home.empty() || s.categoryOfBucket(home) != c) return ofCategory;
        if (const auto* row = rowOf(s.bucketRows, home))
            if (auto own = fromBucket(*row)) return *own;
        return ofCategory;
    };
    // Must come before front(), which needs at least one tag.
    if (tags.empty()) return ofCategory;
    // With the factory rows, a speech track tagged only "dx-sync-dialogue" takes that bucket's
    // colour. Add a clip tagged "dx-studio-speech" and the colours differ, so the whole track
    // takes the speech colour.
    T common = valueOf(tags.front());
    for (std::size_t i = 1; i < tags.size(); ++i)
        if (!sameValue(valueOf(tags[i]), common)) return ofCategory;
    return common;
}

CategorySettings makeFactory() {
    using Row = CategoryRowSettings;
    CategorySettings s;
    // Fields run in the order name, colour, palette cell, template track, mono-to-stereo. A
    // nullopt leaves the value to the fallback, whereas false is a value of its own.
    s.categoryRows = {
        {ClipCategory::music, Row{std::nullopt, std::nullopt, std::nullopt, "MX temp", true}},
        {ClipCategory::sfx, Row{std::nullopt, 0xFF00B9F8, ProToolsPaletteCell{1, 20}, "Other SFX", true}},
        {ClipCategory::speech, Row{std::nullopt, 0xFFBC1516, std::nullopt, "Other Dx", true}},
    };
    s.bucketRows = {
        {"dx-crowd-walla",
         Row{std::nullopt, 0xFFBC1516, ProToolsPaletteCell{1, 8}, std::nullopt, std::nullopt}},
        {"dx-studio-speech",
         Row{"Studio Speech (ADR + VO)", 0xFFBB471B, ProToolsPaletteCell{1, 10}, "Studio Speech", false}},
        {"dx-sync-dialogue",
         Row{"Sync Dialogue", 0xFFB97C25, ProToolsPaletteCell{1, 11}, "Sync Dialogue", false}},
        {"fx-ambience",
         Row{"Ambience / backgrounds", 0xFF1F43F4, ProToolsPaletteCell{1, 22}, "Ambience", std::nullopt}},
        {"fx-designed",
         Row{std::nullopt, 0xFF077AF5, ProToolsPaletteCell{1, 21}, "Designed FX", std::nullopt}},
        {"fx-foley", Row{std::nullopt, 0xFF077AF5, ProToolsPaletteCell{1, 21}, "Foley", std::nullopt}},
        {"fx-hard-effects",
         Row{std::nullopt, 0xFF1F43F4, ProToolsPaletteCell{1, 22}, "Hard FX", std::nullopt}},
        {"fx-impacts", Row{"Impacts / hits", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    // The table holds first-version palette colours: they are carried over to the current palette
    // here, as decoding carries stored ones over, so a saved and reloaded factory value is unchanged.
    s.categoryRows = CategorySettings::repaintingCategoryRows(s.categoryRows);
    s.bucketRows = CategorySettings::repaintingBucketRows(s.bucketRows);
    return s;
}

} // namespace

const std::vector<ClipCategory>& CategorySettings::defaultOrder() {
    // A local static is built on first use, so it is ready whenever a settings object initialises
    // its order from it. Video is not in the list, so code that must reach all categories has to
    // add it.
    static const std::vector<ClipCategory> order = {ClipCategory::speech, ClipCategory::music,
                                                    ClipCategory::sfx, ClipCategory::unknown,
                                                    ClipCategory::others};
    return order;
}

const CategorySettings& CategorySettings::factory() {
    static const CategorySettings value = makeFactory();
    return value;
}

std::uint32_t CategorySettings::defaultColor(ClipCategory c) {
    return defaultsOf(c).color;
}
ProToolsPaletteCell CategorySettings::defaultProToolsColor(ClipCategory c) {
    return defaultsOf(c).cell;
}
std::uint32_t CategorySettings::earlierDefaultColor(ClipCategory c) {
    return defaultsOf(c).earlierColor;
}

// Tests the field as well as the row, since a row may exist only for its name or template track.
std::uint32_t CategorySettings::color(ClipCategory of) const {
    const auto* row = rowOf(categoryRows, of);
    return row && row->color ? *row->color : defaultColor(of);
}

ProToolsPaletteCell CategorySettings::proToolsColor(ClipCategory of) const {
    const auto* row = rowOf(categoryRows, of);
    return row && row->proToolsColor ? *row->proToolsColor : defaultProToolsColor(of);
}

// Unlike the colours, a template track has no built-in default, so the result can be empty.
std::optional<std::string> CategorySettings::templateTrack(ClipCategory of) const {
    const auto* row = rowOf(categoryRows, of);
    return row ? presentName(row->templateTrack) : std::nullopt;
}

std::uint32_t CategorySettings::color(const ClipTags& tags, ClipCategory in) const {
    return trackValue(*this, tags, in, color(in), [](const CategoryRowSettings& row) { return row.color; });
}

ProToolsPaletteCell CategorySettings::proToolsColor(const ClipTags& tags, ClipCategory in) const {
    return trackValue(*this, tags, in, proToolsColor(in),
                      [](const CategoryRowSettings& row) { return row.proToolsColor; });
}

std::optional<std::string> CategorySettings::templateTrack(const ClipTags& tags, ClipCategory in) const {
    // The outer optional says whether the bucket has a track of its own. Wrapping an absent name
    // would make it an own value of "none" and block the fallback to the category.
    return trackValue(*this, tags, in, templateTrack(in), [](const CategoryRowSettings& row) {
        auto name = presentName(row.templateTrack);
        return name ? std::optional<std::optional<std::string>>(name) : std::nullopt;
    });
}

// Finds the category whose own row routes to this track; bucket rows are not searched. If several
// match, the first in the user's order wins: with speech before music and both routed to "Mix",
// the answer is speech.
std::optional<ClipCategory> CategorySettings::category(const std::string& routingToTemplateTrack) const {
    if (routingToTemplateTrack.empty()) return std::nullopt;
    std::vector<ClipCategory> visit = order;
    // Categories absent from the order are visited last, so a row of theirs can still match.
    for (ClipCategory c : allCases<ClipCategory>())
        if (std::find(order.begin(), order.end(), c) == order.end()) visit.push_back(c);
    for (ClipCategory c : visit) {
        const auto* row = rowOf(categoryRows, c);
        if (row && row->templateTrack && !row->templateTrack->empty() &&
            UnicodeText::canonicallyEqual(*row->templateTrack, routingToTemplateTrack))
            return c;
    }
    return std::nullopt;
}

// Collects from category and bucket rows alike. The set compares bytes, so two canonically equal
// spellings of one name both stay in it.
std::set<std::string> CategorySettings::allTemplateTrackNames() const {
    std::set<std::string> names;
    auto add = [&](const CategoryRowSettings& row) {
        if (auto name = presentName(row.templateTrack)) names.insert(*name);
    };
    for (const auto& [c, row] : categoryRows)
        add(row);
    for (const auto& [b, row] : bucketRows)
        add(row);
    return names;
}

// Lists the catalogue's buckets that were not removed, then the custom ones sorted by id, and lets
// the saved order pull its entries to the front.
std::vector<std::string> CategorySettings::orderedBucketIDs(ClipCategory of) const {
    std::vector<std::string> natural;
    for (const auto& entry : SubcategoryCatalog::subcategories(of))
        if (!removedBuckets.contains(entry.id)) natural.push_back(entry.id);
    std::vector<std::string> custom;
    for (const auto& [id, c] : customBuckets)
        if (c == of) custom.push_back(id);
    std::sort(custom.begin(), custom.end(),
              [](const std::string& a, const std::string& b) { return UnicodeText::canonicallyLess(a, b); });
    natural.insert(natural.end(), custom.begin(), custom.end());

    std::vector<std::string> result;
    if (auto saved = bucketOrder.find(of); saved != bucketOrder.end()) {
        // Each id found is erased from the natural list, so it appears once even if saved twice,
        // and unknown ids are skipped. Natural a, b, c with saved c, x, c gives c, then a, b.
        for (const auto& id : saved->second) {
            auto it = std::find(natural.begin(), natural.end(), id);
            if (it == natural.end()) continue;
            result.push_back(*it);
            natural.erase(it);
        }
    }
    // Buckets the saved order does not mention follow at the end, so none gets lost.
    result.insert(result.end(), natural.begin(), natural.end());
    return result;
}

// Tries the row's name, then the catalogue's. A custom bucket has no catalogue name, so it borrows
// that of its subcategory when it holds exactly one.
std::string CategorySettings::bucketName(const std::string& bucketID) const {
    if (const auto* row = rowOf(bucketRows, bucketID); row && row->name) return *row->name;
    if (auto entry = SubcategoryCatalog::subcategory(bucketID)) return entry->name;
    if (auto custom = customBuckets.find(bucketID); custom != customBuckets.end()) {
        auto inside = subcategories(bucketID, custom->second);
        if (inside.size() == 1) return inside.front().name;
    }
    return "New subcategory";
}

// Goes by each tag's present home rather than its own id, so moved tags count for the bucket they
// were moved to.
std::vector<Subcategory> CategorySettings::subcategories(const std::string& inBucket, ClipCategory of) const {
    std::vector<Subcategory> out;
    for (auto& entry : SubcategoryCatalog::subcategories(of))
        if (home(entry.id) == inBucket) out.push_back(std::move(entry));
    return out;
}

// A tag without an entry is its own bucket. An entry holding an empty string means the tag belongs
// to no bucket, which is how removing a bucket leaves its tags.
std::string CategorySettings::home(const std::string& tag) const {
    auto it = tagHome.find(tag);
    return it == tagHome.end() ? tag : it->second;
}

// Does not consult the removed buckets: a removed catalogue id still reports its category.
std::optional<ClipCategory> CategorySettings::categoryOfBucket(const std::string& bucketID) const {
    if (auto entry = SubcategoryCatalog::subcategory(bucketID)) return entry->category;
    if (auto custom = customBuckets.find(bucketID); custom != customBuckets.end()) return custom->second;
    return std::nullopt;
}

// Moves stored colours to the current palette and drops those that merely repeat a default, so
// such rows follow the default again.
CategorySettings::CategoryRows CategorySettings::repaintingCategoryRows(const CategoryRows& rows) {
    CategoryRows out;
    for (const auto& [c, row] : rows) {
        if (!row.color) {
            out.emplace(c, row);
            continue;
        }
        CategoryRowSettings repainted = row;
        std::uint32_t translated = ProToolsPalette::translated(*row.color);
        // A stored sfx colour of 0xFF3498DB equals the earlier default and is cleared, after which
        // lookups yield 0xFF2184FC.
        if (*row.color == earlierDefaultColor(c) || translated == defaultColor(c))
            repainted.color.reset();
        else
            repainted.color = translated;
        // A row that held nothing but the cleared colour is left out, since an empty row overrides
        // nothing.
        bool emptied =
            !repainted.color && !row.name && !row.proToolsColor && !row.templateTrack && !row.isMonoToStereo;
        if (!emptied) out.emplace(c, std::move(repainted));
    }
    return out;
}

// Only translates, never clears: a bucket without a colour takes its category's, which may itself
// be overridden, so dropping a colour could change what is shown.
CategorySettings::BucketRows CategorySettings::repaintingBucketRows(const BucketRows& rows) {
    BucketRows out = rows;
    for (auto& [id, row] : out)
        if (row.color) row.color = ProToolsPalette::translated(*row.color);
    return out;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, CategorySettings>& s) {
    f.defaulted("order", s.order);
    f.defaulted("categoryRows", s.categoryRows);
    f.defaulted("bucketRows", s.bucketRows);
    f.defaulted("bucketOrder", s.bucketOrder);
    f.defaulted("tagHome", s.tagHome);
    f.defaulted("customBuckets", s.customBuckets);
    f.defaulted("removedBuckets", s.removedBuckets);
    // Must follow the reads above, which fill the rows it migrates. When encoding, this block is
    // not compiled and the rows are written as they stand.
    if constexpr (Fields::decoding) {
        s.categoryRows = CategorySettings::repaintingCategoryRows(s.categoryRows);
        s.bucketRows = CategorySettings::repaintingBucketRows(s.bucketRows);
    }
}
KADRO_RECORD_FIELDS(CategorySettings);

} // namespace kadro
