#pragma once
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

#include <functional>

namespace kadro {

// The primary "go on" button with a trailing arrow; at 40 % opacity and inert when not enabled.
class NextButton final : public PlateButton {
public:
    static PlateLook look(bool isEnabled, bool isPressed);

    NextButton(const QString& title, bool isEnabled, std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace kadro
