#pragma once
#include "Kadro2PanelUI/Navigation/AppNavigator.h"

namespace kadro {

// How one page of a change of screen is drawn: slid sideways by its width and faded. Arriving pages
// come in from the side the user moves towards; with Reduce Motion only the fade remains.
struct PageTransition {
    enum class Phase { shown, arriving, leaving };

    const AppNavigator* navigator = nullptr; // read when drawn, not observed
    Phase phase = Phase::shown;
    bool reduceMotion = false;

    double offset(double width) const;
    double opacity() const { return phase == Phase::shown ? 1 : 0; }
};

} // namespace kadro
