#pragma once
#include <cstdint>

namespace norvi::protools {

// What the session event stream reports; `proToolsQuit` comes only from the session watcher.
enum class ProToolsSessionEvent : std::uint8_t { opened, created, closed, proToolsQuit, subscribed };

// The case's name, as log lines give it.
inline const char* caseName(ProToolsSessionEvent event) {
    switch (event) {
    case ProToolsSessionEvent::opened:
        return "opened";
    case ProToolsSessionEvent::created:
        return "created";
    case ProToolsSessionEvent::closed:
        return "closed";
    case ProToolsSessionEvent::proToolsQuit:
        return "proToolsQuit";
    case ProToolsSessionEvent::subscribed:
        return "subscribed";
    }
    return "unknown";
}

} // namespace norvi::protools
