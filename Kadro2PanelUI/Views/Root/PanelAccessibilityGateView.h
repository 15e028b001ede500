#pragma once
// The Accessibility gate the root view shows while the daemon lacks trust: a header, a flat card with
// three numbered steps and "Open System Settings", and a waiting line, in a 340 by 495 box centred in
// the gate. Asks for the system prompt once, the first time it is shown.
#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateModel.h"

#include <QWidget>

namespace kadro {

class PlateButton;

class PanelAccessibilityGateView final : public QWidget {
public:
    static constexpr int boxWidth = 340;
    static constexpr int boxHeight = 495;

    explicit PanelAccessibilityGateView(std::shared_ptr<PermissionsService> permissions,
                                        PanelAccessibilityGateModel::Opener open = {}, QWidget* parent = nullptr);

    const PanelAccessibilityGateModel& model() const { return model_; }
    PlateButton* settingsButton() const { return button_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    QWidget* card();
    QWidget* waiting();

    PanelAccessibilityGateModel model_;
    PlateButton* button_ = nullptr;
};

} // namespace kadro
