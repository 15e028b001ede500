#pragma once
#include "NorviProToolsKit/Models/ProToolsSessionEvent.h"

#include "KadroShared/Core/Async/AsyncQueue.h"

namespace norvi::protools {

// One steady stream of session events for a single consumer, across Pro Tools launches and quits.
class ProToolsSessionWatching {
public:
    virtual ~ProToolsSessionWatching() = default;

    // The same stream on every call while its consumer reads it; it ends when the watcher goes. A
    // consumer that stops (cancelled while waiting) ends it, and the calls after that give a new one.
    virtual kadro::AsyncQueue<ProToolsSessionEvent>& events() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace norvi::protools
