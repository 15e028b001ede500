#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kadro::shim {

// Result codes the host understands; 0 is success.
using HostResult = int32_t;
inline constexpr HostResult kHostSuccess = 0;
inline constexpr HostResult kHostErrorNullObject = -20004;
inline constexpr HostResult kHostErrorUnknownException = -20042;
inline constexpr HostResult kHostErrorNullArgument = -20044;

// A failed host call carried as an exception, with where it was checked.
class HostResultError : public std::runtime_error {
public:
    HostResultError(HostResult code, const char* file, int line);
    HostResult code() const { return code_; }
    const char* file() const { return file_; }
    int line() const { return line_; }

private:
    HostResult code_;
    const char* file_;
    int line_;
};

// The text a host result is described by in traces.
std::string describeHostResult(HostResult code);

void throwOnHostFailure(HostResult code, const char* file, int line);

}  // namespace kadro::shim

// Raises HostResultError when a host call did not succeed.
#define KADRO_HOST_CHECKED(call) ::kadro::shim::throwOnHostFailure((call), __FILE__, __LINE__)
