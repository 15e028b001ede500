#pragma once
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>

namespace kadro {

// One tab of a mode switch: its title on the switch's track (the switch draws the pill and the hover
// plate behind it). A checkable button, so assistive tools read the active tab as selected.
class ModeSwitchTab final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    ModeSwitchTab(ModeSwitch& model, int tab, QWidget* parent = nullptr);

    // Follows the model after a change.
    void refresh();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    ModeSwitch& model_;
    int tab_;
};

} // namespace kadro
