#include "KadroApp/Pipeline/MultiAAF/MultiAAFMergedNames.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace kadro {
namespace {

// A name without its stereo suffix, and that suffix as written (empty when it has none).
std::pair<std::string, std::string> splitStereoSuffix(const std::string& name) {
    const auto side = StereoSuffix::of(name);
    if (!side || side->base.empty()) return {name, ""};
    return {std::string(side->base), std::string(side->suffix)};
}

// "Dialog 3" and "Dialog" are both of the family "Dialog".
std::string familyOf(const std::string& base) {
    const auto space = base.rfind(' ');
    if (space == std::string::npos || space == 0 || space + 1 == base.size()) return base;
    if (!std::all_of(base.begin() + static_cast<std::ptrdiff_t>(space) + 1, base.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return base;
    auto end = space;
    while (end > 0 && base[end - 1] == ' ')
        --end;
    return end == 0 ? base : base.substr(0, end);
}

// One name space of a merge: the bases the tracks ask for, by entry. A family more than one entry asks
// for, or one of whose names a fixed name holds, is numbered anew from 1 in track order; the names of
// any other family stay as they are.
class EntryNumbering {
public:
    EntryNumbering(const std::vector<std::optional<std::string>>& bases,
                   const std::vector<std::size_t>& entries, const std::set<std::string>& fixed)
        : taken_(fixed) {
        std::map<std::string, std::set<std::size_t>> askedBy;
        std::set<std::string> clashing;
        for (std::size_t i = 0; i < bases.size(); ++i) {
            if (!bases[i]) continue;
            const auto family = UnicodeText::lowerCased(familyOf(*bases[i]));
            askedBy[family].insert(entries[i]);
            if (fixed.contains(UnicodeText::lowerCased(*bases[i]))) clashing.insert(family);
        }
        for (const auto& [family, by] : askedBy)
            if (by.size() > 1 || clashing.contains(family)) renumbered_.insert(family);
        for (const auto& base : bases)
            if (base && !renumbered(*base)) taken_.insert(UnicodeText::lowerCased(*base));
    }

    std::string resolve(std::size_t entry, const std::string& base) {
        if (!renumbered(base)) return base;
        auto [at, fresh] = given_.try_emplace({entry, UnicodeText::lowerCased(base)});
        if (!fresh) return at->second;
        at->second = TrackNameDedupe::firstFree(
            TrackNameDedupe::counting(familyOf(base), 1),
            [&](const std::string& c) { return !taken_.contains(UnicodeText::lowerCased(c)); });
        taken_.insert(UnicodeText::lowerCased(at->second));
        return at->second;
    }

private:
    bool renumbered(const std::string& base) const {
        return renumbered_.contains(UnicodeText::lowerCased(familyOf(base)));
    }

    std::set<std::string> renumbered_, taken_;
    std::map<std::pair<std::size_t, std::string>, std::string> given_;
};

} // namespace

std::vector<MultiAAFMergedNames::Names> MultiAAFMergedNames::assign(const std::vector<Source>& tracks) {
    std::vector<std::size_t> entries;
    std::vector<std::optional<std::string>> proToolsBases;
    for (const auto& t : tracks) {
        entries.push_back(t.entry);
        proToolsBases.push_back(splitStereoSuffix(t.proToolsName).first);
    }
    EntryNumbering proTools(proToolsBases, entries, {});
    std::vector<Names> out;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto [base, suffix] = splitStereoSuffix(tracks[i].proToolsName);
        out.push_back({proTools.resolve(tracks[i].entry, base) + suffix, {}});
    }

    // Display names: a track shown under its Pro Tools name holds its final name; the others share
    // the rest of the name space.
    std::set<std::string> fixed;
    std::vector<std::optional<std::string>> displayBases;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const bool same = tracks[i].name == tracks[i].proToolsName;
        if (same) fixed.insert(UnicodeText::lowerCased(splitStereoSuffix(out[i].proToolsName).first));
        displayBases.push_back(same ? std::nullopt : std::optional(splitStereoSuffix(tracks[i].name).first));
    }
    EntryNumbering display(displayBases, entries, fixed);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!displayBases[i]) {
            out[i].name = out[i].proToolsName;
            continue;
        }
        out[i].name =
            display.resolve(tracks[i].entry, *displayBases[i]) + splitStereoSuffix(tracks[i].name).second;
    }
    return out;
}

} // namespace kadro
