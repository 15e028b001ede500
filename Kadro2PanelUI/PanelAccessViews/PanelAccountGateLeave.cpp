/*
 * Holds the one notice object, built on the first center() call.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"

namespace kadro {

PanelAccountGateLeave& PanelAccountGateLeave::center() {
    static PanelAccountGateLeave shared;
    return shared;
}

} // namespace kadro
