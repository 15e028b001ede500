#pragma once

#include "NorviQuillonKit/Shim/Host/HostTask.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro::shim::QuillonTask {

inline constexpr int32_t kArgumentBound = 1048576;  // bytes, per argument

enum class Presence { required, optional };

struct RawArgument {
    bool present = false;
    std::vector<uint8_t> bytes;
};

// Reads one argument of the task with its checks; `expectedSize` 0 takes any size. A refusal names
// the argument by its code.
bool ReadArgument(const HostTask& task, uint32_t code, Presence presence, int32_t expectedSize, RawArgument& out,
                  std::string& message);
// A required argument of 8 bytes.
bool ReadScalar(const HostTask& task, uint32_t code, int64_t& value, std::string& message);
// A required argument of 4 bytes.
bool ReadScalar(const HostTask& task, uint32_t code, uint32_t& value, std::string& message);
// A NUL-terminated, non-empty UTF-8 text without embedded NULs; an absent optional one is not present.
bool ReadCString(const HostTask& task, uint32_t code, Presence presence, bool& present, std::string& text,
                 std::string& message);

// "argument '" + the code's name + "'".
std::string ArgumentName(uint32_t code);
std::string ArgumentName(const char* name);

}  // namespace kadro::shim::QuillonTask
