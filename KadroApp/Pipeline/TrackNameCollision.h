#pragma once
// Which incoming track names collide with the session's, and the " (imported)" names they arrive under.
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
    // Collisions among the incoming names alone do not count.
    static std::map<std::size_t, std::string> renames(const std::vector<std::string>& incoming,
                                                      const std::set<std::string>& sessionNames);
};

} // namespace kadro
