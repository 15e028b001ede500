#pragma once
// How each clip category and subcategory ("bucket") shows up in the session an import builds:
// category order, per-category and per-bucket rows, bucket order, moved tags, custom and removed buckets.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Classification/Subcategory.h"
#include "KadroShared/Models/Settings/CategoryRowSettings.h"
#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

struct CategorySettings {
    using CategoryRows = std::map<ClipCategory, CategoryRowSettings>;
    using BucketRows = std::map<std::string, CategoryRowSettings>;
    // Tags of the clips placed on one track, in order; none for a clip without a subcategory.
    using ClipTags = std::vector<std::optional<std::string>>;

    std::vector<ClipCategory> order = defaultOrder();
    CategoryRows categoryRows;
    BucketRows bucketRows;
    std::map<ClipCategory, std::vector<std::string>> bucketOrder;
    std::map<std::string, std::string> tagHome;
    std::map<std::string, ClipCategory> customBuckets;
    std::set<std::string> removedBuckets;

    bool operator==(const CategorySettings&) const = default;

    // speech, music, sfx, unknown, others.
    static const std::vector<ClipCategory>& defaultOrder();
    static const CategorySettings& factory();
    static const CategorySettings& initial() { return factory(); }

    static std::uint32_t defaultColor(ClipCategory c);
    static ProToolsPaletteCell defaultProToolsColor(ClipCategory c);
    static std::uint32_t earlierDefaultColor(ClipCategory c);

    std::uint32_t color(ClipCategory of) const;
    ProToolsPaletteCell proToolsColor(ClipCategory of) const;
    std::optional<std::string> templateTrack(ClipCategory of) const;

    std::uint32_t color(const ClipTags& ofTrackWithClipTags, ClipCategory in) const;
    ProToolsPaletteCell proToolsColor(const ClipTags& ofTrackWithClipTags, ClipCategory in) const;
    std::optional<std::string> templateTrack(const ClipTags& ofTrackWithClipTags, ClipCategory in) const;

    std::optional<ClipCategory> category(const std::string& routingToTemplateTrack) const;
    std::set<std::string> allTemplateTrackNames() const;
    std::vector<std::string> orderedBucketIDs(ClipCategory of) const;
    std::string bucketName(const std::string& bucketID) const;
    std::vector<Subcategory> subcategories(const std::string& inBucket, ClipCategory of) const;

    // Decode-time colour migration of stored rows.
    static CategoryRows repaintingCategoryRows(const CategoryRows& rows);
    static BucketRows repaintingBucketRows(const BucketRows& rows);

    // The home of a tag (its tagHome entry, else the tag itself) and the category of a bucket id.
    std::string home(const std::string& tag) const;
    std::optional<ClipCategory> categoryOfBucket(const std::string& bucketID) const;

    // Category editing. Each operation returns an edited copy; a row left without any value is removed.
    static std::string defaultTitle(ClipCategory c);
    // `order` without video, others and unknown.
    std::vector<ClipCategory> tableCategories() const;
    std::string name(ClipCategory of) const;
    CategorySettings moving(ClipCategory category, std::int64_t toListIndex) const;
    CategorySettings renaming(ClipCategory category, const std::string& to) const;
    CategorySettings coloring(ClipCategory category, std::uint32_t argb) const;
    CategorySettings settingMonoToStereo(ClipCategory category, bool on) const;
    // Whether left/right mono pairs of `category` become stereo tracks: its own switch; video, others and
    // unknown, which the category table shows no switch for, also whenever any category's switch is on.
    bool mergesMonoPairs(ClipCategory category) const;
    // Whether any category merges its pairs.
    bool mergesAnyMonoPairs() const;
    CategorySettings routing(ClipCategory category, const std::optional<std::string>& toTemplateTrack) const;

    // Subcategory (bucket) editing.
    CategorySettings creatingBucket(const std::string& id, ClipCategory in) const;
    CategorySettings removingBucket(const std::string& id, ClipCategory in) const;
    CategorySettings restoringSubcategory(const std::string& id) const;
    CategorySettings movingBucket(const std::string& id, ClipCategory in, std::int64_t toIndex) const;
    CategorySettings renamingBucket(const std::string& id, const std::string& to) const;
    CategorySettings inheritingBucketColor(const std::string& id) const;
    CategorySettings coloringBucket(const std::string& id, std::uint32_t argb) const;
    CategorySettings settingBucketMonoToStereo(const std::string& id, bool on) const;
    CategorySettings routingBucket(const std::string& id,
                                   const std::optional<std::string>& toTemplateTrack) const;

    // The tag picker's three lists for one bucket.
    struct TagSections {
        struct OwnedTag {
            Subcategory subcategory;
            std::string owner; // display name of the bucket that holds it

            bool operator==(const OwnedTag&) const = default;
        };
        std::vector<Subcategory> here;
        std::vector<Subcategory> general;
        std::vector<OwnedTag> elsewhere;

        bool operator==(const TagSections&) const = default;
    };
    // `homes` is the tag-home table being edited (tag id to bucket id), not necessarily `tagHome`.
    TagSections tagSections(const std::string& forBucket, ClipCategory in,
                            const std::map<std::string, std::string>& homes) const;

    bool bucket(const std::string& id, ClipCategory belongsTo) const;
    std::uint32_t bucketColor(const std::string& id, ClipCategory in) const;
    std::optional<std::string> bucketTemplateTrack(const std::string& id, ClipCategory in) const;
    bool isBucketMonoToStereo(const std::string& id, ClipCategory in) const;
    std::uint32_t color(const std::optional<std::string>& ofClipTag, ClipCategory in) const;

private:
    // A copy with `transform` applied to the row under `key` of `rows` (the empty row when there is none);
    // a row left empty is removed.
    template <class Rows, class Key, class Transform>
    CategorySettings updatingRow(Rows CategorySettings::*rows, const Key& key, Transform transform) const {
        CategorySettings copy = *this;
        auto& table = copy.*rows;
        auto found = table.find(key);
        CategoryRowSettings row = found == table.end() ? CategoryRowSettings{} : found->second;
        transform(row);
        if (row == CategoryRowSettings{})
            table.erase(key);
        else
            table[key] = std::move(row);
        return copy;
    }
    template <class Transform> CategorySettings updatingRow(ClipCategory of, Transform transform) const {
        return updatingRow(&CategorySettings::categoryRows, of, std::move(transform));
    }
    template <class Transform>
    CategorySettings updatingBucketRow(const std::string& id, Transform transform) const {
        return updatingRow(&CategorySettings::bucketRows, id, std::move(transform));
    }
    // Moves `item` to `index` (clamped to the list) of `list`; false when the list lacks it.
    template <class T> static bool moveWithin(std::vector<T>& list, const T& item, std::int64_t index) {
        auto at = std::find(list.begin(), list.end(), item);
        if (at == list.end()) return false;
        list.erase(at);
        list.insert(list.begin() + std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(list.size())),
                    item);
        return true;
    }
    // The name when present and not empty.
    static std::optional<std::string> nonEmpty(const std::optional<std::string>& name) {
        return name && !name->empty() ? name : std::nullopt;
    }
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, CategorySettings>& s);

} // namespace kadro
