#pragma once
// Renames a track, and when Pro Tools refuses the wanted name, tries once more under the next free
// numbered variant of it. Keeps the set of taken names up to date.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include <asio/awaitable.hpp>

#include <set>
#include <string>

namespace kadro {

// The name the track bears afterwards; throws the second refusal. `taken` must outlive the call.
asio::awaitable<std::string> renameTrack(ProToolsSessionControlling& session, std::string current,
                                         std::string to, std::set<std::string>& taken);

} // namespace kadro
