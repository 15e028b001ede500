#pragma once

#include "NorviQuillonKit/Shim/Host/HostEffectParameters.h"

namespace kadro::shim {

inline constexpr const char* kMasterBypassID = "MasterBypassID";

// The effect's parameters: one automatable master bypass, which the audio never consults.
class Quillon_Parameters : public HostEffectParameters {
public:
    // Creation procedure 0; null (traced) when the object cannot be made.
    static void* Create();
    HostResult EffectInit() override;

private:
    void addMasterBypass();
};

}  // namespace kadro::shim
