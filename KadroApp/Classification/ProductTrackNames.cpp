/*
 * Builds a table from normalised names to the category and subcategory they stand for, filled once
 * from the settings, and reads track names back through it. Names go through the same
 * normalisation when stored and when looked up, so numbering, side and layout endings do not
 * matter. Entries that clash lose the part they disagree on.
 */
#include "KadroApp/Classification/ProductTrackNames.h"

#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <array>

namespace kadro {
namespace {

constexpr std::array<ClipCategory, 3> kNamedCategories{ClipCategory::speech, ClipCategory::music,
                                                       ClipCategory::sfx};

// Lower case, without a made side ("_L"), a layout ending ("(Stereo)") or a number ("2", "(2)").
std::string key(std::string_view name) {
    static const RegularExpression layout(R"(\s*\((Stereo|Mono)\)$)", RegularExpression::caseInsensitive);
    static const RegularExpression number(R"(\s+(\d+|\(\d+\))$)");
    std::string base(name);
    // The side goes first, then the layout, then the number, because each pattern matches only at
    // the end. "Sync Dialogue 2_L" becomes "Sync Dialogue 2" and then "sync dialogue"; with the
    // number tried first, the "_L" would hide it.
    if (auto side = StereoSuffix::ofCreated(base)) base.resize(base.size() - side->suffix.size());
    base = number.replacingAll(layout.replacingAll(base, ""), "");
    return UnicodeText::lowerCased(UnicodeText::trimmed(base));
}

} // namespace

ProductTrackNames::ProductTrackNames(const CategorySettings& settings) {
    for (auto c : kNamedCategories) {
        // The default titles ("DX", "MX", "FX") are an editor's names as well: the keywords read those.
        // The lanes this system numbers by category ("SFX 2", "Speech 1" once re-cased) are ours.
        if (settings.name(c) != CategorySettings::defaultTitle(c)) add(settings.name(c), c, "");
        add(std::string(enumText(c)), c, "");
        add(settings.templateTrack(c), c, "");
        for (const auto& id : settings.orderedBucketIDs(c)) {
            // A bucket the catalogue does not know still tells the category, so it is stored with
            // an empty subcategory.
            const std::string subcategory = SubcategoryCatalog::subcategory(id) ? id : "";
            add(settings.bucketName(id), c, subcategory);
            const auto track = settings.bucketTemplateTrack(id, c);
            if (track != settings.templateTrack(c)) add(track, c, subcategory);
        }
    }
}

void ProductTrackNames::add(const std::optional<std::string>& name, ClipCategory category,
                            const std::string& subcategoryID) {
    if (!name) return;
    const auto k = key(*name);
    if (k.empty()) return;
    // The first use of a key is stored as given. An entry already emptied by a clash stays empty,
    // so a third use cannot revive it.
    auto [at, inserted] = byName_.try_emplace(k, NameRecognition{category, subcategoryID, 1.0});
    if (inserted || !at->second) return;
    // A name used by two categories, say music and sfx, says nothing and is emptied. Two
    // subcategories of one category still agree on the category, so only the subcategory is
    // cleared; a category's own name, stored first with none, likewise keeps none.
    if (at->second->category != category)
        at->second.reset();
    else if (at->second->subcategoryID != subcategoryID)
        at->second->subcategoryID.clear();
}

std::optional<NameRecognition> ProductTrackNames::recognition(std::string_view trackName) const {
    auto at = byName_.find(key(trackName));
    if (at == byName_.end()) return std::nullopt;
    // The stored value is itself optional, so a shared name gives the same nullopt as an unknown
    // one.
    return at->second;
}

std::optional<std::string> ProductTrackNames::subcategoryOf(const Track& track) const {
    const auto named = recognition(track.name);
    if (!named || named->subcategoryID.empty() || named->category != track.category) return std::nullopt;
    return named->subcategoryID;
}

} // namespace kadro
