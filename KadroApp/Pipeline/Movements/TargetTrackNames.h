#pragma once
// Free names for the tracks a job renames: the wanted name when nobody holds it, else the first free
// numbered variant; the two halves of a split stereo pair ("_L", "_R") always share one base name.
#include <map>
#include <set>
#include <string>

namespace kadro {

struct TargetTrackNames {
    // Names compare without regard to case. A reserved name blocks only other names than the wanted
    // one's base and its two halves. `chosen` remembers the base picked for each pair.
    static std::string freeName(const std::string& wanted, const std::set<std::string>& taken,
                                const std::set<std::string>& reserved,
                                std::map<std::string, std::string>& chosen);
};

} // namespace kadro
