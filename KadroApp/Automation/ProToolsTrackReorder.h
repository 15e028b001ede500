#pragma once
// Track scrolls and moves through the track name menu: their timing, and the dialog that keeps them
// from starting.
#include "KadroApp/Automation/AXNode.h"
#include "KadroShared/Core/Async/Clock.h"

#include <optional>

namespace kadro {

struct ProToolsTrackReorder {
    ProToolsTrackReorder() = delete;

    struct Timing {
        Duration keyPause = std::chrono::milliseconds(80);
        Duration scrollKeyGap = std::chrono::milliseconds(60);
        Duration pollInterval = std::chrono::milliseconds(40);
        Duration walkInterval = std::chrono::milliseconds(80);
        Duration controlSearch = std::chrono::milliseconds(800);
        Duration controlSettle = std::chrono::milliseconds(1040);
        Duration menuAppear = std::chrono::milliseconds(2500);
        Duration submenuAppear = std::chrono::milliseconds(2000);
        Duration menuClose = std::chrono::milliseconds(1040);
        Duration escapePause = std::chrono::milliseconds(200);
        int stableReads = 3;

        bool operator==(const Timing&) const = default;
    };

    // The first window that is a dialog, system dialog or sheet, is not the window-sharing control, and
    // has a button within three levels or a title.
    static std::optional<AXNode> dialogInTheWay(const AXNode& application);
};

} // namespace kadro
