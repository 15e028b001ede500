#include "NorviQuillonKit/Quillon/PanelDaemonLaunchGate.h"

#include <map>
#include <mutex>

namespace quillon {

std::shared_ptr<PanelDaemonLaunchGate> PanelDaemonLaunchGate::of(const std::filesystem::path& socket) {
    static std::mutex guard;
    static std::map<std::filesystem::path, std::shared_ptr<PanelDaemonLaunchGate>> gates;
    const std::lock_guard lock(guard);
    auto& gate = gates[socket.lexically_normal()];
    if (!gate) gate = std::make_shared<PanelDaemonLaunchGate>();
    return gate;
}

} // namespace quillon
