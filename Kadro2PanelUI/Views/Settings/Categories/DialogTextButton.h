#pragma once
// The button at the foot of the category editor's small dialogs: the confirming one in the primary
// call-to-action look, the others as secondary text on a rounded plate that fades in under the pointer.
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <functional>

namespace kadro {

class DialogTextButton final : public norvi::editor::HoverTracking<PlateButton> {
public:
    DialogTextButton(const QString& title, bool isConfirm, std::function<void()> action, QWidget* parent = nullptr);

    bool isConfirm() const { return isConfirm_; }
    // The hover fill's opacity now (0 to 0.06).
    double hoverFill() const { return hover_.value() * 0.06; }

protected:
    void hoverChanged() override;

private:
    bool isConfirm_;
    AnimatedLevel hover_;
};

} // namespace kadro
