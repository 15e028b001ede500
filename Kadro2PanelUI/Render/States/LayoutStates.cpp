// Flow layout of chips, left-aligned and centred, with one chip wider than the line.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Layout/FlowLayout.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

namespace kadro {
namespace layout_states {

QWidget* chips(bool centred, bool withWide) {
    auto* box = new QWidget;
    box->setFixedWidth(300);
    // The layout is installed on the box, so each chip added to it becomes the box's child and is
    // deleted with it.
    auto* flow = new FlowLayout({8, 6, centred}, box);
    QStringList names{"Dialogue", "Boom", "Lav", "ADR", "Foley", "Footsteps", "Ambience", "Music", "FX", "Walla"};
    // Index 3 puts the wide chip between "Lav" and "ADR", so the line breaks both before and after
    // it can be seen.
    if (withWide) names.insert(3, "A chip whose label is wider than the whole line of three hundred");
    for (const auto& name : names) flow->addWidget(new ChromeButton(name));
    // The height depends on how the chips wrap, so it is asked for after the last one is added,
    // and for the same 300 the box is fixed to.
    box->setFixedHeight(flow->heightForWidth(300));
    return box;
}

const RenderStateGroup states{
    {"flow-layout",
     [] {
         return RenderCanvas()
             .add("Left-aligned, 300 wide, spacing 8, line spacing 6", chips(false, false))
             .add("Centred", chips(true, false))
             .add("A chip wider than the line sits alone and sticks out", chips(false, true))
             .take();
     }},
};

} // namespace layout_states
} // namespace kadro
