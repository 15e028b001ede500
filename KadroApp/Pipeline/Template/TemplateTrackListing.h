#pragma once
// Where the session-data step gets the tracks a template offers for matching.
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <asio/awaitable.hpp>

#include <vector>

namespace kadro {

class TemplateTrackListing {
public:
    virtual ~TemplateTrackListing() = default;
    // The offered tracks, in session order; throws what the session read throws.
    virtual asio::awaitable<std::vector<TemplateTrack>> readTracks() = 0;
};

} // namespace kadro
