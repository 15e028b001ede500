#pragma once

#include <cstdint>

namespace kadro::shim {

inline constexpr int32_t kHostTracePriority = 0x08000000;

// The host's trace facility; null (the default) drops traces.
using HostTraceSink = void (*)(int32_t priority, const char* text);
void setHostTraceSink(HostTraceSink sink);

// Traces a printf-style text at the plug-in's priority.
void hostTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kadro::shim
