#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>
#include <vector>

namespace norvi::protools {

// SubscribeToEvents.
struct BodySubscribeToEvents {
    // One event to subscribe to; `event_data_json` travels as a string holding JSON text.
    struct Subscription {
        std::string event_id;
        std::string event_data_json;

        static constexpr std::tuple keys{BodyKey{"event_id", &Subscription::event_id},
                                         BodyKey{"event_data_json", &Subscription::event_data_json}};
    };

    // Session opened, created and closed, each without event data.
    static const std::vector<Subscription>& sessionLifecycle();

    std::vector<Subscription> events;

    static constexpr std::tuple keys{BodyKey{"events", &BodySubscribeToEvents::events}};
};

inline const std::vector<BodySubscribeToEvents::Subscription>& BodySubscribeToEvents::sessionLifecycle() {
    static const std::vector<Subscription> list{
        {"EId_SessionOpened", "{}"},
        {"EId_SessionCreated", "{}"},
        {"EId_SessionClosed", "{}"},
    };
    return list;
}

} // namespace norvi::protools
