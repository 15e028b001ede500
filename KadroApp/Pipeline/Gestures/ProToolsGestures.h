#pragma once
// The editor's gestures of the multi-AAF steps: where each track's clips lie in the session text, and
// moving sample ranges from one track to another by cut and paste (through ClipTransfer).
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <map>
#include <string>
#include <vector>

namespace kadro::ProToolsGestures {

using ClipRanges = std::map<std::string, std::vector<SampleRange>>;

// Track name -> one range per row (fades included) in text order; every track is a key, tracks of one
// name share theirs.
ClipRanges clipRanges(const norvi::protools::ProToolsSessionText& text);

// Moves the ranges in order, pausing 50/50/200 ms after selections and cut, 200 ms after the paste. A
// failure is passed on only once the failed range is back on its source (a ClipTransferError when its
// clips are lost or cannot be confirmed); ranges before it stay moved, those after it are not touched.
asio::awaitable<void> moveRanges(std::vector<SampleRange> ranges, std::string source, std::string destination,
                                 ProToolsSessionControlling& session);

} // namespace kadro::ProToolsGestures
