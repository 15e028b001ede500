// The Accessibility gate as the root view shows it while the daemon lacks trust.
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Shell/PanelAccessibilityGateView.h"

namespace kadro {
namespace shell_states {

// The render program has no daemon: trust stays unknown and a prompt goes nowhere.
class NoDaemonPermissions final : public PermissionsService {
public:
    bool isTrusted() override { return false; }
    void promptForAccessibilityPermission() override {}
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
