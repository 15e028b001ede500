/*
 * Builds a dialog with a name field and a category menu, keeping both choices in name_ and
 * category_ until create() passes them to the callback. Typing updates name_ and the Create
 * button's look. Picking a category stores it and replaces the whole menu through showCategory(),
 * which the constructor also uses for the first menu.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/CreateTrackSheet.h"

#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormDivider.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormField.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormMenu.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormRow.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackDialog.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

namespace kadro {

// Built once and returned by reference; its order is the order of the menu entries, and it
// includes the initial choice, speech.
const std::vector<ClipCategory>& CreateTrackSheet::offered() {
    static const std::vector<ClipCategory> categories{ClipCategory::speech, ClipCategory::music, ClipCategory::sfx};
    return categories;
}

CreateTrackSheet::CreateTrackSheet(CategorySettings settings, OnCreate onCreate, std::function<void()> onCancel,
                                   QWidget* parent)
    : VisualizerSheet(parent, onCancel), settings_(std::move(settings)), onCreate_(std::move(onCreate)) {
    auto* dialog = new TrackDialog("Create new track", 480);
    auto* box = new FormBox;
    field_ = new FormField("Name", {[this] { return name_; },
                                    [this](std::string now) {
                                        name_ = std::move(now);
                                        // Only the look depends on the trimmed text: three spaces
                                        // dim Create, yet name_ keeps them. buttons_ is still null
                                        // while the field is being built, so this must not run
                                        // before the buttons exist.
                                        buttons_->setEnabledLook(!UnicodeText::trimmed(name_).empty());
                                    }},
                           TrackActions::nameLimit, false, [this] { create(); });
    box->add(new FormRow("Name", 52, field_));
    box->add(new FormDivider);
    // The empty widget only fills the row until showCategory() puts the first menu in.
    categoryRow_ = new FormRow("Track category", 52, new QWidget);
    box->add(categoryRow_);
    dialog->add(box);
    buttons_ = new DialogButtons("Create", false, [this] { create(); }, onCancel);
    dialog->add(buttons_);
    showCategory();
    setBody(dialog);
}

void CreateTrackSheet::create() const {
    if (onCreate_) onCreate_(name_, category_);
}

// Builds the menu anew for the current choice.
void CreateTrackSheet::showCategory() {
    FormMenu<ClipCategory>::Options options;
    for (ClipCategory c : offered()) options.emplace_back(c, settings_.name(c));
    auto* menu = FormMenu<ClipCategory>::make(
        category_, options,
        [this](const ClipCategory& c) {
            return TrackPaint::ofCategory(settings_, TrackPaint::Style::colorPalette, c).argb();
        },
        [this](ClipCategory c) {
            // Stored before the rebuild, because the new menu takes its selected entry from
            // category_.
            category_ = c;
            showCategory();
        });
    categoryRow_->setControl(menu);
    menu_ = menu;
}

} // namespace kadro
