#pragma once
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"

#include <functional>

namespace kadro {

// A chrome button with a house that runs the go-home action a screen above it publishes as
// `panelGoHome`; where none is published it is hidden and takes no space.
class PanelHomeButton final : public ChromeButton {
public:
    static constexpr const char* goHomeKey = "panelGoHome";
    using GoHome = std::function<void()>;

    // Publishes (or, with an empty action, withdraws) the go-home action for every home button in `screen`.
    static void publishGoHome(QWidget& screen, GoHome goHome);

    explicit PanelHomeButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    GoHome goHome_;
};

} // namespace kadro
