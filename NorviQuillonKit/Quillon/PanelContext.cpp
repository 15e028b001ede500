#include "NorviQuillonKit/Quillon/PanelContext.h"

namespace quillon {

const PanelContext& PanelContext::unavailable() {
    static const auto* context =
        new PanelContext{0, [](const std::string&) {},
                         [](const PanelDragClip&) { return std::optional<std::string>(); }, nullptr};
    return *context;
}

} // namespace quillon
