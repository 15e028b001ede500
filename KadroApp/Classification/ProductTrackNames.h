#pragma once
// The names this system gives the tracks it makes, read back: a subcategory's name from the settings,
// a category's own (renamed) name, or their template tracks, numbered or not, either side of a made pair
// ("Sync Dialogue 2_L"). Such a name says which category the track holds.
#include "KadroShared/Models/Classification/NameRecognition.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kadro {

class ProductTrackNames {
public:
    explicit ProductTrackNames(const CategorySettings& settings);

    // The category (and the catalogue subcategory) a name of ours stands for; none for any other name
    // and for a name two categories share.
    std::optional<NameRecognition> recognition(std::string_view trackName) const;
    // The catalogue subcategory that the track's name is ours for, when it lies in the track's category.
    std::optional<std::string> subcategoryOf(const Track& track) const;

private:
    void add(const std::optional<std::string>& name, ClipCategory category, const std::string& subcategoryID);

    std::unordered_map<std::string, std::optional<NameRecognition>> byName_; // lower-cased; none: shared
};

} // namespace kadro
