#pragma once
// How each clip category and subcategory ("bucket") shows up in the session an import builds:
// category order, per-category and per-bucket rows, bucket order, moved tags, custom and removed buckets.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Classification/Subcategory.h"
#include "KadroShared/Models/Settings/CategoryRowSettings.h"
#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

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
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, CategorySettings>& s);

} // namespace kadro
