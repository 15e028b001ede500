#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kadro::shim::QuillonTask {

// The host's drop-task families, by their task type codes.
enum class TaskFamily : uint32_t {
    dropToTrack = 0x41586454,     // 'AXdT'
    dropToTimeline = 0x4158644C,  // 'AXdL'
    dropToHost = 0x41586448,      // 'AXdH'
    dropToFile = 0x41586446,      // 'AXdF'
};

// "DropToTrack", "DropToTimeline", "DropToHost", "DropToFile", or "unknown".
const char* FamilyName(uint32_t typeID);
inline const char* FamilyName(TaskFamily family) { return FamilyName(static_cast<uint32_t>(family)); }
std::optional<TaskFamily> FamilyFromTypeID(uint32_t typeID);

// A four-character code as its characters, most significant byte first; "?" for a byte outside
// printable ASCII.
std::string CodeName(uint32_t code);

}  // namespace kadro::shim::QuillonTask
