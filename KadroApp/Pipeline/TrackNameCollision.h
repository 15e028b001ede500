#pragma once
// Which incoming track names collide with the session's, and the names they arrive under: " (imported)"
// beside the user's tracks, the next numbered name beside a template's.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class TrackNameCollision {
public:
    // Lower-cased and trimmed, without a trailing "(stereo)" or "(mono)" in any case.
    static std::string key(std::string_view name);

    // Position in `incoming` -> new name, for the incoming names whose key is a session name's key.
    // Collisions among the incoming names alone do not count. A name that meets only a template's track
    // (`templateNames`, session names as they stand) is numbered by the unique-name rule instead.
    static std::map<std::size_t, std::string> renames(const std::vector<std::string>& incoming,
                                                      const std::set<std::string>& sessionNames,
                                                      const std::set<std::string>& templateNames = {});
};

} // namespace kadro
