#pragma once
// The names tracks take when the user gives them another category before an import. A name the job
// gave in the old category's form ("Sync Dialogue 2", "SPEECH 1_L") takes the new category's: the name
// of a subcategory of the new category its clips carry, else the category's lane word ("SFX 1"). Every
// family of names such a change touches (the one the track left, the one it joined) is numbered again
// from 1 in track order, unique against the other tracks' names in any letter case, the two sides of a
// pair sharing a number. Names the job did not make (the AAF's own, the user's new tracks) stand.
// Pure computation on values.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class CategoryChangeNames {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    // `after` holds the tracks of `before` (by id) with their new categories, in their new order; it is
    // answered with the names changed.
    static std::vector<Track> renamed(const std::vector<Track>& before, std::vector<Track> after,
                                      const ClipTable& clips, const CategorySettings& settings);

    // The family of a name in `category`'s form: the lane word or a subcategory's display name as the
    // settings give it, letter case aside; none for any other name.
    static std::optional<std::string> familyIn(ClipCategory category, const std::string& name,
                                               const CategorySettings& settings);

private:
    static std::string newFamily(const Track& track, const ClipTable& clips,
                                 const CategorySettings& settings);
};

} // namespace kadro
