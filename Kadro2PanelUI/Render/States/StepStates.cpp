// Step indicator.
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

namespace kadro {
namespace step_states {

const RenderStateGroup states{
    {"step-blocks",
     [] {
         RenderCanvas canvas;
         // The pairs cover the edges too: a current step past the total (5 of 3) and no steps at
         // all (0 of 0). Only the first names std::pair; the braced ones follow its type.
         for (auto [current, total] : {std::pair{0, 3}, {2, 4}, {5, 3}, {0, 0}}) {
             const StepBlocks blocks{current, total};
             canvas.add(blocks.accessibleLabel(), new StepBlocksView(blocks));
         }
         return canvas.take();
     }},
};

} // namespace step_states
} // namespace kadro
