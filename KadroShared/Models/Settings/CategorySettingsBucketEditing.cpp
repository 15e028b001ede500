// Subcategory (bucket) editing of CategorySettings, the tag picker's sections and the bucket queries.
#include "KadroShared/Models/Settings/CategorySettings.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <algorithm>

namespace kadro {
namespace {

// Returns null for a missing row; otherwise a pointer into the map, good only while the entry
// exists.
const CategoryRowSettings* rowIn(const CategorySettings::BucketRows& rows, const std::string& id) {
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

const CategoryRowSettings* rowIn(const CategorySettings::CategoryRows& rows, ClipCategory c) {
    auto it = rows.find(c);
    return it == rows.end() ? nullptr : &it->second;
}

// Accepts a null row, so a lookup result can be passed straight in; an empty track name counts as
// none.
std::optional<std::string> presentTrack(const CategoryRowSettings* row) {
    if (row && row->templateTrack && !row->templateTrack->empty()) return row->templateTrack;
    return std::nullopt;
}

} // namespace

CategorySettings CategorySettings::creatingBucket(const std::string& id, ClipCategory in) const {
    CategorySettings copy = *this;
    // Taken before the new id is registered, so the list does not contain it yet.
    std::vector<std::string> shown = orderedBucketIDs(in);
    shown.insert(shown.begin(), id);
    copy.customBuckets[id] = in;
    // Stores the complete list, because a bucket missing from the saved order would be shown after
    // the saved ones: a, b becomes id, a, b.
    copy.bucketOrder[in] = std::move(shown);
    return copy;
}

CategorySettings CategorySettings::removingBucket(const std::string& id, ClipCategory in) const {
    CategorySettings copy = *this;
    // Tags living in the bucket get an empty home, so their clips fall back to the category's
    // values. This includes a catalogue bucket's own tag, which is at home there without an entry.
    for (const auto& entry : SubcategoryCatalog::subcategories(in))
        if (home(entry.id) == id) copy.tagHome[entry.id] = "";
    // A catalogue bucket must be marked as removed, or it would be listed again; a custom one
    // disappears with its entry below.
    if (!customBuckets.contains(id)) copy.removedBuckets.insert(id);
    copy.customBuckets.erase(id);
    copy.bucketRows.erase(id);
    if (auto stored = copy.bucketOrder.find(in); stored != copy.bucketOrder.end())
        std::erase(stored->second, id);
    return copy;
}

CategorySettings CategorySettings::restoringSubcategory(const std::string& id) const {
    CategorySettings copy = *this;
    // Without its entry the tag is at home in its own bucket again, wherever it had been moved.
    // The row and the saved position erased by a removal do not come back.
    copy.tagHome.erase(id);
    copy.removedBuckets.erase(id);
    return copy;
}

CategorySettings CategorySettings::movingBucket(const std::string& id, ClipCategory in,
                                                std::int64_t toIndex) const {
    auto shown = orderedBucketIDs(in);
    // The index counts after the item is taken out: moving a to 1 in a, b, c gives b, a, c.
    // Indexes out of range are clamped, and an unknown id changes nothing.
    if (!moveWithin(shown, id, toIndex)) return *this;
    CategorySettings copy = *this;
    copy.bucketOrder[in] = std::move(shown);
    return copy;
}

CategorySettings CategorySettings::renamingBucket(const std::string& id, const std::string& to) const {
    std::string name(UnicodeText::trimmed(to));
    auto entry = SubcategoryCatalog::subcategory(id);
    // Typing the catalogue name, or only blanks, clears the override instead of storing it, so the
    // row may vanish if nothing else is set.
    bool isDefault = name.empty() || (entry && entry->name == name);
    return updatingBucketRow(id, [&](CategoryRowSettings& row) {
        row.name = isDefault ? std::nullopt : std::optional<std::string>(name);
    });
}

CategorySettings CategorySettings::inheritingBucketColor(const std::string& id) const {
    return updatingBucketRow(id, [](CategoryRowSettings& row) {
        // Both colour fields go together, as they are set together; clearing just one would leave
        // the bucket half overridden.
        row.color.reset();
        row.proToolsColor.reset();
    });
}

CategorySettings CategorySettings::coloringBucket(const std::string& id, std::uint32_t argb) const {
    return updatingBucketRow(id, [&](CategoryRowSettings& row) {
        row.color = argb;
        row.proToolsColor = ProToolsPalette::cellFor(argb);
    });
}

CategorySettings CategorySettings::settingBucketMonoToStereo(const std::string& id, bool on) const {
    // Stores false as a value rather than clearing the field, so a bucket can stay off while its
    // category is on.
    return updatingBucketRow(id, [&](CategoryRowSettings& row) { row.isMonoToStereo = on; });
}

CategorySettings CategorySettings::routingBucket(const std::string& id,
                                                 const std::optional<std::string>& toTemplateTrack) const {
    // No track or an empty one clears the routing, and the category's track applies again.
    return updatingBucketRow(
        id, [&](CategoryRowSettings& row) { row.templateTrack = nonEmpty(toTemplateTrack); });
}

CategorySettings::TagSections
CategorySettings::tagSections(const std::string& forBucket, ClipCategory in,
                              const std::map<std::string, std::string>& homes) const {
    TagSections sections;
    for (auto& entry : SubcategoryCatalog::subcategories(in)) {
        auto listed = homes.find(entry.id);
        // Has to be a copy: the entry is moved from below, before its owner's name is looked up
        // with this id.
        const std::string where = listed == homes.end() ? entry.id : listed->second;
        // Tested before the empty home, so asking for an empty bucket id lists the homeless tags
        // here rather than as general. Owner names come from these settings' own tag homes, not
        // from the table passed in.
        if (where == forBucket)
            sections.here.push_back(std::move(entry));
        else if (where.empty())
            sections.general.push_back(std::move(entry));
        else
            sections.elsewhere.push_back({std::move(entry), bucketName(where)});
    }
    return sections;
}

bool CategorySettings::bucket(const std::string& id, ClipCategory belongsTo) const {
    // An unknown id has no category and compares unequal to any, so the answer is false.
    return categoryOfBucket(id) == belongsTo;
}

// Does not check that the bucket belongs to the category; a caller unsure of that has to test it
// first.
std::uint32_t CategorySettings::bucketColor(const std::string& id, ClipCategory in) const {
    if (const auto* row = rowIn(bucketRows, id); row && row->color) return *row->color;
    return color(in);
}

std::optional<std::string> CategorySettings::bucketTemplateTrack(const std::string& id,
                                                                 ClipCategory in) const {
    if (auto own = presentTrack(rowIn(bucketRows, id))) return own;
    return presentTrack(rowIn(categoryRows, in));
}

// With the factory rows, "dx-sync-dialogue" is off by its own false although speech is on, while
// "dx-crowd-walla" sets nothing and follows speech.
bool CategorySettings::isBucketMonoToStereo(const std::string& id, ClipCategory in) const {
    if (const auto* row = rowIn(bucketRows, id); row && row->isMonoToStereo) return *row->isMonoToStereo;
    if (const auto* row = rowIn(categoryRows, in); row && row->isMonoToStereo) return *row->isMonoToStereo;
    return false;
}

std::uint32_t CategorySettings::color(const std::optional<std::string>& ofClipTag, ClipCategory in) const {
    if (!ofClipTag || ofClipTag->empty()) return color(in);
    std::string where = home(*ofClipTag);
    // An empty home means no bucket, and a bucket of another category must not lend its colour, so
    // both cases end at the category's colour.
    if (!where.empty() && bucket(where, in)) return bucketColor(where, in);
    return color(in);
}

} // namespace kadro
