#pragma once
// The edit selection's links (clips with tracks, timeline with edit), turned on through the user
// interface before a step that relies on them; the links turned on are logged.
#include "KadroApp/ProTools/ProToolsUIAutomating.h"

#include <asio/awaitable.hpp>

namespace kadro {

struct EditSelectionLinks {
    // A failure is logged and leaves the links as they are; a stop ends the step.
    static asio::awaitable<void> turnOn(ProToolsUIAutomating& ui);
};

} // namespace kadro
