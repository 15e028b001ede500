// The plug-in's C entry point: the host asks it for the effect descriptions.
#include "NorviQuillonKit/Shim/Effect/EffectDescriptions.h"
#include "NorviQuillonKit/Shim/Host/HostTrace.h"

extern "C" __attribute__((visibility("default"))) int32_t Kadro2Panel_GetEffectDescriptionsV1(
    kadro::shim::HostCollection* collection) {
    return kadro::shim::GetEffectDescriptions(collection);
}

extern "C" __attribute__((visibility("default"))) void Kadro2Panel_SetTraceSinkV1(kadro::shim::HostTraceSink sink) {
    kadro::shim::setHostTraceSink(sink);
}
