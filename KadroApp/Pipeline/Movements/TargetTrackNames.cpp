/*
 * Splits a stereo suffix off the wanted name, finds a base that is free and puts the suffix back.
 * Calls for the two halves of a pair must share `chosen`, because the second half takes its base
 * from there.
 */
#include "KadroApp/Pipeline/Movements/TargetTrackNames.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

namespace kadro {

std::string TargetTrackNames::freeName(const std::string& wanted, const std::set<std::string>& taken,
                                       const std::set<std::string>& reserved,
                                       std::map<std::string, std::string>& chosen) {
    const auto side = StereoSuffix::ofCreated(wanted);
    const std::string suffix(side ? side->suffix : std::string_view{});
    const std::string base = wanted.substr(0, wanted.size() - suffix.size());
    // The second half skips the checks below, since the first half's pick was tested for both
    // sides.
    if (!suffix.empty())
        if (auto it = chosen.find(base); it != chosen.end()) return it->second + suffix;

    std::set<std::string> held;
    for (const auto& n : taken)
        held.insert(UnicodeText::lowerCased(n));
    for (const auto& n : reserved)
        if (n != base && n != base + "_L" && n != base + "_R") held.insert(UnicodeText::lowerCased(n));
    // With "gtr_r" held, "Gtr" is refused as the base for "Gtr_L", though it would pass for an
    // unpaired "Gtr".
    auto isFree = [&](const std::string& candidate) {
        const auto lower = UnicodeText::lowerCased(candidate);
        return !held.contains(lower) &&
               (suffix.empty() || (!held.contains(lower + "_l") && !held.contains(lower + "_r")));
    };

    const std::string pick =
        isFree(base) ? base : TrackNameDedupe::firstFree(TrackNameDedupe::candidates(base), isFree);
    // Keyed by the wanted base, not the pick, because that is what the other half looks up.
    if (!suffix.empty()) chosen[base] = pick;
    return pick + suffix;
}

} // namespace kadro
