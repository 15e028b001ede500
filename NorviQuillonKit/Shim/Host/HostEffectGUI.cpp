/*
 * Swaps view containers, deleting the old view while container_ still points at the container it
 * lives in.
 */
#include "NorviQuillonKit/Shim/Host/HostEffectGUI.h"

namespace kadro::shim {

void HostEffectGUI::SetViewContainer(HostViewContainer* container) {
    if (container_) {
        DeleteViewContainer();
        container_ = nullptr;
    }
    container_ = container;
    if (container_) CreateViewContainer();
}

}  // namespace kadro::shim
