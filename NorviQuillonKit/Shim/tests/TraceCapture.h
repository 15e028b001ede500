/*
 * Gathers host trace texts into one process-wide list, emptied at construction and still readable
 * after destruction; captures must not overlap, since ending one removes the shared sink.
 */
#pragma once

#include "NorviQuillonKit/Shim/Host/HostTrace.h"

#include <string>
#include <vector>

namespace kadro::shim::testing {

// Collects the plug-in's traces while it lives.
class TraceCapture {
public:
    TraceCapture() {
        texts().clear();
        setHostTraceSink([](int32_t, const char* text) { texts().emplace_back(text); });
    }
    ~TraceCapture() { setHostTraceSink(nullptr); }
    static std::vector<std::string>& texts() {
        static std::vector<std::string> collected;
        return collected;
    }
};

}  // namespace kadro::shim::testing
