/*
 * Fetches the session's tracks, stores the visible ones in list_ and returns the same list.
 */
#include "KadroApp/Pipeline/Template/LiveTemplateTrackList.h"

namespace kadro {

asio::awaitable<std::vector<TemplateTrack>> LiveTemplateTrackList::readTracks() {
    auto tracks = TemplateTrackList::visibleTracks(co_await session_.trackList());
    list_.store(tracks);
    co_return tracks;
}

} // namespace kadro
