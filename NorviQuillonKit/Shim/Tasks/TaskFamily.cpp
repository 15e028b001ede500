/*
 * Maps the host's 32-bit task type codes to families, names and printable text; FamilyName's
 * switch decides which codes are known, and FamilyFromTypeID relies on its answer.
 */
#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"

namespace kadro::shim::QuillonTask {

const char* FamilyName(uint32_t typeID) {
    switch (static_cast<TaskFamily>(typeID)) {
    case TaskFamily::dropToTrack: return "DropToTrack";
    case TaskFamily::dropToTimeline: return "DropToTimeline";
    case TaskFamily::dropToHost: return "DropToHost";
    case TaskFamily::dropToFile: return "DropToFile";
    }
    return "unknown";
}

std::optional<TaskFamily> FamilyFromTypeID(uint32_t typeID) {
    // A new family without a case in FamilyName would be rejected here.
    if (std::string(FamilyName(typeID)) == "unknown") return std::nullopt;
    return static_cast<TaskFamily>(typeID);
}

std::string CodeName(uint32_t code) {
    std::string name;
    // 0x41586454 yields 0x41, 0x58, 0x64 and 0x54, so AXdT; 0 yields four question marks.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>(code >> shift);
        name += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '?';
    }
    return name;
}

}  // namespace kadro::shim::QuillonTask
