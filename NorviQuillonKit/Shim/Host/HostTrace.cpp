/*
 * Formats a trace and passes it to the installed sink, skipping the formatting when there is none.
 */
#include "NorviQuillonKit/Shim/Host/HostTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace kadro::shim {

namespace {
std::atomic<HostTraceSink> traceSink{nullptr};
}

void setHostTraceSink(HostTraceSink sink) { traceSink.store(sink); }

void hostTrace(const char* format, ...) {
    HostTraceSink sink = traceSink.load();
    if (!sink) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    sink(kHostTracePriority, text);
}

}  // namespace kadro::shim
