/*
 * Keeps parameters in the order they were added and searches them linearly, so the first of two
 * equal identifiers is found.
 */
#include "NorviQuillonKit/Shim/Host/HostEffectParameters.h"

namespace kadro::shim {

HostBoolParameter* HostEffectParameters::parameter(const std::string& identifier) const {
    for (const auto& p : parameters_)
        if (p->identifier == identifier) return p.get();
    return nullptr;
}

void HostEffectParameters::addParameter(std::unique_ptr<HostBoolParameter> parameter) {
    parameters_.push_back(std::move(parameter));
}

}  // namespace kadro::shim
