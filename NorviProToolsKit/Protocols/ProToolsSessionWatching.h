#pragma once
#include "NorviProToolsKit/Models/ProToolsSessionEvent.h"

#include "KadroShared/Core/Async/AsyncQueue.h"

namespace norvi::protools {

// One steady stream of session events for a single consumer, across Pro Tools launches and quits.
class ProToolsSessionWatching {
public:
    virtual ~ProToolsSessionWatching() = default;

    // The same stream on every call; it ends when the watcher goes.
    virtual kadro::AsyncQueue<ProToolsSessionEvent>& events() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace norvi::protools
