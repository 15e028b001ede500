#pragma once
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"

#include "KadroShared/Core/Coding/EnumTexts.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace quillon {

// An application's command set: a one-byte enumeration whose cases are listed, in declared order,
// by its EnumTexts table. Each case is the application opcode of the same value.
template <class C>
concept PanelCommand =
    std::is_enum_v<C> && std::same_as<std::underlying_type_t<C>, std::uint8_t> && kadro::TextEnum<C>;

template <PanelCommand C> constexpr PanelOpcode opcodeOf(C command) {
    return PanelOpcode(static_cast<std::uint8_t>(command));
}

} // namespace quillon
