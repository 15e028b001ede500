// Issue lists and disclosures.
#include "Kadro2PanelUI/Components/Issues/IssueDisclosureView.h"
#include "Kadro2PanelUI/Components/Issues/IssueListView.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

namespace kadro {
namespace issue_states {

// Builds count made-up items whose odd cases sit at fixed places: the second has neither clip nor
// timecode, the third a very long clip name. items(3) therefore shows all the shapes, while
// items(2) stops before the long name.
std::vector<IssueItem> items(int count) {
    std::vector<IssueItem> out;
    for (int i = 0; i < count; ++i) {
        // The third field of the timecode starts at 10 and grows by one: twelve items run from
        // 01:00:10:05 to 01:00:21:05. More than 50 items would take it past 59.
        IssueItem item{"DIA " + std::to_string(i + 1), "Take_" + std::to_string(i + 1) + "_boom_mono.wav",
                       "01:00:" + std::to_string(10 + i) + ":05"};
        // The comma joins both resets into one statement, so the condition covers the pair.
        if (i == 1) item.clip.reset(), item.timecode.reset();
        if (i == 2) item.clip = "Interview_Exterior_Street_Traffic_Long_Clip_Name_Recorded_Outside_Take_4_v2.wav";
        out.push_back(item);
    }
    return out;
}

// The model is kept with the owner, not with the view that draws it, so the owner has to last as
// long as the view. It is toggled before the view exists, so the view is built on a model already
// expanded.
QWidget* disclosure(QObject& owner, const QString& text, QColor tint, std::vector<IssueItem> lines, bool expanded) {
    auto& model = keepWith(owner, std::make_shared<IssueDisclosure>(text, tint, std::move(lines)));
    if (expanded) model.toggle();
    return new IssueDisclosureView(model);
}

const RenderStateGroup states{
    {"issue-list",
     [] {
         return RenderCanvas(640)
             .add("Three items (one without clip or timecode, one long clip name)", new IssueListView({items(3)}))
             .add("Twelve items: eight show, the rest scroll", new IssueListView({items(12)}))
             .add("No items", new IssueListView({}))
             .take();
     }},
    {"issue-disclosure",
     [] {
         // The canvas has a name here because its sheet is needed as the owner of the models
         // before the first row is added.
         RenderCanvas canvas(640);
         auto& owner = canvas.sheet();
         const QColor red = PanelColors::displayP3(1, 0.35, 0.33);
         return canvas.add("No items: the sentence alone", disclosure(owner, "Markers were read.", PanelColors::white(0.55), {}, false))
             .add("Collapsed", disclosure(owner, "3 clips have no media and were skipped.", red, items(3), false))
             .add("Expanded", disclosure(owner, "2 tracks were renamed to avoid duplicates.", PanelColors::accent(), items(2), true))
             .take();
     }},
};

} // namespace issue_states
} // namespace kadro
