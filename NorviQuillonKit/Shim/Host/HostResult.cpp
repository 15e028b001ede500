/*
 * Turns host result codes into readable text and exceptions; an unlisted code such as -5 reads
 * "host error (-5)".
 */
#include "NorviQuillonKit/Shim/Host/HostResult.h"

namespace kadro::shim {

// file is kept as a bare pointer, so it must outlive the exception, as a __FILE__ literal does.
HostResultError::HostResultError(HostResult code, const char* file, int line)
    : std::runtime_error(describeHostResult(code)), code_(code), file_(file), line_(line) {}

std::string describeHostResult(HostResult code) {
    switch (code) {
    case kHostSuccess: return "no error";
    case kHostErrorNullObject: return "null object (-20004)";
    case kHostErrorUnknownException: return "unknown exception (-20042)";
    case kHostErrorNullArgument: return "null argument (-20044)";
    default: return "host error (" + std::to_string(code) + ")";
    }
}

void throwOnHostFailure(HostResult code, const char* file, int line) {
    // Positive codes throw too.
    if (code != kHostSuccess) throw HostResultError(code, file, line);
}

}  // namespace kadro::shim
