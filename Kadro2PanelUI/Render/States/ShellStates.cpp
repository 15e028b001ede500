// The Accessibility gate as the root view shows it while the daemon lacks trust.
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateView.h"

namespace kadro {
namespace shell_states {

// The render program has no daemon: trust stays unknown and a prompt goes nowhere.
class NoDaemonPermissions final : public PermissionsService {
public:
    asio::awaitable<bool> isTrusted() override { co_return false; }
    asio::awaitable<void> promptForAccessibilityPermission() override { co_return; }
};

std::unique_ptr<QWidget> gate() {
    auto view = std::make_unique<PanelAccessibilityGateView>(std::make_shared<NoDaemonPermissions>());
    view->resize(640, 560);
    return view;
}

const RenderStateGroup states{
    {"shell-accessibility-gate", gate},
};

} // namespace shell_states
} // namespace kadro
