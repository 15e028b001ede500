#include "NorviQuillonKit/Quillon/PanelDragClip.h"

namespace quillon {

const PanelURL& PanelDragClip::fileURL() const {
    return std::visit([](const auto& clip) -> const PanelURL& { return clip.fileURL(); }, value_);
}

const std::string& PanelDragClip::name() const {
    return std::visit([](const auto& clip) -> const std::string& { return clip.name(); }, value_);
}

PanelDragClip PanelDragClip::validatedForDrag() const {
    return std::visit([](const auto& clip) { return PanelDragClip(clip.validatedForDrag()); }, value_);
}

} // namespace quillon
