#pragma once
#include "NorviQuillonKit/Quillon/PanelDragClip.h"
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillon {

// What every view of one panel instance can read; its closures are called on the main thread.
struct PanelContext {
    std::uint32_t instanceID = 0;
    // Sends one line to the host's log.
    std::function<void(const std::string&)> log;
    // The host's drag payload for a clip, or none when refused.
    std::function<std::optional<std::string>(const PanelDragClip&)> makeDragPayload;
    std::shared_ptr<PanelTaskHandler> taskHandler;

    // Outside any panel: instance 0, a log that drops its lines, no payloads, no handler.
    static const PanelContext& unavailable();
};

} // namespace quillon
