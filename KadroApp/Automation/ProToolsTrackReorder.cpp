#include "KadroApp/Automation/ProToolsTrackReorder.h"

#include "KadroApp/Automation/AXQuery.h"

namespace kadro {

std::optional<AXNode> ProToolsTrackReorder::dialogInTheWay(const AXNode& application) {
    const auto isButton = [](const AXNode& node) {
        return node.role() == std::optional<std::string>("AXButton");
    };
    for (auto& window : application.windows()) {
        const auto subrole = window.subrole();
        const bool dialog = subrole == "AXDialog" || subrole == "AXSystemDialog" ||
                            window.role() == std::optional<std::string>("AXSheet");
        if (!dialog || AXQuery::isWindowSharingControl(window)) continue;
        if (window.firstDescendant(3, isButton) || !window.title().value_or("").empty()) return window;
    }
    return std::nullopt;
}

} // namespace kadro
