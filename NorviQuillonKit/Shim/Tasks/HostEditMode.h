#pragma once

#include <cstdint>
#include <string>

namespace kadro::shim::QuillonTask {

// What to do with modifier bits this build does not know.
enum class UnknownModifierPolicy { preserve = 0, reject = 1 };

// The host's edit mode: a base mode (0 unknown, 1 slip, 2 shuffle, 3 spot, 4 grid) and its modifiers.
struct HostEditMode {
    uint16_t base = 0;
    bool isOverride = false;     // bit 16
    bool isRelative = false;     // bit 17
    bool snapsToGrid = false;    // bit 18
    uint16_t unknownModifierBits = 0;  // (raw >> 16) & 0xFFF8

    uint32_t RawValue() const;
    friend bool operator==(const HostEditMode&, const HostEditMode&) = default;
};

bool DecodeHostEditMode(uint32_t raw, UnknownModifierPolicy policy, HostEditMode& mode, std::string& message);

}  // namespace kadro::shim::QuillonTask
