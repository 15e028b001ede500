#pragma once

#include "NorviQuillonKit/Shim/Host/HostBoolParameter.h"
#include "NorviQuillonKit/Shim/Host/HostResult.h"

#include <memory>
#include <vector>

namespace kadro::shim {

// The effect's parameters as the host reaches them: EffectInit fills the parameter manager.
class HostEffectParameters {
public:
    virtual ~HostEffectParameters() = default;
    virtual HostResult EffectInit() = 0;

    const std::vector<std::unique_ptr<HostBoolParameter>>& parameters() const { return parameters_; }
    HostBoolParameter* parameter(const std::string& identifier) const;

protected:
    void addParameter(std::unique_ptr<HostBoolParameter> parameter);

private:
    std::vector<std::unique_ptr<HostBoolParameter>> parameters_;
};

}  // namespace kadro::shim
