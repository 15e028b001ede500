#pragma once
// How many clips each track of the session holds, from its session-info text: the clip rows of the
// track's first channel, fades left out, so a stereo clip counts once.
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace kadro {

class ProToolsSessionControlling;

class SessionClipCounts {
public:
    using Counts = std::map<std::string, std::size_t>;

    // Track name -> clips; a track without clip rows is listed with 0.
    static Counts of(const norvi::protools::ProToolsSessionText& text);
    // The session's counts now; none when its text cannot be read.
    static asio::awaitable<std::optional<Counts>> read(ProToolsSessionControlling& session);
};

} // namespace kadro
