/*
 * Creates the effect's parameter object and, in EffectInit, adds its single two-state bypass.
 * Exceptions are traced and become null or an error code, so they do not reach the host.
 */
#include "NorviQuillonKit/Shim/Effect/Quillon_Parameters.h"

#include "NorviQuillonKit/Shim/Host/HostTrace.h"

#include <new>

namespace kadro::shim {

void* Quillon_Parameters::Create() {
    try {
        // Cast to the base before the type is lost in void*, so the receiver must cast back to
        // HostEffectParameters* and not to another type.
        return static_cast<HostEffectParameters*>(new Quillon_Parameters);
    } catch (...) {
        hostTrace("Quillon: the effect parameters could not be allocated; this instance will not load");
        return nullptr;
    }
}

HostResult Quillon_Parameters::EffectInit() {
    try {
        addMasterBypass();
        return kHostSuccess;
    } catch (...) {
        hostTrace("Quillon: the master bypass parameter could not be created");
        return kHostErrorUnknownException;
    }
}

void Quillon_Parameters::addMasterBypass() {
    auto bypass = std::make_unique<HostBoolParameter>();
    bypass->identifier = kMasterBypassID;
    bypass->name = "Master Bypass";
    bypass->automatable = true;
    bypass->falseText = "bypass";
    bypass->trueText = "on";
    bypass->numberOfSteps = 2;
    bypass->type = kHostParameterTypeDiscrete;
    addParameter(std::move(bypass));
}

}  // namespace kadro::shim
