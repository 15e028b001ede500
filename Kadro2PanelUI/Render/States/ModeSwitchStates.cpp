// Mode switches: fitted and filling, a hovered tab, no matching selection.
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchView.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

namespace kadro {
namespace mode_switch_states {

// Makes a switch over its own selected string. The string and the model are both kept with the
// owner, because the binding refers to the string and the view to the model after this function
// returns.
QWidget* modeSwitch(QObject& owner, QString selected, bool fillsWidth, std::optional<int> hovered = std::nullopt) {
    auto& selection = keepWith(owner, std::make_shared<QString>(std::move(selected)));
    auto& model = keepWith(owner, std::shared_ptr<ModeSwitch>(ModeSwitch::over<QString>(
                                      {"Consolidated", "Preserved"}, [](const QString& s) { return s; },
                                      Binding<QString>::to(selection), fillsWidth)));
    // Hover is set on the model directly, without a pointer event. Index 0 is "Consolidated"; no
    // value leaves both tabs unhovered.
    model.setHovered(hovered);
    auto* view = new ModeSwitchView(model);
    // A filling switch needs a width to fill, so it gets 420 here; a fitted one keeps its own.
    if (fillsWidth) view->setFixedWidth(420);
    return view;
}

const RenderStateGroup states{
    {"mode-switch",
     [] {
         RenderCanvas canvas;
         auto& owner = canvas.sheet();
         return canvas.add("First chosen", modeSwitch(owner, "Consolidated", false))
             .add("Second chosen, first hovered", modeSwitch(owner, "Preserved", false, 0))
             .add("Filling 420 points", modeSwitch(owner, "Preserved", true))
             .add("Selection matching no item: no pill", modeSwitch(owner, "Other", false))
             .take();
     }},
};

} // namespace mode_switch_states
} // namespace kadro
