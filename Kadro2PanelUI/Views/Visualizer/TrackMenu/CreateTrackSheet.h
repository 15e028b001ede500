#pragma once
// The sheet that creates a track: a name of up to 64 characters and one of the categories speech,
// music and sfx, titled and coloured by the settings. Create (also dimmed) and Return hand the name over
// as typed; the commit decides what a blank name does.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include "KadroShared/Models/Settings/CategorySettings.h"

#include <functional>
#include <string>

namespace kadro {

class DialogButtons;
class FormField;
class FormMenuButton;
class FormRow;

class CreateTrackSheet final : public VisualizerSheet {
public:
    using OnCreate = std::function<void(const std::string& name, ClipCategory category)>;

    CreateTrackSheet(CategorySettings settings, OnCreate onCreate, std::function<void()> onCancel,
                     QWidget* parent = nullptr);

    static const std::vector<ClipCategory>& offered();

    const std::string& name() const { return name_; }
    ClipCategory category() const { return category_; }
    FormField& nameField() const { return *field_; }
    FormMenuButton& categoryMenu() const { return *menu_; }
    DialogButtons& buttons() const { return *buttons_; }
    void create() const;

private:
    void showCategory();

    CategorySettings settings_;
    OnCreate onCreate_;
    std::string name_;
    ClipCategory category_ = ClipCategory::speech;
    FormField* field_ = nullptr;
    FormRow* categoryRow_ = nullptr;
    FormMenuButton* menu_ = nullptr;
    DialogButtons* buttons_ = nullptr;
};

} // namespace kadro
