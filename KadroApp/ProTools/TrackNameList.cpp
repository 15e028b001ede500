/*
 * Writes track names as one bracketed log line and thins a list to its distinct names.
 */
#include "KadroApp/ProTools/TrackNameList.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

std::string TrackNameList::quoted(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += Log::quoted(names[i]);
    }
    return out + "]";
}

// Names compare by exact spelling, so {"A", "", "a", "A"} gives {"A", "a"}.
std::vector<std::string> TrackNameList::distinct(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& name : names)
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

} // namespace kadro
