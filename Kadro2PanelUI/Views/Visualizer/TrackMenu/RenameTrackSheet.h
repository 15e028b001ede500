#pragma once
// The sheet that renames one track: the name as the field holds it goes to `onRename` on Ok or Return,
// untrimmed (the commit trims and skips a blank name). The field has the focus once shown.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include <functional>
#include <string>

class QLineEdit;

namespace kadro {

class DialogButtons;

class RenameTrackSheet final : public VisualizerSheet {
public:
    RenameTrackSheet(const std::string& name, std::function<void(const std::string&)> onRename,
                     std::function<void()> onCancel, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    QLineEdit& field() const { return *field_; }
    DialogButtons& buttons() const { return *buttons_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string name_;
    QLineEdit* field_;
    DialogButtons* buttons_;
};

} // namespace kadro
