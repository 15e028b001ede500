#pragma once
#include <cstdint>

namespace norvi::protools {

// What the session event stream reports; `proToolsQuit` comes only from the session watcher.
enum class ProToolsSessionEvent : std::uint8_t { opened, created, closed, proToolsQuit, subscribed };

} // namespace norvi::protools
