#include "NorviQuillonKit/Quillon/PanelCloseRegistry.h"

#include <utility>

namespace quillon {

const std::shared_ptr<PanelCloseRegistry>& PanelCloseRegistry::processDefault() {
    static const auto* registry =
        new std::shared_ptr<PanelCloseRegistry>(std::make_shared<PanelCloseRegistry>());
    return *registry;
}

std::string PanelCloseRegistry::callSiteKey(const std::source_location& site) {
    return std::string(site.file_name()) + ":" + std::to_string(site.line());
}

void PanelCloseRegistry::onClose(const std::string& id, std::function<void()> action) {
    registered_[id] = std::move(action);
}

void PanelCloseRegistry::run() {
    auto actions = std::exchange(registered_, {});
    for (auto& [id, action] : actions)
        if (action) action();
}

} // namespace quillon
